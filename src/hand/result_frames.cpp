#include "hand/result_frames.hpp"

#include <stdexcept>
#include <string>

#include "core/client.hpp"
#include "core/frame_journal.hpp"
#include "hand/breakdown.hpp"
#include "hand/hand_records.hpp"
#include "hand/restart_countdown.hpp"
#include "hand/result_text.hpp"
#include "hand/settlement.hpp"
#include "hand/table_elements.hpp"
#include "model/tile.hpp"
#include "ui/result_windows.hpp"
#include "ui/scene_names.hpp"
#include "ui/status_area.hpp"

namespace tarvex {
namespace {

constexpr std::size_t kAmountOffset = 16;
constexpr std::size_t kLevelTextOffset = 24;
constexpr std::size_t kLevelTextEnd = 40;
constexpr std::size_t kPayloadEnd = 260;
constexpr int kSeatsPerHand = 4;
constexpr int kFramesPerSeat = 4;
constexpr int kLastResultFrame = kSeatsPerHand * kFramesPerSeat;

int ViewOfFrame(const Client& client, const FrameHeader& header) {
    return ViewOfSeat(client.table.Players[0].Seat, header.seat);
}

std::size_t At(int view) {
    return static_cast<std::size_t>(view);
}

// The level text: two-byte GBK characters in bytes 24..39, up to a zero byte.
std::string LevelText(const Client& client, const Frame& frame) {
    std::string text;
    for (std::size_t at = kLevelTextOffset; at + 1 < kLevelTextEnd; at += 2) {
        const std::uint8_t lead = FrameByte(frame, at);
        const std::uint8_t trail = FrameByte(frame, at + 1);
        if (lead == 0) break;
        if (trail == 0) {
            client.gbk.DecodeCharacter(lead, 0, false, text);
            break;
        }
        client.gbk.DecodeCharacter(lead, trail, true, text);
    }
    return text;
}

// The server's own name for the pattern: GBK text from byte 16 up to a zero byte.
std::string CustomLabel(const Client& client, const Frame& frame) {
    std::size_t end = kAmountOffset;
    while (end < kPayloadEnd && FrameByte(frame, end) != 0) ++end;
    return client.gbk.Decode(
        std::span<const std::uint8_t>(frame.data() + kAmountOffset, end - kAmountOffset));
}

}  // namespace

int CapKindOfBits(int capBits) {
    const int cap = capBits & 0x0F;
    if (cap >= 8) return 8;
    if (cap >= 4) return 4;
    if (cap >= 2) return 2;
    return cap;  // 1, or 0 for none
}

void HandleHandResult(Client& client, const FrameHeader& header) {
    const int s = ViewOfFrame(client, header);
    ResultState& r = client.results;
    const int fan = header.value[3] & 0xFF;
    r.PairFan.at(At(s)) = static_cast<std::int16_t>(fan > 128 ? fan - 256 : fan);
    ResultList(client, s).lines.clear();
    ResultList(client, s + 4).lines.clear();

    // The magnitude is checked before its sign is applied: negating the most negative 64-bit
    // number is undefined. A score beyond 32 bits takes the fatal path either way.
    std::int64_t score = ReadAmount64(client.frames.CurrentFrame, kAmountOffset);
    if (score < INT32_MIN || score > INT32_MAX) {
        throw std::out_of_range("hand score " + std::to_string(score) + " does not fit 32 bits");
    }
    if (header.value[1] == 0) score = -score;
    if (score > INT32_MAX) throw std::out_of_range("hand score -(" + std::to_string(-score) + ")");
    client.table.Players.at(At(s)).HandScore = static_cast<std::int32_t>(score);

    if (r.resultFrameCounter == kSeatsPerHand - 1) {
        r.resultFrameCounter = 0;
        bool allZero = true;
        for (const PlayerRecord& p : client.table.Players) allZero = allZero && p.HandScore == 0;
        if (allZero) ShowDrawnHand(client);
    } else {
        ++r.resultFrameCounter;
    }
}

void HandleResultItems(Client& client, const FrameHeader& header) {
    const int s = ViewOfFrame(client, header);
    ResultState& r = client.results;
    const Frame& frame = client.frames.CurrentFrame;
    auto& items = r.ResultItems.at(At(s));
    const int k = items[kResultFrameCountItem];
    // Later frames of a seat beyond its fourth only count; its items stay those of the four.
    if (items[kResultFrameCountItem] < INT16_MAX) ++items[kResultFrameCountItem];
    if (k >= 0 && k < kFramesPerSeat) {
        for (std::size_t j = 0; j < 4; ++j)
            items.at(static_cast<std::size_t>(4 * k) + j) = header.value[j];
    }
    if (FrameByte(frame, 8) == 1 && FrameByte(frame, 9) == kCustomPatternCode) {
        r.CustomPatternLabel = CustomLabel(client, frame);
    }

    ++r.resultFrameCounter;
    if (r.resultFrameCounter % kFramesPerSeat == 0) {
        std::int64_t amount = ReadAmount64(frame, kAmountOffset);
        // The magnitude travels apart from its sign; the one 64-bit pattern without a positive
        // counterpart is held at the largest amount the frames can carry, and said.
        if (amount == INT64_MIN) {
            client.ports.process->Log("result: seat " + std::to_string(s) +
                                      ": the amount 2^63 is beyond what a frame carries; taken "
                                      "as " +
                                      std::to_string(INT64_MAX));
            amount = INT64_MAX;
        }
        if ((header.value[2] & 0xFF) == 0) amount = -amount;
        r.HandAmount.at(At(s)) = amount;
        r.LianlaiCount = static_cast<std::int16_t>(header.value[3] & 0xFF);
        const int cap = CapKindOfBits((header.value[3] >> 8) & 0x0F);
        if (cap != 0) r.CapKind.at(At(s)) = static_cast<std::int16_t>(cap);
        SeatProfile& profile = client.profiles.at(At(s));
        profile.LevelText = LevelText(client, frame);
        TableElement(client.scene.table, names::kLevel, At(s)).text = profile.LevelText;
    }
    if (r.resultFrameCounter == kLastResultFrame) Settle(client);
}

void ShowDrawnHand(Client& client) {
    client.hand.HandInProgress = kClear;
    MarkWinner(client, -1);
    HandNumberList(client).lines.push_back(
        RightAligned(std::to_string(client.hand.HandNumber), 12));
    for (int s = 0; s < kViewCount; ++s) {
        ResultList(client, s).lines.push_back("      黄  庄");
        ResultList(client, s + 4).lines.push_back("最终分：0金币");
        HistoryList(client, s).lines.push_back(RightAligned("0", 9) + "金币");
    }
    // The drawn hand gets its record like any other, so that bringing it back from the history
    // shows its own lines, not those of the hand loaded before.
    WriteHandRecord(client, client.hand.HandNumber);
    JournalHandEnd(client);
    ShowResultWhenTableShows(client);
    SetStatusLine(client, 0, "请点击【继续】按钮继续游戏！");
    client.buttons.StartLocked = kClear;
    client.hand.TableResetDone = kClear;
    SetStatusLine(client, 1, "游戏将在15秒内开始");
    if (!client.table.ObserverMode) StartRestartCountdown(client);
}

}  // namespace tarvex
