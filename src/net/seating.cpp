/*
 * Handles the seating, seat status and player-left frames, keeping the table's player records,
 * seat profiles and seat display in step. HandleSeating turns the header seat into a view: 15 is
 * the local player, a single seat bit goes through ViewOfSeat, and anything else takes the first
 * empty position. It then parses the profile into that view and shows it. HandleSeatStatus
 * dispatches on value[3] to round completion, a quit, the dealer wind or an out-of-money
 * departure. Departures empty seats through RemoveFromTable and run the leave sequence. While a
 * fill is pending, seating frames are counted and the fill completes at four.
 */
#include "net/seating.hpp"

#include <stdexcept>

#include "core/client.hpp"
#include "core/lifecycle.hpp"
#include "core/lobby_link.hpp"
#include "core/pacing.hpp"
#include "hand/hand_records.hpp"
#include "hand/hand_reset.hpp"
#include "hand/match_start.hpp"
#include "hand/start_animations.hpp"
#include "model/tile.hpp"
#include "net/leave_dialogs.hpp"
#include "net/leaving.hpp"
#include "net/main_loop.hpp"
#include "net/seat_display.hpp"
#include "net/seat_profile.hpp"
#include "ui/button_pictures.hpp"
#include "ui/result_windows.hpp"
#include "ui/scene_names.hpp"
#include "ui/sound/sound_session.hpp"
#include "ui/status_area.hpp"
#include "video/video_session.hpp"

