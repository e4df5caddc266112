/*
 * Handles the frames that open a match or a hand. Match-player frames are counted in FillCounter,
 * and the fourth one locks Start and assigns the seats. Ready marks from the other seats can
 * prepare the table before our own Start press; readyOwed, StartLocked and TableResetDone keep the
 * preparing to one run and keep our ready frame due. A restore header stores a RestoredHandHeader
 * that SetUpObserverTable later reads for the dealer and the wall ends.
 */
#include "hand/match_start.hpp"

#include <array>

#include "chat/chat_session.hpp"
#include "core/client.hpp"
#include "hand/hand_records.hpp"
#include "hand/hand_reset.hpp"
#include "hand/new_hand.hpp"
#include "net/login.hpp"
#include "net/seat_display.hpp"
#include "net/seat_profile.hpp"
#include "net/seating.hpp"
#include "ui/button_pictures.hpp"
#include "ui/layers.hpp"
#include "ui/picture_tables.hpp"
#include "ui/result_windows.hpp"
#include "ui/scene_names.hpp"

namespace tarvex {
namespace {

constexpr int kContinuePicture = 6;  // the Start button's 继续 picture
constexpr std::size_t kNameOffset = 16;
constexpr std::size_t kNameLength = 16;

// The dealer label gets the dealer's wind name; it and the host mark are raised just under the
// button layer.
void ShowDealerMarks(Client& client, std::uint8_t dealerSeat) {
    SceneWindow& t = client.scene.table;
    Element& label = t.At(names::kZhuang);
    label.text = SeatWindName(dealerSeat);
    for (Element* e : {&t.At(names::kHost), &label}) {
        e->visible = true;
        e->z = layers::kButtons - 1;
    }
}

// The four names are known: seat bits and names by view, counted from the local player's seat.
void AssignSeats(Client& client) {
    const auto& names = client.frames.SeatText;
    int m = -1;
    for (int seat = 3; seat >= 0; --seat) {
        if (names[static_cast<std::size_t>(seat)] == client.table.Players[0].Name) {
            m = seat;
            break;
        }
    }
    if (m < 0) return;  // our name is not among them: the seats stay as they are
    for (int n = 0; n < kViewCount; ++n) {
        // Views count back from our seat: with m = 2, views 0 to 3 get seats 2, 1, 0 and 3. Seat
        // holds the bit 1 << seat, so seat 3 becomes 8.
        const int seat = (m - n + 4) % 4;
        PlayerRecord& r = client.table.Players[static_cast<std::size_t>(n)];
        r.Seat = static_cast<std::uint8_t>(1 << seat);
        r.Name = names[static_cast<std::size_t>(seat)];
    }
}

}  // namespace

// Clears readyOwed before locking; a caller that still owes the ready frame must set it again
// afterwards.
void LockStartForNextHand(Client& client) {
    client.buttons.readyOwed = false;
    SetButtonPicture(client, kStartButton, kContinuePicture);
    client.buttons.StartLocked = kSet;
}

// Every frame clears the history, the ready marks, the hand number, the record file and the match
// totals, so the order of the four frames does not matter.
void HandleMatchPlayer(Client& client, const FrameHeader&) {
    if (!client.table.ObserverMode) StopKeepAlive(client);
    ClearHistory(client);
    for (int view = 0; view < kViewCount; ++view) ShowReadyMark(client, view, false);
    client.buttons.RoundComplete = kClear;
    client.hand.HandNumber = 0;
    ++client.seating.FillCounter;
    client.seating.FillPending = kSet;
    DeleteHandRecords(client);
    client.results.MatchTotal.fill(0);
    // Only the fourth frame restarts the counter at 0, locks Start and assigns the seats from the
    // four names.
    if (client.seating.FillCounter == 4) {
        client.seating.FillCounter = 0;
        LockStartForNextHand(client);
        AssignSeats(client);
    }
    StartMatchChat(client);
}

void HandlePlayerReady(Client& client, const FrameHeader& header) {
    const std::string name = AsciiField(client.frames.CurrentFrame, kNameOffset, kNameLength);
    // Only views whose name matches and whose name label is filled get the mark.
    if (header.value[3] == 1) {
        for (int view = 0; view < kViewCount; ++view) {
            if (client.table.Players[static_cast<std::size_t>(view)].Name == name &&
                !SeatElement(client, names::kNid, view).text.empty()) {
                ShowReadyMark(client, view, true);
                SeatElement(client, names::kOK, view).z = layers::kButtons - 1;
            }
        }
    }
    // The other three are ready: the table is prepared now (once: a Start pressed before them
    // prepared it already), and Start is locked except for our own ready frame, still due.
    if (client.hand.handStartedThisMatch && ReadyMarkShown(client, 1) &&
        ReadyMarkShown(client, 2) && ReadyMarkShown(client, 3)) {
        // Read before LockStartForNextHand clears readyOwed: the frame is owed if it already was
        // or if Start was still unlocked, that is, not yet pressed.
        const bool ownReadyDue = client.buttons.readyOwed || !client.buttons.StartLocked;
        LockStartForNextHand(client);
        client.buttons.readyOwed = ownReadyDue;
        if (!client.hand.TableResetDone) PrepareNextHand(client, false);
    }
}

void HandleRestoreHeader(Client& client, const FrameHeader& header) {
    client.buttons.StartLocked = kSet;
    client.buttons.readyOwed = false;
    PrepareNextHand(client, false);
    // Send, chat and Start (indexes 0 to 2) are disabled and given pictures 1, 3 and 5.
    constexpr std::array<int, 3> kDisabledPictures{1, 3, 5};
    for (int button = 0; button < 3; ++button) {
        client.scene.table.At(names::kAnNiu, static_cast<std::size_t>(button)).enabled = false;
        SetButtonPicture(client, button, kDisabledPictures[static_cast<std::size_t>(button)]);
    }
    ShowDealerMarks(client, header.seat);
    client.restoredHeader = RestoredHandHeader{header.seat, header.value[0], header.value[1]};
    client.turn.restore.RestoreCount = 0;  // a restore cut short before starts afresh
    client.turn.restore.awaitingSeats = true;
    // Header values 2 and 3 set the wild and indicator tiles; values 0 and 1 are the throw totals
    // kept for the observer table.
    client.table.WildTile = header.value[2];
    client.table.IndicatorTile = header.value[3];
}

void SetUpObserverTable(Client& client) {
    const auto& frames = client.seating.observerSlots;
    // The watched seat is the one whose login name is ours; failing that, the first stored one.
    std::uint8_t watched = frames[0][6] & 0x0F;
    for (const Frame& f : frames) {
        if (SeatingLoginName(f) == client.table.Players[0].Name) watched = f[6] & 0x0F;
    }
    for (const Frame& f : frames) {
        const std::uint8_t seat = f[6] & 0x0F;
        const int view = ViewOfSeat(watched, seat);
        PlayerRecord& r = client.table.Players[static_cast<std::size_t>(view)];
        r.Seat = seat;
        r.Name = SeatingLoginName(f);
        client.profiles[static_cast<std::size_t>(view)] = ParseSeatProfile(f, client.gbk);
    }

    Element& compass = client.scene.table.At(names::kZhiNan);
    AssignPicture(client, compass, client.pictures.CompassPictures.at(SuitIndex(watched) & 3u));
    compass.visible = true;

    const RestoredHandHeader& kept = client.restoredHeader;
    for (int view = 0; view < kViewCount; ++view) {
        PlayerRecord& r = client.table.Players[static_cast<std::size_t>(view)];
        // A kept dealerSeat of 0 marks no view and leaves the wall ends as they were.
        if (kept.dealerSeat == 0 || r.Seat != kept.dealerSeat) continue;
        r.IsDealer = kSet;
        // The rule of command 4, with the two throw totals in place of single dice.
        client.table.WallFront = WallFrontFor(view, {kept.firstThrow, 0, kept.secondThrow, 0});
        // The back end sits two tiles before the front, wrapping at 136: front 10 gives (10 + 134)
        // % 136 = 8, and front 0 gives 134.
        client.table.WallBack = static_cast<std::int16_t>((client.table.WallFront + 134) % 136);
    }

    for (int view = 0; view < kViewCount; ++view) {
        const SeatProfile& p = client.profiles[static_cast<std::size_t>(view)];
        const int avatar = AvatarIndex(p.AvatarCode);
        SeatElement(client, names::kTou, view).picture = AvatarPicture(avatar);
        SeatElement(client, names::kNid, view).text = NameLabelText(p.Title, p.Nickname);
        SeatElement(client, names::kCash, view).text = MoneyText(p.Balance);
        SeatElement(client, names::kLevel, view).text = p.LevelText;
        ShowSeatInRecordWindows(client, view, avatar, p.Nickname);
    }
}

}  // namespace tarvex
