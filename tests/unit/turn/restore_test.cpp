// The table rebuilt from command 41 and four command 40 frames: the wall's two ends, every
// seat's set-aside piles, melds and hand, the face-down discards, the indicator; and a restored
// seat that melds again.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "hand/new_hand.hpp"
#include "model/claim_type.hpp"
#include "net/frame.hpp"
#include "table_fixture.hpp"
#include "turn/draws.hpp"
#include "turn/restore.hpp"
#include "ui/table_geometry.hpp"

namespace tarvex {
namespace {

using testing::kSeatOfView;
using Tiles = std::vector<TileCode>;

constexpr TileCode kWild = 0x46;
constexpr TileCode kIndicator = 0x45;

struct SeatFrame {
    int view = 0;
    int front = 54;  // V1
    int back = 0;    // V3
    int discards = 0;
    Tiles melds;
    Tiles hand;
};

// A seat with nothing but its wall counts.
SeatFrame Bare(int view, int front = 54, int back = 0) {
    SeatFrame s;
    s.view = view;
    s.front = front;
    s.back = back;
    return s;
}

class Restore : public testing::TableTest {
  protected:
    // Command 41: the dealer at view 0, throws of 2 and 2, the wild tile and the indicator.
    void Header() { FeedSeat(cmd::kRestoreHeader, kSeatOfView[0], {2, 2, kWild, kIndicator}); }
    void Seat(const SeatFrame& s) {
        Frame f = testing::ServerFrame(
            cmd::kRestoreSeat, kSeatOfView[static_cast<std::size_t>(s.view)],
            {0, static_cast<std::int16_t>(s.front), 0, static_cast<std::int16_t>(s.back)}, 0,
            static_cast<std::uint8_t>(s.discards));
        std::size_t at = 16;
        for (TileCode t : s.melds) f[at++] = 0x20, f[at++] = static_cast<std::uint8_t>(t);
        for (TileCode t : s.hand) f[at++] = 0x10, f[at++] = static_cast<std::uint8_t>(t);
        h.Arrive(f);
        ParseFrame(c());
        Dispatch(c(), c().frames.Header);
    }
    // A whole restore: the header and the four seats (views without a frame get an empty one).
    void RestoreWith(std::vector<SeatFrame> seats) {
        Header();
        std::array<bool, 4> given{};
        for (const SeatFrame& s : seats) given[static_cast<std::size_t>(s.view)] = true;
        for (int v = 0; v < 4; ++v) {
            if (!given[static_cast<std::size_t>(v)]) seats.push_back(Bare(v));
        }
        for (const SeatFrame& s : seats) Seat(s);
    }
    std::vector<std::int16_t> States(int view, int first, int count) {
        std::vector<std::int16_t> states;
        for (int s = first; s < first + count; ++s)
            states.push_back(P(view).Slots[static_cast<std::size_t>(s)].State);
        return states;
    }
    Tiles SlotTiles(int view, int first, int count) {
        Tiles tiles;
        for (int s = first; s < first + count; ++s)
            tiles.push_back(P(view).Slots[static_cast<std::size_t>(s)].Tile);
        return tiles;
    }
    int LyingBacks() {
        int n = 0;
        for (int i = 0; i < kTileImageCount; ++i)
            n += Image(i).visible && PictureOf(i) % 36 == kLyingBackIndex ? 1 : 0;
        return n;
    }
    // A tile the seat at view 0 just threw, still in the middle of the table.
    void Discarded(TileCode tile) {
        c().table.LastDiscardTile = tile;
        c().table.LastDiscardImage = c().table.WallFront;
        c().table.LastDiscarderView = 0;
    }
    // Where the deal started the wall: the dealer at view 0, throws of 2 and 2.
    static int Start() { return WallFrontFor(0, {2, 0, 2, 0}); }
};

TEST_F(Restore, TheWallEndsComeFromTheLargestFrontAndTheSmallestBack) {
    Header();
    const int fronts[] = {53, 53, 53, 54};
    const int backs[] = {1, 1, 0, 1};
    for (int v = 0; v < 4; ++v) Seat(Bare(v, fronts[v], backs[v]));
    EXPECT_EQ(c().turn.restore.FrontDrawn, 54);
    EXPECT_EQ(c().turn.restore.BackDrawn, 0);
    EXPECT_EQ(c().turn.restore.RestoreCount, 0) << "the fourth frame ends the restore";
    EXPECT_EQ(c().table.WallFront, (Start() + 54) % 136);
    EXPECT_EQ(c().table.WallBack, (Start() + 134) % 136) << "nothing drawn from the back yet";
    EXPECT_EQ(c().turn.TableRestored, kSet);

    // A second restore counts from the deal's start again, not from the front this one left;
    // two replacement draws walked the back end as the live draws do.
    Header();
    for (int v = 0; v < 4; ++v) Seat(Bare(v, 60, 2));
    const auto back = static_cast<std::int16_t>((Start() + 134) % 136);
    EXPECT_EQ(c().table.WallBack, NextBackEnd(NextBackEnd(back)));
    EXPECT_EQ(c().table.WallFront, (Start() + 60) % 136);
}

TEST_F(Restore, RedDragonsAndWildTilesAreSetAsideAndTakeNoMeldSlot) {
    RestoreWith({SeatFrame{1, 54, 0, 0, {0x15, 0x15, kWild}, Tiles(10, 0)}});
    EXPECT_EQ(P(1).RedDragonKongs, 2);
    EXPECT_EQ(P(1).WildKongs, 1);
    EXPECT_EQ(P(1).MeldCursor, 4) << "no meld";
    EXPECT_EQ(P(1).HandStart, 4);
    EXPECT_EQ(P(1).HandCount, 10);
    const int pile = c().table.SetAsideImages[0][1];
    ASSERT_GE(pile, 0);
    EXPECT_EQ(PictureOf(pile), PictureIndex(0x15, 1)) << "face up";
}

TEST_F(Restore, MeldsSortAndEachGroupTakesTheSlotsALiveMeldWould) {
    // A pung of 三条 and a chow of 一二三万 arrive unsorted: sorted, the chow comes first
    // (characters before bamboo) and the pung is marked.
    RestoreWith({SeatFrame{2, 54, 0, 0, {0x23, 0x23, 0x23, 0x41, 0x42, 0x43}, Tiles(7, 0)}});
    EXPECT_EQ(SlotTiles(2, 2, 6), (Tiles{0x41, 0x42, 0x43, 0x23, 0x23, 0x23}));
    EXPECT_EQ(States(2, 2, 6), (std::vector<std::int16_t>{0, 0, 0, 3, 3, 3}));
    EXPECT_EQ(P(2).MeldCursor, 10);
    EXPECT_EQ(P(2).HandStart, 10);
    EXPECT_EQ(P(2).HandCount, 7);
    // Two chows that share tiles keep the sorted run, each chow whole.
    RestoreWith({SeatFrame{3, 54, 0, 0, {0x22, 0x23, 0x24, 0x21, 0x22, 0x23}, Tiles(7, 0)}});
    EXPECT_EQ(SlotTiles(3, 2, 6), (Tiles{0x21, 0x22, 0x23, 0x22, 0x23, 0x24}));
}

TEST_F(Restore, AKongIsLaidAsALiveKongAndTheSeatCanStillPungAndKong) {
    // A kong of 九筒 and a chow: three slots and a tile on top, not a pung and a stray tile.
    RestoreWith({SeatFrame{1, 60, 1, 0, {0x89, 0x89, 0x89, 0x89, 0x41, 0x42, 0x43}, Tiles(7, 0)}});
    EXPECT_EQ(SlotTiles(1, 2, 6), (Tiles{0x89, 0x89, 0x89, 0x41, 0x42, 0x43}));
    EXPECT_EQ(States(1, 2, 3), (std::vector<std::int16_t>(3, slot_state::kExposedKong)));
    EXPECT_EQ(P(1).MeldCursor, 10);
    EXPECT_EQ(P(1).HandStart, 10);
    const Element& middle = Image(P(1).Slots[3].Image);
    int tops = 0;
    for (int i = 0; i < kTileImageCount; ++i) {
        const Element& e = Image(i);
        if (e.visible && PictureOf(i) == PictureIndex(0x89, 1) && e.left == middle.left &&
            e.top < middle.top)
            ++tops;
    }
    EXPECT_EQ(tops, 1) << "the fourth tile lies on the middle one";

    // Live claims after the restore land in the next free slots.
    Discarded(0x33);
    FeedSeat(cmd::kClaim, kSeatOfView[1], {claim::kPung, 0x33, 0x33, 0x33});
    EXPECT_EQ(SlotTiles(1, 8, 3), (Tiles{0x33, 0x33, 0x33}));
    EXPECT_EQ(States(1, 8, 3), (std::vector<std::int16_t>(3, slot_state::kPung)));
    EXPECT_EQ(P(1).MeldCursor, 13);
    Discarded(0x37);
    FeedSeat(cmd::kClaim, kSeatOfView[1], {claim::kExposedKong, 0x37, 0x37, 0x37});
    EXPECT_EQ(SlotTiles(1, 11, 3), (Tiles{0x37, 0x37, 0x37}));
    EXPECT_EQ(P(1).MeldCursor, 16);
    EXPECT_FALSE(c().terminated);
}

TEST_F(Restore, TheLocalHandShowsFaceUpAndSortedWithTheWildTilesFirst) {
    RestoreWith({SeatFrame{0, 54, 0, 0, {}, {0x11, 0x82, kWild, 0x41, kWild, 0x23}}});
    EXPECT_EQ(SlotTiles(0, 4, 6), (Tiles{kWild, kWild, 0x82, 0x41, 0x23, 0x11}));
    for (int s = 4; s < 10; ++s) {
        const int image = P(0).Slots[static_cast<std::size_t>(s)].Image;
        EXPECT_EQ(PictureOf(image),
                  PictureIndex(P(0).Slots[static_cast<std::size_t>(s)].Tile, kLocalHandSet));
    }
    // An observer keeps the watched hand face down.
    c().table.ObserverMode = kSet;
    RestoreWith({SeatFrame{0, 54, 0, 0, {}, {0x11, 0x82}}});
    EXPECT_EQ(PictureOf(P(0).Slots[4].Image), UprightBack(0));
}

TEST_F(Restore, DiscardsLieFaceDownInTheirRowsAndTheRestOfTheWallStays) {
    // 53 dealt tiles and the indicator from the front; view 1 threw 3, view 2 threw 2.
    RestoreWith({SeatFrame{0,
                           59,
                           0,
                           0,
                           {},
                           Tiles{0x11, 0x12, 0x13, 0x14, 0x16, 0x17, 0x21, 0x22, 0x23, 0x24, 0x25,
                                 0x26, 0x27}},
                 SeatFrame{1, 59, 0, 3, {}, Tiles(13, 0)}, SeatFrame{2, 59, 0, 2, {}, Tiles(13, 0)},
                 SeatFrame{3, 59, 0, 0, {}, Tiles(14, 0)}});
    EXPECT_EQ(c().turn.restore.ImagesUsed, 13 * 3 + 14 + 1 + 5);
    EXPECT_EQ(LyingBacks(), 136 - 59 + 5) << "the wall left, and five discards lying face down";
    EXPECT_EQ(c().table.LastDiscardImage, -1) << "no discard waits for its row";
    EXPECT_EQ(PictureOf(c().table.IndicatorImage),
              PictureIndex(kIndicator, c().table.WallBack / kTilesPerSide));
}

TEST_F(Restore, AClaimOfTheDiscardWaitingAtTheRestoreTakesItFromItsRow) {
    // View 1 threw two tiles before the drop; the server then reports view 0's pung of the
    // second, whose face the restore never saw.
    RestoreWith({SeatFrame{0, 60, 0, 0, {}, Tiles{0x33, 0x33, 0x11, 0x12}},
                 SeatFrame{1, 60, 0, 2, {}, Tiles(12, 0)}});
    const std::vector<std::int16_t> row = c().turn.restore.DiscardImages[1];
    ASSERT_EQ(row.size(), 2u);
    FeedSeat(cmd::kClaim, kSeatOfView[0], {claim::kPung, 0x33, 0x33, 0x33});
    EXPECT_EQ(P(0).Slots[3].Image, row.back()) << "the meld's third tile is the row's newest";
    EXPECT_EQ(PictureOf(row.back()), PictureIndex(0x33, 0));
    EXPECT_EQ(c().turn.restore.DiscardImages[1].size(), 1u);
}

// Live play that reaches a client between the restore's header and its fourth seat (the
// server's table goes on while it restores ours) belongs to a table not yet laid: the discards
// and claims are let go, the table is then built from the restore as it stands, and later play
// acts on it. For an observer and for a reconnecting player alike.
TEST_F(Restore, DiscardsAndClaimsBeforeTheFourthSeatAreLetGo) {
    const std::vector<SeatFrame> seats{
        SeatFrame{
            0,
            59,
            0,
            0,
            {},
            Tiles{0x11, 0x12, 0x13, 0x14, 0x16, 0x17, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27}},
        SeatFrame{1, 59, 0, 3, {}, Tiles(13, 0)}, SeatFrame{2, 59, 0, 2, {}, Tiles(13, 0)},
        SeatFrame{3, 59, 0, 0, {}, Tiles(14, 0)}};
    for (const bool observer : {true, false}) {
        c().table.ObserverMode = observer ? kSet : kClear;
        Header();
        Seat(seats[0]);
        FeedSeat(cmd::kDiscard, kSeatOfView[3], {0, 0, 0, 0x4000 | 0x35});
        FeedSeat(cmd::kClaim, kSeatOfView[2], {claim::kPung, 0x35, 0x35, 0x35});
        Seat(seats[1]);
        FeedSeat(cmd::kClaim, kSeatOfView[1], {claim::kExposedKong, 0x37, 0x37, 0x37});
        FeedSeat(cmd::kDiscard, kSeatOfView[1], {0, 0, 0, 0x4000 | 0x19});
        Seat(seats[2]);
        Seat(seats[3]);
        EXPECT_FALSE(c().turn.restore.awaitingSeats);
        EXPECT_EQ(LyingBacks(), 136 - 59 + 5) << "observer " << observer;
        EXPECT_EQ(P(2).HandStart, 4) << "a claim before the restore melded nothing";
        EXPECT_EQ(P(3).HandCount, 14);
        // Play after the restore acts on the laid table.
        FeedSeat(cmd::kDiscard, kSeatOfView[3], {0, 0, 0, 0x4000 | 0x35});
        EXPECT_EQ(P(3).HandCount, 13) << "observer " << observer;
    }
}

TEST_F(Restore, MoreThanFourteenHandTilesIsAFaultOfTheFrame) {
    Header();
    Seat(SeatFrame{1, 54, 0, 0, {}, Tiles(15, 0)});
    EXPECT_TRUE(c().terminated);
}

}  // namespace
}  // namespace tarvex
