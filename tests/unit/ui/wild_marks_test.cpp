// The wild tile's badge follows the local hand: every wild tile held there is marked, nothing
// else is, and a tile that leaves the hand or lies face down carries no mark.
#include <gtest/gtest.h>

#include "app/events.hpp"
#include "hand_fixture.hpp"
#include "ui/wild_marks.hpp"

namespace tarvex {
namespace {

using testing::kFirstImageOfView;

class WildMarks : public testing::HandFixture {
  protected:
    // Any event runs the marks, as every event of the running client does.
    void AnyEvent() { Input(InputKind::MouseMove, ""); }
    std::vector<int> Marked() {
        std::vector<int> images;
        const auto& all = c().scene.table.FindFamily("MJ_Image")->items;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].wildMark) images.push_back(static_cast<int>(i));
        return images;
    }
};

TEST_F(WildMarks, EveryWildTileOfTheLocalHandAndMeldsAndNothingElse) {
    LocalHand({0x45, 0x45, 0x11, 0x23, 0x46});
    HiddenHand(1, 13);
    const int first = kFirstImageOfView[0];
    AnyEvent();
    EXPECT_TRUE(Marked().empty()) << "no wild tile named yet";

    c().table.WildTile = 0x45;
    // A pung of 五萬 the seat melded: wild tiles in melds are marked too; the same tile lying in
    // another seat's discards is not.
    P(0).Slots[1] = Slot{slot_state::kPung, 0x45, 10};
    SetTilePicture(c(), 10, PictureIndex(0x45, 0));
    MiddleDiscard(2, 0x45);
    AnyEvent();
    EXPECT_EQ(Marked(), (std::vector<int>{10, first, first + 1}));

    // A tile code travels in a 16-bit word whose low byte counts.
    P(0).Slots[static_cast<std::size_t>(P(0).HandStart + 4)].Tile = 0x0F45;
    AnyEvent();
    EXPECT_EQ(Marked(), (std::vector<int>{10, first, first + 1, first + 4}));

    // A wild tile thrown leaves the hand, and its mark with it.
    P(0).Slots[static_cast<std::size_t>(P(0).HandStart)] = Slot{};
    AnyEvent();
    EXPECT_EQ(Marked(), (std::vector<int>{10, first + 1, first + 4}));
}

TEST_F(WildMarks, AFaceDownTileCarriesNoMark) {
    // An observer's view of the watched hand at a replacement draw: the record knows the tile,
    // the picture shows its back.
    LocalHand({0x45, 0x45});
    c().table.WildTile = 0x45;
    SetTilePicture(c(), kFirstImageOfView[0] + 1, UprightBack(0));
    MarkWildTiles(c());
    EXPECT_EQ(Marked(), (std::vector<int>{kFirstImageOfView[0]}));
}

}  // namespace
}  // namespace tarvex
