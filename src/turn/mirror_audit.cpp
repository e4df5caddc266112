/*
 * Checks after each received frame that the client's table accounts for every tile image exactly
 * once. Count keeps a tally in AuditState from the commands alone: discards lying, kong tops,
 * whether the indicator is out and whether the hand is over. It also arms and disarms the check at
 * the start and end of a hand. AuditTable walks the wall, each seat's meld and hand slots, the
 * set-aside piles, the face-down kong tiles and the indicator through a Ledger, which counts
 * owners per image. The images nobody owns must match the tally. Report logs the first desync of
 * each hand and shows a system message once.
 */
#include "turn/mirror_audit.hpp"

#include <array>

#include "core/client.hpp"
#include "model/claim_type.hpp"
#include "turn/draws.hpp"
#include "ui/status_area.hpp"

namespace tarvex {
namespace {

// Command 40 frames hold 24 byte pairs from byte 16: a marker in the high nibble of the first
// byte, the tile in the second.
constexpr std::size_t kPairsOffset = 16;
constexpr std::size_t kPairCount = 24;
// Only the first four problem texts are kept, so even a large desync gives one short line.
constexpr int kMaxProblems = 4;

int RevealedCount(const Client& client, int view) {
    if (view == 0) return 0;
    int n = 0;
    for (const auto& row : client.turn.RevealedTiles) {
        // Rows are read until this seat's first zero. View 0 has no column, so column view - 1
        // serves views 1 to 3.
        if (row[static_cast<std::size_t>(view - 1)] == 0) break;
        ++n;
    }
    return n;
}

class Ledger {
  public:
    explicit Ledger(std::string& problems) : problems_(problems) {}

    // Each image should have one owner; an out-of-range image is reported and not counted.
    void Own(int image, const char* where, int view, int slot) {
        if (image < 0 || image >= kTileImageCount) {
            Problem(std::string(where) + " of view " + std::to_string(view) + " (slot " +
                    std::to_string(slot) + ") has no tile image (" + std::to_string(image) + ")");
            return;
        }
        auto& count = owners_[static_cast<std::size_t>(image)];
        // Reported on the second owner only; a third owner adds no further text.
        if (count++ == 1)
            Problem("image " + std::to_string(image) + " is used twice (again as " + where +
                    " of view " + std::to_string(view) + ")");
    }
    void Problem(const std::string& text) {
        // count_ rises on every call, but texts past kMaxProblems are dropped.
        if (count_++ >= kMaxProblems) return;
        if (!problems_.empty()) problems_ += "; ";
        problems_ += text;
    }
    int Unowned() const {
        int n = 0;
        // An image no record owns is taken to lie on the table.
        for (const std::uint8_t c : owners_) n += c == 0 ? 1 : 0;
        return n;
    }

