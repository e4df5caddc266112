#pragma once
// A table in the middle of a hand, set up directly in the records: the local seat is seat bit
// 1, so seat bits 8, 4 and 2 are views 1, 2 and 3. Every view holds its own block of tile
// images laid out in its hand row.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "core/client.hpp"
#include "fakes.hpp"
#include "net/dispatch.hpp"
#include "net/frame_codec.hpp"
#include "ui/picture_tables.hpp"
#include "ui/table_geometry.hpp"
#include "ui/tile_images.hpp"

namespace tarvex::testing {

inline constexpr std::array<std::uint8_t, 4> kSeatOfView{1, 8, 4, 2};
// First tile image of each view's hand; 18 per view leaves images 0..59 for the wall.
inline constexpr std::array<int, 4> kFirstImageOfView{60, 78, 96, 114};
inline constexpr int kMiddleDiscardImage = 20;

class HandFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        h.socket.connected = true;
        Client& c = h.c();
        c.net.LoggedIn = true;
        for (int v = 0; v < kViewCount; ++v)
            c.table.Players[static_cast<std::size_t>(v)].Seat =
                kSeatOfView[static_cast<std::size_t>(v)];
        BuildPictureTables(c);
        GiveSeatsVoices(c);
        ResetTileSteps(c);
        ResetRowOrigins(c);
        for (int v = 0; v < kViewCount; ++v)
            SetTileStep(c, v, kHandTileSize[static_cast<std::size_t>(v)]);
        c.buttons.StartLocked = kSet;
    }

    Client& c() { return h.c(); }
    PlayerRecord& P(int view) { return c().table.Players.at(static_cast<std::size_t>(view)); }
    Element& Img(int image) {
        return c().scene.table.At("MJ_Image", static_cast<std::size_t>(image));
    }
    Element& El(const char* family, int index = 0) {
        return c().scene.table.At(family, static_cast<std::size_t>(index));
    }

    // The local hand in slot order, one image each, laid out as large upright tiles.
    void LocalHand(std::initializer_list<TileCode> tiles) {
        PlayerRecord& r = P(0);
        int k = 0;
        for (TileCode tile : tiles) {
            const int slot = r.HandStart + k;
            const auto image = static_cast<std::int16_t>(kFirstImageOfView[0] + k);
            r.Slots.at(static_cast<std::size_t>(slot)) = Slot{1, tile, image};
            const Point p = HandPosition(c(), 0, slot);
            Element& e = Img(image);
            e.left = p.left;
            e.top = p.top;
            e.width = c().layout.TileStep[0].w;
            e.height = c().layout.TileStep[0].h;
            SetTilePicture(c(), image, PictureIndex(tile, kLocalHandSet));
            ++k;
        }
        r.HandCount = static_cast<std::int16_t>(k);
    }

    // A hidden hand of `count` tiles for another view.
    void HiddenHand(int view, int count) {
        PlayerRecord& r = P(view);
        for (int k = 0; k < count; ++k) {
            const int slot = r.HandStart + k;
            const auto image =
                static_cast<std::int16_t>(kFirstImageOfView[static_cast<std::size_t>(view)] + k);
            r.Slots.at(static_cast<std::size_t>(slot)) = Slot{1, 0, image};
            const Point p = HandPosition(c(), view, slot);
            Img(image).left = p.left;
            Img(image).top = p.top;
            SetTilePicture(c(), image, UprightBack(view));
        }
        r.HandCount = static_cast<std::int16_t>(count);
    }

    // A discard lying in the middle of the table.
    void MiddleDiscard(int view, TileCode tile) {
        c().table.LastDiscardTile = tile;
        c().table.LastDiscardImage = kMiddleDiscardImage;
        c().table.LastDiscarderView = static_cast<std::uint8_t>(view);
        SetTilePicture(c(), kMiddleDiscardImage, PictureIndex(tile, view));
    }

    // Runs a server frame through the dispatcher, as the tick does.
    void Server(int command, int view, std::array<std::int16_t, 4> values) {
        FrameHeader header;
        header.command = static_cast<std::int16_t>(command);
        header.seat = kSeatOfView[static_cast<std::size_t>(view)];
        header.value = values;
        Dispatch(c(), header);
    }

    // Frames queued for the server since the last call, decoded as the server reads them.
    std::vector<FrameHeader> Sent() {
        std::vector<FrameHeader> out;
        while (OutgoingFramePending(c())) {
            const Frame f = TakeOutgoingFrame(c());
            FrameHeader hd;
            hd.command = static_cast<std::int16_t>((f[2] << 8) | f[3]);
            hd.seat = f[6];
            for (std::size_t k = 0; k < 4; ++k)
                hd.value[k] = static_cast<std::int16_t>((f[8 + 2 * k] << 8) | f[9 + 2 * k]);
            out.push_back(hd);
        }
        return out;
    }

    std::vector<TileCode> HandTiles(int view) {
        std::vector<TileCode> tiles;
        const PlayerRecord& r = P(view);
        for (int s = r.HandStart; s < r.HandStart + r.HandCount; ++s)
            tiles.push_back(r.Slots.at(static_cast<std::size_t>(s)).Tile);
        return tiles;
    }

    void Input(InputKind kind, const char* element, int index = 0, int button = kLeftButton) {
        InputEvent e;
        e.kind = kind;
        e.element = element;
        e.index = index;
        e.button = button;
        OnInput(c(), e);
    }

    Harness h;
};

}  // namespace tarvex::testing