namespace tarvex {
namespace {

// The header seat value that marks the local player's own seating frame.
constexpr std::uint8_t kLocalSeatNibble = 15;
constexpr double kDepartureWaitSeconds = 2.0;
constexpr const char* kDealerWinds = "北西南东北西南";

// Exactly one of the four seat bits; 0, 15 and combinations of bits do not qualify.
bool IsSeatBit(std::uint8_t s) {
    return s == 1 || s == 2 || s == 4 || s == 8;
}

std::uint8_t LocalSeatBit(const Client& client) {
    return client.table.Players[0].Seat;
}

PlayerRecord& Record(Client& client, int view) {
    return client.table.Players.at(static_cast<std::size_t>(view));
}
SeatProfile& Profile(Client& client, int view) {
    return client.profiles.at(static_cast<std::size_t>(view));
}

std::string ClockText(const Client& client) {
    const TimeOfDay t = client.ports.timers->LocalTime();
    return std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" + std::to_string(t.second);
}

// The n-th character (from 0) of a UTF-8 text.
std::string CharacterAt(std::string_view text, std::size_t index) {
    // Steps through code points with NextCodePoint; an index past the last character gives an
    // empty string.
    std::size_t pos = 0;
    for (std::size_t i = 0; pos < text.size(); ++i) {
        const std::size_t start = pos;
        NextCodePoint(text, pos);
        if (i == index) return std::string(text.substr(start, pos - start));
    }
    return {};
}

void StoreObserverFrame(Client& client) {
    // Fills the first slot whose byte 3 is 0. Filling the fourth slot sets up the observer table,
    // and a frame arriving with no slot free throws.
    for (Frame& slot : client.seating.observerSlots) {
        if (slot[3] != 0) continue;
        slot = client.frames.CurrentFrame;
        if (&slot == &client.seating.observerSlots.back()) SetUpObserverTable(client);
        return;
    }
    throw std::out_of_range("no free observer seating slot");
}

// The seat-less seating frame: the next other player in the first free position. Returns the
// view, or -1 when the player is already seated.
int SeatOtherPlayer(Client& client, const std::string& loginName) {
    // With nobody seated yet, the player takes view 1 without checks. Otherwise a shown name with
    // the same login name means a repeat (−1), and the first empty name label gives the view; if
    // none is free, it throws.
    int view = 1;
    if (client.net.SeatedCount >= 1) {
        for (int n = 1; n < kViewCount; ++n) {
            if (!SeatElement(client, names::kNid, n).text.empty() &&
                Record(client, n).Name == loginName)
                return -1;
        }
        view = -1;
        for (int n = 1; n < kViewCount; ++n) {
            if (SeatElement(client, names::kNid, n).text.empty()) {
                view = n;
                break;
            }
        }
        if (view < 0) throw std::out_of_range("no free position for a seated player");
    }
    Record(client, view).Name = loginName;
    AssignVideoChannel(client, view);
    // The third other player seated shows the table and minimizes the lobby.
    if (++client.net.SeatedCount == 3) {
        client.scene.table.minimized = false;
        MinimizeLobby(client);
    }
    return view;
}

// Fills the four seat elements from the stored profile. With three others seated and no reset yet
// for this table, the next hand is prepared once; TableResetDone keeps it from repeating.
void ShowPlayer(Client& client, int view) {
    const SeatProfile& profile = Profile(client, view);
    const int avatar = AvatarIndex(profile.AvatarCode);
    SeatElement(client, names::kTou, view).picture = AvatarPicture(avatar);
    SeatElement(client, names::kNid, view).text = NameLabelText(profile.Title, profile.Nickname);
    SeatElement(client, names::kCash, view).text = MoneyText(profile.Balance);
    SeatElement(client, names::kLevel, view).text = profile.LevelText;
    ShowSeatInRecordWindows(client, view, avatar, profile.Nickname);
    if (client.net.SeatedCount == 3 && !client.hand.TableResetDone) {
        PrepareNextHand(client, false);
        client.hand.TableResetDone = kSet;
        SetStatusLine(client, 0, "游戏将在15秒内开始");
    }
}

// Runs only while a fill is pending with exactly four seating frames counted; it then clears the
// flag and sets the counter to 5.
void FinishFill(Client& client) {
    SeatingState& seating = client.seating;
    if (!seating.FillPending || seating.FillCounter != 4) return;
    seating.FillPending = kClear;
    seating.FillCounter = 5;
    RunTableFullAnimation(client, SuitIndex(LocalSeatBit(client)));
    AssignVoices(client);
}

// The departure of an other player (quit or out of money): the seat is emptied.
void RemoveFromTable(Client& client, int view) {
    // TableResetDone is cleared so that ShowPlayer prepares a hand again when the table fills.
    client.hand.TableResetDone = kClear;
    --client.net.SeatedCount;
    ShowReadyMark(client, view, false);
    ClearSeat(client, view);
}

void EndObserving(Client& client) {
    ShowMessageBox(client, "Tarvex", kObserverEndText);
    Terminate(client, 0);
}

// remaining is the header seat, and 15 − remaining is the quitter's seat bit; for example, 13
// gives bit 2. Values above 14 are ignored. A quit by the local player closes the socket and table
// window; another player's quit empties that seat, reports it with the time, waits 2 s and runs
// the leave sequence.
void PlayerQuit(Client& client, std::uint8_t remaining) {
    if (remaining > 14) return;
    DisarmSlot(client, TickSlotId::RestartCountdown);
    client.hand.HandInProgress = kClear;
    const auto quitter = static_cast<std::uint8_t>(15 - remaining);
    const int view = ViewOfSeat(LocalSeatBit(client), quitter);
    if (view == 0) {
        client.ports.socket->Close();
        CloseTableWindow(client);
        return;
    }
    HaltTimerBong(client);
    const std::string nickname = Profile(client, view).Nickname;
    RemoveFromTable(client, view);
    SetStatusLine(client, 0, nickname + "退出了游戏！ " + ClockText(client));
    ShowHistoryWindow(client);
    PauseSeconds(client, kDepartureWaitSeconds);
    client.hand.HandNumber = 0;
    ShowOtherExitDialog(client, "玩家" + nickname + "退出了游戏！游戏结束！");
    LeaveSequence(client);
    if (client.table.ObserverMode) EndObserving(client);
}

void OutOfMoney(Client& client, std::uint8_t mayStay) {
    client.hand.HandNumber = 0;
    client.hand.HandInProgress = kClear;
    // mayStay holds the seats that stay, and its low-nibble complement holds the seats that are
    // out. Example: mayStay 11 (1011) gives out 4 (0100).
    const auto out = static_cast<std::uint8_t>((15 - mayStay) & 0x0F);
    const std::uint8_t local = LocalSeatBit(client);

    std::string list;
    for (const std::uint8_t bit : {1, 2, 4, 8}) {
        if ((out & bit) == 0 || bit == local) continue;
        list += Profile(client, ViewOfSeat(local, bit)).Nickname + "，";
    }
    // The trailing separator is cut by its byte length because the full-width comma takes several
    // UTF-8 bytes.
    if (!list.empty()) list = "玩家" + list.substr(0, list.size() - std::string("，").size());
    const bool localOut = local != 0 && (out & local) != 0;
    const std::string own = localOut ? "，" + Profile(client, 0).Nickname : "";
    SetStatusLine(client, 0, list + own + "金币不够，退出游戏！");

    DisarmSlot(client, TickSlotId::RestartCountdown);
    // Every view whose seat bit is in out is emptied, including view 0 when the local player is
    // out.
    for (int view = 0; view < kViewCount; ++view) {
        const std::uint8_t bit = Record(client, view).Seat;
        if (bit != 0 && (out & bit) != 0) RemoveFromTable(client, view);
    }
    ShowResultWhenTableShows(client);
    DisarmSlot(client, TickSlotId::ConnectionWatch);
    client.ports.socket->Close();
    PauseSeconds(client, kDepartureWaitSeconds);

    std::string text;
    if (localOut) {
        text = list.empty() ? "您的金币不够，退出游戏！游戏结束！"
                            : list + "以及您的金币不够，退出游戏！游戏结束！";
    } else {
        text = list + "的金币不够，退出游戏！游戏结束！";
    }
    ShowOtherExitDialog(client, text);
    HaltTimerBong(client);
    LeaveSequence(client);
    if (client.table.ObserverMode) EndObserving(client);
}

}  // namespace

// Example: title A and nickname B give "[A] B"; an empty title still leaves "[] " before the name.
std::string NameLabelText(const std::string& title, const std::string& nickname) {
    return "[" + title + "] " + nickname;
}

// Clears the name, resets the profile to its defaults and empties the seat's display.
void ClearSeat(Client& client, int view) {
    Record(client, view).Name.clear();
    Profile(client, view) = SeatProfile{};
    ClearSeatDisplay(client, view);
}

void HandleSeating(Client& client, const FrameHeader& header) {
    // An observer only stores the frame; no view, profile or display is touched.
    if (client.table.ObserverMode) {
        StoreObserverFrame(client);
        return;
    }
    const Frame& frame = client.frames.CurrentFrame;
    const std::string loginName = SeatingLoginName(frame);
    // Every non-observer seating frame is counted while a fill is pending, including repeats that
    // return early below.
    if (client.seating.FillPending) ++client.seating.FillCounter;

    const std::uint8_t s = header.seat;
    int view = -1;
    // The local player's own frame: view 0, with the start button unlocked.
    if (s == kLocalSeatNibble) {
        view = 0;
        client.buttons.StartLocked = kClear;
    } else if (IsSeatBit(s)) {
        for (int k = 1; k < kViewCount; ++k) ResetVideoView(client, k, VideoReset::Seating);
        // A seat bit equal to the local seat leaves view at −1, so only FinishFill runs; the video
        // views are reset either way.
        if (s != LocalSeatBit(client)) view = ViewOfSeat(LocalSeatBit(client), s);
    } else {
        view = SeatOtherPlayer(client, loginName);
        if (view < 0) return;  // already seated
    }

    if (view >= 0) {
        Record(client, view).Name = loginName;
        if (view == 0 && !client.video.LocalVideoAvailable) ProbeCamera(client);
        if (FrameByte(frame, kReadyMarkOffset) == 1) ShowReadyMark(client, view, true);
        Profile(client, view) = ParseSeatProfile(frame, client.gbk);
        // In a run that has dealt a hand, three shown ready marks lock the start button with
        // picture 6. A ready is recorded as owed if the button was unlocked, and the next hand is
        // prepared.
        if (client.hand.handDealtThisRun && ReadyMarkShown(client, 1) &&
            ReadyMarkShown(client, 2) && ReadyMarkShown(client, 3)) {
            SetButtonPicture(client, kStartButton, 6);
            client.buttons.readyOwed = client.buttons.readyOwed || !client.buttons.StartLocked;
            client.buttons.StartLocked = kSet;
            PrepareNextHand(client, false);
            client.hand.TableResetDone = kSet;
        }
        ShowPlayer(client, view);
    }
    FinishFill(client);
}

void HandleSeatStatus(Client& client, const FrameHeader& header) {
    // value[3] picks the kind: 0 marks the round complete when value[1] is 0, 1 is a quit, 2 is
    // the dealer, and anything else is an out-of-money departure. The seat field carries each
    // kind's own data.
    const int kind = header.value[3];
    if (kind == 0) {
        if (header.value[1] == 0) client.buttons.RoundComplete = kSet;
    } else if (kind == 1) {
        PlayerQuit(client, header.seat);
    } else if (kind == 2) {
        // The first item of the dealer family shows the wind character of the dealer's seat, and
        // every record on that seat is flagged as dealer.
        Element& dealer = client.scene.table.AddFamily(names::kZhuang, 1).items.at(0);
        // Position bit index + 1, counted from 1: seat bit 1 is 北, 2 西, 4 南, 8 东.
        dealer.text = CharacterAt(kDealerWinds, SuitIndex(header.seat));
        for (PlayerRecord& record : client.table.Players) {
            if (record.Seat == header.seat) record.IsDealer = kSet;
        }
    } else {
        OutOfMoney(client, header.seat);
    }
}

void HandlePlayerLeft(Client& client, const FrameHeader&) {
    // The login name is the 16 bytes at the payload. The local player's own name ends the run.
    // Other matching views are emptied, reported and have their video reset, then that player's
    // video is dropped. An empty name only disarms the restart countdown.
    const std::string loginName = AsciiField(client.frames.CurrentFrame, kPayloadOffset, 16);
    if (loginName == client.table.Players[0].Name && !loginName.empty()) {
        Terminate(client, 0);
        return;
    }
    DisarmSlot(client, TickSlotId::RestartCountdown);
    if (!loginName.empty()) {
        for (int view = 1; view < kViewCount; ++view) {
            if (Record(client, view).Name != loginName) continue;
            const std::string nickname = Profile(client, view).Nickname;
            RemoveFromTable(client, view);
            SetStatusLine(client, 0, nickname + "退出了游戏 " + ClockText(client));
            ResetVideoView(client, view, VideoReset::PlayerLeft);
        }
        DropVideoOf(client, loginName);
    }
    // An observer's session ends on any player leaving.
    if (client.table.ObserverMode) EndObserving(client);
}

}  // namespace tarvex