  private:
    std::string& problems_;
    std::array<std::uint8_t, kTileImageCount> owners_{};
    int count_ = 0;
};

void OwnWall(const TableState& t, Ledger& ledger) {
    const int left = WallTilesLeft(t);
    if (left <= 0) return;
    // With WallBack even, the remaining tiles run on from WallFront, wrapping at kTileImageCount.
    // With it odd, the last one is WallBack itself, apart from the run. Example: 5 left and front
    // 100 give 100 to 103 and WallBack.
    if (t.WallBack % 2 == 0) {
        for (int k = 0; k < left; ++k)
            ledger.Own((t.WallFront + k) % kTileImageCount, "wall", 0, k);
    } else {
        for (int k = 0; k < left - 1; ++k)
            ledger.Own((t.WallFront + k) % kTileImageCount, "wall", 0, k);
        ledger.Own(t.WallBack, "wall", 0, left - 1);
    }
}

// Returns 1 when the seat holds the 14 tiles of a seat that is to discard.
int AuditSeat(const Client& client, int view, Ledger& ledger) {
    const TableState& t = client.table;
    const PlayerRecord& r = t.Players[static_cast<std::size_t>(view)];
    const std::string who = "view " + std::to_string(view) + ": ";
    const int revealed = RevealedCount(client, view);
    // Meld slots start at slot 1 for view 0 and slot 2 otherwise; each meld takes three and moves
    // HandStart on from 4 by 3. Example: one meld gives HandStart 7, three meld slots and
    // MeldCursor 6 for view 0, 7 for the others.
    const int firstMeldSlot = view == 0 ? 1 : 2;
    const int freshCursor = view == 0 ? 3 : 4;
    const int meldSlots = r.HandStart - 4;
    // A layout that does not fit ends this seat's check before any slot outside the array is read.
    if (r.HandCount < 0 || r.HandStart < 4 || meldSlots % 3 != 0 ||
        r.HandStart + r.HandCount + revealed > kSlotCount) {
        ledger.Problem(who + "HandStart " + std::to_string(r.HandStart) + " and HandCount " +
                       std::to_string(r.HandCount) + " do not fit the 18 slots");
        return 0;
    }
    if (r.MeldCursor - freshCursor != meldSlots)
        ledger.Problem(who + "MeldCursor " + std::to_string(r.MeldCursor) +
                       " disagrees with HandStart " + std::to_string(r.HandStart));
    for (int s = firstMeldSlot; s < firstMeldSlot + meldSlots; ++s)
        ledger.Own(r.Slots[static_cast<std::size_t>(s)].Image, "a meld slot", view, s);
    const bool knownHand = view == 0 && !t.ObserverMode;
    // Revealed tiles sit after the hand and are checked like hand slots.
    for (int s = r.HandStart; s < r.HandStart + r.HandCount + revealed; ++s) {
        const Slot& slot = r.Slots[static_cast<std::size_t>(s)];
        if (slot.State != slot_state::kInHand)
            ledger.Problem(who + "hand slot " + std::to_string(s) + " has state " +
                           std::to_string(slot.State));
        // Only the local player's own hand carries tile codes; other hands, and the observer's
        // view, hold images only.
        if (knownHand && !IsTileCode(slot.Tile))
            ledger.Problem("the local hand's slot " + std::to_string(s) + " holds no tile (" +
                           std::to_string(slot.Tile) + ")");
        ledger.Own(slot.Image, "a hand slot", view, s);
    }
    // A bad pile count stops here, so the pile rows are not read past four.
    if (r.RedDragonKongs < 0 || r.RedDragonKongs > 4 || r.WildKongs < 0 || r.WildKongs > 4) {
        ledger.Problem(who + "set-aside piles of " + std::to_string(r.RedDragonKongs) + " and " +
                       std::to_string(r.WildKongs));
        return 0;
    }
    const auto v = static_cast<std::size_t>(view);
    // Rows 0 to 3 of SetAsideImages are the red-dragon pile and rows 4 to 7 the wild pile, one
    // column per view.
    for (int k = 0; k < r.RedDragonKongs; ++k)
        ledger.Own(t.SetAsideImages[static_cast<std::size_t>(k)][v], "the red-dragon pile", view,
                   k);
    for (int k = 0; k < r.WildKongs; ++k)
        ledger.Own(t.SetAsideImages[4 + static_cast<std::size_t>(k)][v], "the wild pile", view, k);
    // Between the deal and the end a seat holds 13 tiles, or 14 while it is to discard (a kong
    // counts three in its slots).
    const bool inPlay = t.WildTile > 0 && !client.audit.handOver;
    const int held = r.HandCount + meldSlots;
    // Example: one meld in three slots and 10 tiles in hand hold 13; after a draw they hold 14.
    if (inPlay && held != 13 && held != 14)
        ledger.Problem(who + std::to_string(r.HandCount) + " tiles in hand beside " +
                       std::to_string(meldSlots / 3) + " melds");
    return inPlay && held == 14 ? 1 : 0;
}

void Report(Client& client, const FrameHeader& header, const std::string& problems) {
    AuditState& a = client.audit;
    ++a.desyncs;
    a.lastProblem = problems;
    const std::uint64_t frame = client.frames.parsedFrames;
    // Set once and then kept; 0 means no desync yet.
    if (a.firstDesyncFrame == 0) a.firstDesyncFrame = frame;
    // loggedHand holds the number of the hand last logged, so each hand logs only its first
    // desync.
    if (a.loggedHand != a.hands + 1) {
        a.loggedHand = a.hands + 1;
        client.ports.process->Log("desync after frame " + std::to_string(frame) + " (command " +
                                  std::to_string(header.command & 0xFF) + "): " + problems);
    }
    // shown is not reset here, so the message appears once.
    if (!a.shown) {
        a.shown = true;
        AddSystemMessage(client, "牌面与服务器不一致（第" + std::to_string(frame) + "帧），已记录");
    }
}

void BeginRestoredCount(AuditState& a) {
    a.restoreFrames = 0;
    a.restoreDiscards = 0;
    a.restoreMeldTiles = 0;
}

// A command 40, read here on its own so that the count does not lean on the restore handler.
void CountRestoreFrame(Client& client, const FrameHeader& header) {
    AuditState& a = client.audit;
    const Frame& frame = client.frames.CurrentFrame;
    ++a.restoreFrames;
    a.restoreDiscards += header.byte7;
    // Red-dragon and wild meld tiles are not counted, because those kongs go to the set-aside
    // piles. Here the wild match needs WildTile to be 0 or more.
    const int wild = client.table.WildTile & 0xFF;
    for (std::size_t k = 0; k < kPairCount; ++k) {
        const int marker = frame[kPairsOffset + 2 * k] & 0xF0;
        const int tile = frame[kPairsOffset + 2 * k + 1];
        if (marker == 0x20 && tile != kRedDragon && !(client.table.WildTile >= 0 && tile == wild))
            ++a.restoreMeldTiles;
    }
    // The tally is finished only when every view's frame has come and no restore frames remain;
    // until then the check stays disarmed.
    if (a.restoreFrames < kViewCount || client.turn.restore.RestoreCount != 0) return;
    // The table is laid: every meld tile beyond three per meld is a kong's fourth.
    int meldSlots = 0;
    for (const PlayerRecord& r : client.table.Players) meldSlots += r.HandStart - 4;
    a.armed = true;
    a.indicatorOut = true;
    a.handOver = false;
    a.discardsLying = a.restoreDiscards;
    // Example: melds filling 9 slots and 10 counted meld tiles give one kong top.
    a.kongTops = a.restoreMeldTiles - meldSlots;
    BeginRestoredCount(a);
}

void Count(Client& client, const FrameHeader& header) {
    AuditState& a = client.audit;
    const TableState& t = client.table;
    switch (header.command & 0xFF) {
        // A new hand arms the check with an empty tally.
        case cmd::kNewHand:
            a.armed = true;
            a.indicatorOut = false;
            a.handOver = false;
            a.discardsLying = 0;
            a.kongTops = 0;
            ++a.hands;
            break;
        case cmd::kRestoreHeader:
            // The check stays disarmed until CountRestoreFrame has seen the whole restored table.
            a.armed = false;
            BeginRestoredCount(a);
            ++a.hands;
            break;
        case cmd::kRestoreSeat:
            CountRestoreFrame(client, header);
            break;
        case cmd::kWildTile:
            a.indicatorOut = true;
            break;
        case cmd::kDiscard:
            // The local player's own discard was counted when it was sent.
            if (t.ObserverMode || ViewOfSeatByte(client, header.seat) != 0) ++a.discardsLying;
            break;
        case cmd::kClaim: {
            const int type = header.value[0] & 0xFF;
            const int tile = header.value[3] & 0xFF;
            // A chow, pung or exposed kong takes the discard off the table into a meld.
            if (type == claim::kChow || type == claim::kPung || type == claim::kExposedKong)
                --a.discardsLying;
            // Each kong adds a tile beyond its three meld slots. A one-tile kong of the red dragon
            // or the wild tile adds none, since a pile owns that image.
            if (type == claim::kExposedKong || type == claim::kConcealedKong) ++a.kongTops;
            if (type == claim::kOneTileKong && tile != kRedDragon &&
                !(t.WildTile > 0 && tile == (t.WildTile & 0xFF)))
                ++a.kongTops;
            if (type == claim::kWin) a.handOver = true;
            break;
        }
        case cmd::kReveal:
            a.handOver = true;
            break;
        case cmd::kHandResult:
        case cmd::kResultItems:
            a.armed = false;  // the hand is over; the next deal or restore starts afresh
            break;
        default:
            break;
    }
}

}  // namespace

std::string AuditTable(const Client& client) {
    std::string problems;
    Ledger ledger(problems);
    const TableState& t = client.table;
    const AuditState& a = client.audit;
    OwnWall(t, ledger);
    int toDiscard = 0;
    for (int view = 0; view < kViewCount; ++view) toDiscard += AuditSeat(client, view, ledger);
    // Play passes from seat to seat: one seat at a time holds the tile it is to discard.
    if (toDiscard > 1) ledger.Problem(std::to_string(toDiscard) + " seats hold 14 tiles at once");
    // The count indexes HiddenKongTiles, so an out-of-range count ends the audit before the
    // lying-tile check.
    if (t.HiddenKongCount < 0 || t.HiddenKongCount > static_cast<int>(t.HiddenKongTiles.size())) {
        ledger.Problem("HiddenKongCount " + std::to_string(t.HiddenKongCount));
        return problems;
    }
    for (int k = 0; k < t.HiddenKongCount; ++k)
        ledger.Own(t.HiddenKongTiles[static_cast<std::size_t>(k)].image, "a face-down kong tile",
                   t.HiddenKongTiles[static_cast<std::size_t>(k)].view, k);
    // The indicator owns its image only once the wild-tile frame has put it out.
    if (a.indicatorOut) ledger.Own(t.IndicatorImage, "the indicator", 0, 0);
    // Whatever no record holds lies on the table: the discards, and the fourth tiles of the
    // kongs whose fourth is not kept face down.
    const int lying = ledger.Unowned();
    // Face-down kong tiles were owned above yet counted among the kong tops, so they come off.
    // Example: 20 discards, 2 kong tops and 1 face-down tile mean 21 images must be unowned.
    const int expected = a.discardsLying + a.kongTops - t.HiddenKongCount;
    if (lying != expected)
        ledger.Problem(std::to_string(lying) + " tiles lie outside hands, melds, piles and the " +
                       std::to_string(WallTilesLeft(t)) + "-tile wall; the frames put " +
                       std::to_string(a.discardsLying) + " discards and " +
                       std::to_string(a.kongTops) + " kong tops there");
    return problems;
}

void AuditReceivedFrame(Client& client, const FrameHeader& header) {
    // The tally catches up with this frame first, so a new-hand frame is checked at once and a
    // result frame is not.
    Count(client, header);
    AuditState& a = client.audit;
    if (!a.armed) return;
    ++a.checks;
    const std::string problems = AuditTable(client);
    if (!problems.empty()) Report(client, header, problems);
}

void AuditSentFrame(Client& client, const FrameHeader& header) {
    // Count skips received discards of view 0 outside observer mode, so the local discard is
    // counted here when sent.
    if ((header.command & 0xFF) == cmd::kDiscard && !client.table.ObserverMode)
        ++client.audit.discardsLying;
}

}  // namespace tarvex
