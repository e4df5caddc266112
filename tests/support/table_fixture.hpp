#pragma once
// A client seated at a table (local seat bit 1) with the wall laid out, fed server frames one at
// a time through the parser and the dispatcher, as the tick does.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "fakes.hpp"
#include "hand/clear_table.hpp"
#include "net/dispatch.hpp"
#include "net/frame_codec.hpp"
#include "ui/picture_tables.hpp"

namespace tarvex::testing {

// Seat bits of views 0..3 when the local seat bit is 1.
inline constexpr std::array<std::uint8_t, 4> kSeatOfView{1, 8, 4, 2};

class TableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int v = 0; v < 4; ++v) c().table.Players[v].Seat = kSeatOfView[v];
        c().table.ReplySent = kSet;
        BuildPictureTables(c());
        GiveSeatsVoices(c());
        ClearTable(c());
        // Dice 1, 1, 1, 1 with the dealer at view 0.
        c().table.WallFront = 110;
        c().table.WallBack = 108;
    }

    Client& c() { return h.c(); }
    PlayerRecord& P(int view) { return c().table.Players[static_cast<std::size_t>(view)]; }
    Element& Image(int image) {
        return c().scene.table.At("MJ_Image", static_cast<std::size_t>(image));
    }
    int PictureOf(int image) { return Image(image).picture - kTilePictureResourceBase; }

    // One frame from a server seat bit, handled now.
    void FeedSeat(int command, std::uint8_t seatBit, std::array<std::int16_t, 4> values = {},
                  const std::string& text = {}) {
        Frame f = ServerFrame(command, seatBit, values);
        std::copy(text.begin(), text.end(), f.begin() + kPayloadOffset);
        h.Arrive(f);
        ParseFrame(c());
        Dispatch(c(), c().frames.Header);
        EXPECT_FALSE(c().terminated) << "command " << command << " took the fatal path";
    }

    // One frame from the server, handled now.
    void Feed(int command, int view, std::array<std::int16_t, 4> values = {},
              std::initializer_list<std::uint8_t> payload = {}) {
        Frame f = ServerFrame(command, kSeatOfView[static_cast<std::size_t>(view)], values);
        std::copy(payload.begin(), payload.end(), f.begin() + kPayloadOffset);
        h.Arrive(f);
        ParseFrame(c());
        Dispatch(c(), c().frames.Header);
        EXPECT_FALSE(c().terminated) << "command " << command << " took the fatal path";
    }

    // The tiles of a view's hand, slot order.
    std::vector<int> HandTiles(int view) {
        std::vector<int> tiles;
        const PlayerRecord& r = P(view);
        for (int i = r.HandStart; i < r.HandStart + r.HandCount; ++i)
            tiles.push_back(r.Slots[i].Tile);
        return tiles;
    }

    // Deals 13 tiles to every seat (14 to the dealer at view 0), as the server does: three
    // rounds of four, then one each, then the dealer's 14th.
    void DealAll(const std::array<std::int16_t, 14>& local) {
        P(0).IsDealer = kSet;
        for (int round = 0; round < 3; ++round) {
            for (int view : {0, 3, 2, 1}) {
                std::array<std::int16_t, 4> v{};
                if (view == 0) std::copy_n(local.begin() + 4 * round, 4, v.begin());
                Feed(1, view, v);
            }
        }
        for (int view : {0, 3, 2, 1})
            Feed(5, view, {0, 0, 0, view == 0 ? local[12] : std::int16_t{0}});
        Feed(5, 0, {0, 0, 0, local[13]});
    }

    Harness h;
};

}  // namespace tarvex::testing
