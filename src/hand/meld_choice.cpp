/*
 * Works out which local hand slots form a claimed meld, and answers the server with that meld.
 * ChowOptions and KongCandidates read a sorted PlayerRecord and return hand slot numbers.
 * RunChowChoice and RunKongChoice store those numbers in client.offer, then either answer at once
 * when there is a single choice or lay out the Chi or Gang images. Clicks on those images come
 * back through ChowChoiceClicked and KongChoiceClicked by image index. Each answer first copies
 * the meld's tiles into meld slots m − 2 .. m, where m is the record's MeldCursor, and then sends
 * the answer frame.
 */
#include "hand/meld_choice.hpp"

#include <array>

#include "core/client.hpp"
#include "hand/answer_frames.hpp"
#include "hand/offer.hpp"
#include "hand/turn_countdown.hpp"
#include "model/claim_type.hpp"
#include "ui/layers.hpp"
#include "ui/scene_names.hpp"
#include "ui/table_geometry.hpp"
#include "ui/tile_images.hpp"

namespace tarvex {
namespace {

// The kong bits as kept in OfferedKongs; one offer can carry several of them at once, and each
// selects one kind of kong search below.
constexpr std::uint8_t kExposedKongBit = 0x10;
constexpr std::uint8_t kConcealedKongBit = 0x20;
constexpr std::uint8_t kOneTileKongBit = 0x40;
// Choice images stand right of the operation buttons, one row per option (chow) or five to a
// row (kong), in design pixels.
constexpr double kChoiceLeft = 618;
constexpr double kChowTop = 340;
constexpr double kKongTop = 470;
constexpr double kChoiceScale = 0.8;  // of the large hand tile

// Only the low byte takes part in tile comparisons, so SameTile treats two codes that differ only
// above it as the same tile.
int Low(TileCode tile) {
    return tile & 0xFF;
}

bool SameTile(TileCode a, TileCode b) {
    return Low(a) == Low(b);
}

// One past the last hand slot: hand slots run from HandStart to HandEnd − 1, so a HandCount of 0
// gives an empty range.
int HandEnd(const PlayerRecord& r) {
    return r.HandStart + r.HandCount;
}

// Bounds-checked, so a slot outside Slots throws std::out_of_range instead of reading past the
// array.
const Slot& SlotAt(const PlayerRecord& r, int slot) {
    return r.Slots.at(static_cast<std::size_t>(slot));
}
Slot& SlotAt(PlayerRecord& r, int slot) {
    return r.Slots.at(static_cast<std::size_t>(slot));
}

// Returns the lowest hand slot holding the tile, or −1; the add helper of KongCandidates drops −1.
int FirstHandSlotWith(const PlayerRecord& r, TileCode tile) {
    for (int s = r.HandStart; s < HandEnd(r); ++s) {
        if (SameTile(SlotAt(r, s).Tile, tile)) return s;
    }
    return -1;
}

bool Connected(const Client& client) {
    return client.ports.socket->IsConnected();
}

// The design position is scaled by the layout's horizontal and vertical scales, while the size
// follows the local hand's current tile step at 0.8. The image is drawn above the operation
// buttons.
void PlaceChoice(Client& client, Element& e, TileCode tile, double designLeft, double designTop) {
    const TileSize step = client.layout.TileStep[0];
    e.left = designLeft * client.layout.HorizontalScale;
    e.top = designTop * client.layout.VerticalScale;
    e.width = step.w * kChoiceScale;
    e.height = step.h * kChoiceScale;
    e.picture = kTilePictureResourceBase + PictureIndex(tile, kLocalHandSet);
    e.enabled = true;
    e.visible = true;
    e.z = layers::kButtons + 30;
}

// Meld slots m − 2, m − 1 as copies of two hand slots, slot m the claimed discard.
void RecordClaimedMeld(Client& client, int first, int second, std::int16_t state) {
    PlayerRecord& r = client.table.Players[0];
    const int m = r.MeldCursor;
    // Needs MeldCursor ≥ 2. The hand slots are copied, so they keep their tiles; all three meld
    // slots get the same state.
    SlotAt(r, m - 2) = SlotAt(r, first);
    SlotAt(r, m - 2).State = state;
    SlotAt(r, m - 1) = SlotAt(r, second);
    SlotAt(r, m - 1).State = state;
    Slot& claimed = SlotAt(r, m);
    claimed.Tile = client.table.LastDiscardTile;
    claimed.State = state;
    claimed.Image = client.table.LastDiscardImage;
}

// State 2 marks the meld as a chow. The tiles sent are read back from the meld slots: the two hand
// tiles in slot order, then the discard.
void AnswerChow(Client& client, SlotPair pair) {
    OfferState& offer = client.offer;
    // The chosen pair goes first in the option list, where the claim handling looks for it.
    offer.chowOptions[0] = pair.first;
    offer.chowOptions[1] = pair.second;
    RecordClaimedMeld(client, pair.first, pair.second, 2);
    const PlayerRecord& r = client.table.Players[0];
    const int m = r.MeldCursor;
    SendMeldAnswer(client, claim::kChow, SlotAt(r, m - 2).Tile, SlotAt(r, m - 1).Tile,
                   SlotAt(r, m).Tile);
}

// slot is the first slot of the hand run. An exposed or concealed kong copies slot .. slot + 2
// into m − 2 .. m with state 4 or 5. A one-tile kong fills only m − 2 and goes out through its own
// frame.
void AnswerKong(Client& client, int slot, int type) {
    PlayerRecord& r = client.table.Players[0];
    client.offer.kongCandidates[0] = static_cast<std::int16_t>(slot);
    const int m = r.MeldCursor;
    const TileCode tile = SlotAt(r, slot).Tile;
    if (type == claim::kOneTileKong) {
        SlotAt(r, m - 2) = SlotAt(r, slot);
        SlotAt(r, m - 2).State = slot_state::kOneTileKong;
        SendOneTileKong(client, tile);
        return;
    }
    const std::int16_t state = type == claim::kExposedKong ? 4 : 5;
    for (int k = 0; k < 3; ++k) {
        SlotAt(r, m - 2 + k) = SlotAt(r, slot + k);
        SlotAt(r, m - 2 + k).State = state;
    }
    SendMeldAnswer(client, type, tile, tile, tile);
}

// Which kong the chosen slot makes: a red dragon or the wild tile is set aside, a lone tile
// completes a pung, four alike are concealed, three alike and the discard are exposed.
int KongTypeOf(const Client& client, int slot) {
    const PlayerRecord& r = client.table.Players[0];
    const std::uint8_t bits = client.offer.OfferedKongs;
    const int end = HandEnd(r);
    const TileCode tile = SlotAt(r, slot).Tile;
    // The one-tile case is tested first, so a red dragon or the wild tile is always set aside even
    // when the concealed or exposed bit is also set.
    if (bits & kOneTileKongBit) {
        if (SameTile(tile, kRedDragon) || SameTile(tile, client.table.WildTile))
            return claim::kOneTileKong;
        // The neighbour is the next slot, or the previous one when slot is the last in the hand.
        // Example: HandStart 0, HandCount 5, slot 4 gives neighbour 3. If slot 3 holds the same
        // tile, this is no one-tile kong and the checks below decide.
        const int neighbour = slot + 1 < end ? slot + 1 : slot - 1;
        const bool pairInHand = neighbour >= r.HandStart && neighbour < end &&
                                SameTile(SlotAt(r, neighbour).Tile, tile);
        if (!pairInHand) return claim::kOneTileKong;
    }
    // Concealed is tried before exposed because four alike also pass the slot + 2 test. For
    // example, slots 5..8 all alike with both bits set give a concealed kong. A result of 0 means
    // no kong fits, and AnswerKongCandidate then sends nothing.
    if (slot + 3 < end && (bits & kConcealedKongBit) && SameTile(SlotAt(r, slot + 3).Tile, tile))
        return claim::kConcealedKong;
    if (slot + 2 < end && (bits & kExposedKongBit) && SameTile(SlotAt(r, slot + 2).Tile, tile))
        return claim::kExposedKong;
    return 0;
}

void AnswerKongCandidate(Client& client, int slot) {
    const int type = KongTypeOf(client, slot);
    if (type != 0) AnswerKong(client, slot, type);
}

}  // namespace

// Needs the hand sorted, with each suit's tiles together after the leading wild tiles. The
// discard's rank picks at most three patterns.
std::vector<SlotPair> ChowOptions(const PlayerRecord& local, TileCode discard, TileCode wildTile) {
    std::vector<SlotPair> options;
    const int end = HandEnd(local);
    int start = local.HandStart;
    while (start < end && SameTile(SlotAt(local, start).Tile, wildTile)) ++start;
    const int suit = SuitNibble(Low(discard));
    int first = -1;
    int last = -1;
    for (int s = start; s < end; ++s) {
        if (SuitNibble(Low(SlotAt(local, s).Tile)) != suit) continue;
        if (first < 0) first = s;
        last = s;
    }
    // Returns empty when the suit has no tile or only one tile in the hand, since last − first ≤
    // 0.
    if (first < 0 || last - first <= 0) return options;

    // count[rank] is the number of suit tiles of that rank. at() throws for a rank of 18 or more.
    std::array<int, 18> count{};
    for (int s = first; s <= last; ++s)
        ++count.at(static_cast<std::size_t>(RankNibble(Low(SlotAt(local, s).Tile))));
    std::array<int, 18> upTo{};
    // upTo[r] = count[1] + … + count[r]. Example: suit tiles in slots 4..8 with ranks 2, 3, 3, 5,
    // 6 give upTo[2] = 1, upTo[3] = 3, upTo[5] = 4 and upTo[6] = 5. So lastOf(3) = 4 + 3 − 1 = 6,
    // which is the second 3.
    for (std::size_t r = 1; r < upTo.size(); ++r) upTo[r] = upTo[r - 1] + count[r];
    // The sorted hand holds each rank together; its last slot is first + upTo[rank] − 1.
    const auto lastOf = [&](int rank) {
        return static_cast<std::int16_t>(first + upTo.at(static_cast<std::size_t>(rank)) - 1);
    };
    const auto has = [&](int rank) {
        return rank >= 1 && rank <= 9 && count.at(static_cast<std::size_t>(rank)) > 0;
    };

    // Each pattern keeps its ranks within 1..9. With the ranks above and a discard of rank 4, the
    // hand gives three options: (2, 3) as slots (4, 6), (3, 5) as (6, 7), and (5, 6) as (7, 8).
    const int a = RankNibble(Low(discard));
    if (a > 2 && has(a - 2) && has(a - 1)) options.emplace_back(lastOf(a - 2), lastOf(a - 1));
    if (a > 1 && a < 9 && has(a - 1) && has(a + 1))
        options.emplace_back(lastOf(a - 1), lastOf(a + 1));
    if (a < 8 && has(a + 1) && has(a + 2)) options.emplace_back(lastOf(a + 1), lastOf(a + 2));
    return options;
}

// Candidates come in this order: red dragon, hand tiles matching a pung meld, exposed, concealed,
// then the wild tile. The list is capped at kKongCandidateLimit, and the exposed and concealed
// scans need a sorted hand.
std::vector<std::int16_t> KongCandidates(const PlayerRecord& local, std::uint8_t offeredKongs,
                                         TileCode lastDiscard, TileCode wildTile) {
    std::vector<std::int16_t> found;
    const auto add = [&found](int slot) {
        if (slot >= 0 && found.size() < static_cast<std::size_t>(kKongCandidateLimit))
            found.push_back(static_cast<std::int16_t>(slot));
    };
    const int end = HandEnd(local);
    if (offeredKongs & kOneTileKongBit) {
        add(FirstHandSlotWith(local, kRedDragon));
        // Meld groups are three slots starting at slot 1. A group is checked only while it ends
        // below m − 2, hence first ≤ MeldCursor − 5.
        for (int first = 1; first <= local.MeldCursor - 5; first += 3) {
            const Slot& meld = SlotAt(local, first);
            if (meld.State == slot_state::kPung) add(FirstHandSlotWith(local, meld.Tile));
        }
    }
    if (offeredKongs & kExposedKongBit) {
        for (int s = local.HandStart; s + 2 < end; ++s) {
            const TileCode tile = SlotAt(local, s).Tile;
            // In a sorted hand, slots s and s + 2 alike mean three alike; they must also match the
            // last discard.
            if (SameTile(tile, SlotAt(local, s + 2).Tile) && SameTile(tile, lastDiscard)) add(s);
        }
    }
    if (offeredKongs & kConcealedKongBit) {
        for (int s = local.HandStart; s + 3 < end; ++s) {
            // In a sorted hand, slots s and s + 3 alike mean four alike.
            if (SameTile(SlotAt(local, s).Tile, SlotAt(local, s + 3).Tile)) add(s);
        }
    }
    // The wild tile is skipped when wildTile ≤ 0.
    if ((offeredKongs & kOneTileKongBit) && wildTile > 0) add(FirstHandSlotWith(local, wildTile));
    return found;
}

// Sorting first is what makes ChowOptions valid. WildCount then counts the wild tiles the sorted
// hand holds at its front.
void RunChowChoice(Client& client, TileCode discard) {
    for (int view = 0; view < kViewCount; ++view)
        SetTileStep(client, view, kHandTileSize[static_cast<std::size_t>(view)]);
    PlayerRecord& r = client.table.Players[0];
    SortHand(client, 0, r.HandCount);
    r.WildCount = 0;
    for (int s = r.HandStart; s < HandEnd(r) && SameTile(SlotAt(r, s).Tile, client.table.WildTile);
         ++s)
        ++r.WildCount;

    const std::vector<SlotPair> options = ChowOptions(r, discard, client.table.WildTile);
    OfferState& offer = client.offer;
    // Options are stored flat: pair k sits in chowOptions 2k and 2k + 1, the same indices as its
    // two Chi images, so a click's index / 2 gives the option.
    offer.chowOptions.fill(0);
    offer.chowOptionCount = static_cast<std::int16_t>(options.size());
    for (std::size_t k = 0; k < options.size(); ++k) {
        offer.chowOptions[2 * k] = options[k].first;
        offer.chowOptions[2 * k + 1] = options[k].second;
    }
    // A single option is answered without showing anything.
    if (options.size() == 1) {
        HideOperationButton(client, op::kChow);
        AnswerChow(client, options[0]);
        return;
    }
    // Every button but chow is hidden. With no option at all, no image is placed and only the chow
    // button stays.
    for (int b : {1, 2, 3, 4}) HideOperationButton(client, b);
    for (std::size_t k = 0; k < options.size(); ++k) {
        // Options stack downward 64 design pixels apart, with the pair's second tile 40 to the
        // right of the first.
        const double top = kChowTop + static_cast<double>(k) * 64;
        PlaceChoice(client, client.scene.table.At(names::kChi, 2 * k),
                    SlotAt(r, options[k].first).Tile, kChoiceLeft, top);
        PlaceChoice(client, client.scene.table.At(names::kChi, 2 * k + 1),
                    SlotAt(r, options[k].second).Tile, kChoiceLeft + 40, top);
    }
}

// Ignored once the turn has timed out or while the connection is down. The pair is read by value
// before AnswerChow overwrites the first two entries.
void ChowChoiceClicked(Client& client, int index) {
    if (client.input.InputPhase == phase::kTimedOut || !Connected(client)) return;
    const int option = index / 2;
    if (index < 0 || option >= client.offer.chowOptionCount) return;
    StopTurnCountdown(client);
    const auto at = [&](int k) { return client.offer.chowOptions.at(static_cast<std::size_t>(k)); };
    AnswerChow(client, SlotPair{at(2 * option), at(2 * option + 1)});
    for (Element& chi : client.scene.table.FindFamily(names::kChi)->items) {
        chi.enabled = false;
        chi.visible = false;
    }
    HideOperationButton(client, op::kChow);
}

// Takes the first two adjacent hand slots holding the tile, so it relies on a sorted hand.
// pungFirstSlot keeps that first slot, or −1 when there is none.
void AnswerPung(Client& client, TileCode tile) {
    PlayerRecord& r = client.table.Players[0];
    int first = -1;
    for (int s = r.HandStart; s + 1 < HandEnd(r); ++s) {
        if (SameTile(SlotAt(r, s).Tile, tile) && SameTile(SlotAt(r, s + 1).Tile, tile)) {
            first = s;
            break;
        }
    }
    client.offer.pungFirstSlot = static_cast<std::int16_t>(first);
    if (first >= 0) {
        RecordClaimedMeld(client, first, first + 1, 3);
    } else {
        // No pair in the hand: the answer still goes out and the server decides.
        Slot& claimed = SlotAt(r, r.MeldCursor);
        claimed = Slot{3, tile, client.table.LastDiscardImage};
    }
    const int m = r.MeldCursor;
    // Without a pair, the answer repeats the discard's tile for the two hand tiles.
    const TileCode a = first >= 0 ? SlotAt(r, m - 2).Tile : tile;
    const TileCode b = first >= 0 ? SlotAt(r, m - 1).Tile : tile;
    SendMeldAnswer(client, claim::kPung, a, b, SlotAt(r, m).Tile);
}

void RunKongChoice(Client& client) {
    const PlayerRecord& r = client.table.Players[0];
    const std::vector<std::int16_t> candidates = KongCandidates(
        r, client.offer.OfferedKongs, client.table.LastDiscardTile, client.table.WildTile);
    OfferState& offer = client.offer;
    offer.kongCandidates.fill(0);
    offer.kongCandidateCount = static_cast<std::int16_t>(candidates.size());
    for (std::size_t k = 0; k < candidates.size(); ++k) offer.kongCandidates[k] = candidates[k];
    // A single candidate is answered without showing anything.
    if (candidates.size() == 1) {
        HideOperationButton(client, op::kKong);
        AnswerKongCandidate(client, candidates[0]);
        return;
    }
    for (int b : {0, 1, 3, 4}) HideOperationButton(client, b);
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        // Five images to a row, 40 design pixels apart, with each further row 66 pixels higher.
        // Example: candidate 7 is in column 2, row 1, at left 618 + 80 = 698 and top 470 − 66 =
        // 404.
        const double left = kChoiceLeft + static_cast<double>(k % 5) * 40;
        const std::size_t row = k / 5;  // rows of five
        const double top = kKongTop - static_cast<double>(row) * 66;
        PlaceChoice(client, client.scene.table.At(names::kGang, k), SlotAt(r, candidates[k]).Tile,
                    left, top);
    }
}

// Same guards as the chow click. Every operation button is hidden before the answer, even when
// KongTypeOf finds that no kong fits and nothing is sent.
void KongChoiceClicked(Client& client, int index) {
    if (client.input.InputPhase == phase::kTimedOut || !Connected(client)) return;
    if (index < 0 || index >= client.offer.kongCandidateCount) return;
    StopTurnCountdown(client);
    const int slot = client.offer.kongCandidates.at(static_cast<std::size_t>(index));
    for (Element& gang : client.scene.table.FindFamily(names::kGang)->items) {
        gang.enabled = false;
        gang.visible = false;
    }
    for (int b = 0; b < op::kCount; ++b) HideOperationButton(client, b);
    AnswerKongCandidate(client, slot);
}

void HideMeldChoices(Client& client) {
    for (std::string_view family : {names::kChi, names::kGang}) {
        for (Element& e : client.scene.table.FindFamily(family)->items) {
            e.enabled = false;
            e.visible = false;
        }
    }
}

}  // namespace tarvex
