/*
 * Settles a hand once its last result frame is in. Settle fixes the winner, then for each seat
 * adds the amount to the match total, balance, points and win or loss count. It also writes the
 * seat's result list: room strips, the wild-streak multiplier, a breakdown block of the winner's
 * or payer's hand beside the seat's own, a separator, then the score and cap lines.
 * AlignSeparators then pads the lists so their separators share a row. Settle ends by reopening
 * Start, arming the restart countdown and writing the hand record.
 */
#include "hand/settlement.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/client.hpp"
#include "core/frame_journal.hpp"
#include "hand/breakdown.hpp"
#include "hand/hand_records.hpp"
#include "hand/restart_countdown.hpp"
#include "hand/result_text.hpp"
#include "hand/table_elements.hpp"
#include "ui/result_windows.hpp"
#include "ui/scene_names.hpp"
#include "ui/status_area.hpp"

namespace tarvex {
namespace {

// Result item 11 gives the room strip count shown on each list; item 13 gives the currency, where
// 1 means gold coins.
constexpr int kRoomStripsItem = 11;
constexpr int kCurrencyItem = 13;
constexpr int kGoldCoins = 1;
constexpr const char* kSeparator = "====================";
constexpr const char* kBlockRule = "--------------------";

std::size_t At(int view) {
    return static_cast<std::size_t>(view);
}

bool PaidInCoins(const Client& client, int view) {
    return ResultItem(client, view, kCurrencyItem) == kGoldCoins;
}

// The first seat that paid in this hand, or -1.
int FirstPayer(const Client& client) {
    // Gives the lowest view with a negative amount. When no seat paid, the robbed-kong paths write
    // no payer lines.
    for (int s = 0; s < kViewCount; ++s) {
        if (client.results.HandAmount[At(s)] < 0) return s;
    }
    return -1;
}

std::string TitleLine(const Client& client, int view) {
    const SeatProfile& p = client.profiles.at(At(view));
    return "[" + p.Title + "]" + p.Nickname;
}

// The block that shows another seat's win (or payment) and then the list's own seat.
void AddBreakdownBlock(Client& client, int list, int other) {
    // A block is a rule, the other seat's title, its breakdown, a rule, the own title and the own
    // breakdown. lines is used only before the first Breakdown call; the later writes look the
    // list up again.
    std::vector<std::string>& lines = ResultList(client, list).lines;
    lines.emplace_back(kBlockRule);
    lines.push_back(TitleLine(client, other));
    Breakdown(client, list, other);
    ResultList(client, list).lines.emplace_back(kBlockRule);
    ResultList(client, list).lines.push_back(TitleLine(client, list));
    Breakdown(client, list, list);
}

// The consecutive-wild multiplier, 2 to the power n, written in full: a 16-bit power would turn
// into a wrong (negative or zero) number from 15 on. Past 2^62 it is no amount a frame can
// carry: empty, and the line is left out.
constexpr int kLongestLianlai = 62;
std::string LianlaiMultiplier(int n) {
    // n = 3 writes 8; n = 63 or -1 gives the empty string.
    if (n < 0 || n > kLongestLianlai) return {};
    return FormatAmount(std::int64_t{1} << n);
}

void AddRobbedKongLines(Client& client, int winner) {
    ResultList(client, winner).lines.emplace_back("   杠进");
    const int payer = FirstPayer(client);
    if (payer >= 0) ResultList(client, payer).lines.emplace_back("   杠出");
}

}  // namespace

std::string CurrencyWord(const Client& client, int view) {
    return PaidInCoins(client, view) ? "金币" : "金条";
}

const char* CapName(int capKind) {
    switch (capKind) {
        case 1:
            return "封顶";
        case 2:
            return "金顶";
        case 4:
            return "光明顶";
        case 8:
            return "哈巴顶";
        default:
            return nullptr;
    }
}

void AlignSeparators(Client& client, const int (&ownLines)[4]) {
    // Example: own = {10, 12, 10, 11} gives max 12. List 0 gets 3 empty lines at index 9 and list
    // 1 gets 1 at index 11, so every separator ends at index 12. The +1 puts at least one empty
    // line before each separator. A list whose own is out of range is left as it is.
    const int max = *std::max_element(std::begin(ownLines), std::end(ownLines));
    for (int s = 0; s < kViewCount; ++s) {
        std::vector<std::string>& lines = ResultList(client, s).lines;
        const int own = ownLines[s];
        if (own < 1 || own > static_cast<int>(lines.size())) continue;
        lines.insert(lines.begin() + (own - 1), static_cast<std::size_t>(max - own) + 1,
                     std::string());
    }
}

void Settle(Client& client) {
    ResultState& r = client.results;
    HandNumberList(client).lines.push_back(
        RightAligned(std::to_string(client.hand.HandNumber), 12));

    // Without a stored winner, the last view with a positive amount becomes the winner. With none,
    // WinnerSeat stays negative and no breakdown block is written.
    if (client.table.WinnerSeat < 0) {
        for (int s = 0; s < kViewCount; ++s) {
            if (r.HandAmount[At(s)] > 0) client.table.WinnerSeat = static_cast<std::int16_t>(s);
        }
    }
    const int w = client.table.WinnerSeat;
    const bool known = w >= 0 && w < kViewCount;
    // A robbed kong is read from the winner's pattern code. It switches each block from the
    // winner's hand to the first payer's.
    const bool robbedKong = known && PatternCode(client, w) >= kRobbedKongCodes;
    MarkWinner(client, known ? w : -1);

    if (r.LianlaiCount > kLongestLianlai)
        client.ports.process->Log("result: a wild streak of " + std::to_string(r.LianlaiCount) +
                                  " is beyond any amount; its multiplier is not shown");
    int own[4] = {0, 0, 0, 0};
    for (int s = 0; s < kViewCount; ++s) {
        const std::int64_t amount = r.HandAmount[At(s)];
        bool held = false;
        r.MatchTotal[At(s)] = AddAmounts(r.MatchTotal[At(s)], amount, &held);
        if (held)
            client.ports.process->Log("result: seat " + std::to_string(s) +
                                      ": the match total is held at the end of the range");
        ResultList(client, s).lines.push_back(
            "   房间条数： " + std::to_string(ResultItem(client, s, kRoomStripsItem)));
        const std::string multiplier = LianlaiMultiplier(r.LianlaiCount);
        if (r.LianlaiCount > 0 && !multiplier.empty())
            ResultList(client, s).lines.push_back("   连赖  ×" + multiplier);

        if (known && !robbedKong) {
            if (s != w) AddBreakdownBlock(client, s, w);
        } else if (robbedKong) {
            const int payer = FirstPayer(client);
            if (payer >= 0 && payer != s) AddBreakdownBlock(client, s, payer);
        }
        if (PatternCode(client, s) >= kRobbedKongCodes) AddRobbedKongLines(client, s);

        SeatProfile& profile = client.profiles.at(At(s));
        // The balance is floored at 0: 100 with an amount of -250 gives 0.
        profile.Balance = std::max<std::int64_t>(0, AddAmounts(profile.Balance, amount));
        // An amount of 0 still counts as a win when the seat's command-9 hand score was positive.
        const bool won = amount > 0 || (amount == 0 && client.table.Players[At(s)].HandScore > 0);
        // The server's counts may already stand at the ceiling: they stay there.
        std::int32_t& count = won ? profile.Wins : profile.Losses;
        if (count < INT32_MAX) ++count;
        profile.Points += static_cast<double>(amount);
        // Negative points become 1, not 0: 30 with an amount of -50 gives 1.
        if (profile.Points < 0) profile.Points = 1;
        const std::string currency = CurrencyWord(client, s);
        TableElement(client.scene.table, names::kCash, At(s)).text =
            FormatAmount(profile.Balance) + currency;

        std::vector<std::string>& lines = ResultList(client, s).lines;
        lines.emplace_back(kSeparator);
        // This is the line count up to and including the separator, which AlignSeparators pads
        // before.
        own[s] = static_cast<int>(lines.size());

        const bool coins = PaidInCoins(client, s);
        const int cap = r.CapKind[At(s)];
        lines.push_back((coins ? "总分：" : "总分： ") +
                        std::to_string(client.table.Players[At(s)].HandScore) + currency);
        lines.emplace_back();
        // With coins, a cap shows only on a seat that gained nothing and has a cap; with bars, any
        // cap shows. An unshown cap still takes an empty line, and a shown kind that CapName does
        // not name adds no line.
        const bool capShown = coins ? !(amount > 0 || cap < 1) : cap >= 1;
        if (!capShown) {
            lines.emplace_back();
        } else if (const char* name = CapName(cap)) {
            lines.emplace_back(name);
        }
        ResultList(client, s + 4).lines.push_back("最终分：" + FormatAmount(amount) + currency);
        HistoryList(client, s).lines.push_back(RightAligned(FormatAmount(amount), 9) + currency);
        HistoryTotal(client, s).text = FormatAmount(r.MatchTotal[At(s)]) + currency;
    }

    if (robbedKong) AddRobbedKongLines(client, w);

    for (int s = 0; s < kViewCount; ++s) {
        // Each own list ends with its final amount after the loop, so it follows any robbed-kong
        // lines added just above.
        ResultList(client, s).lines.push_back("最终分：" + FormatAmount(r.HandAmount[At(s)]) +
                                              CurrencyWord(client, s));
    }
    AlignSeparators(client, own);

    ShowResultWhenTableShows(client);
    SetStatusLine(client, 0, "请点击【继续】按钮继续游戏！");
    client.buttons.StartLocked = kClear;
    client.hand.HandInProgress = kClear;
    client.hand.TableResetDone = kClear;
    SetStatusLine(client, 1, "游戏将在15秒内开始");
    if (!client.table.ObserverMode) StartRestartCountdown(client);
    WriteHandRecord(client, client.hand.HandNumber);
    JournalHandEnd(client);
}

}  // namespace tarvex
