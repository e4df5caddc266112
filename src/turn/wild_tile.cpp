/*
 * Handles the frame that names the wild tile and its indicator, and draws both: a plaque showing
 * the wild tile, and the indicator taken from the wall front and lying face up above the back-end
 * tile. ShowWildPlaque and ShowIndicator read only the table state, so the restore calls them as
 * well after laying a table.
 */
#include "turn/wild_tile.hpp"

#include <array>

#include "core/client.hpp"
#include "ui/scene_names.hpp"
#include "ui/table_geometry.hpp"
#include "ui/tile_images.hpp"
#include "ui/tile_stacking.hpp"
#include "ui/wall_counter.hpp"

namespace tarvex {
namespace {

// How far above the back-end tile the indicator lies, by wall side (design pixels).
constexpr std::array<double, 4> kIndicatorLift{22, 20, 16, 20};

}  // namespace

void HandleWildTile(Client& client, const FrameHeader& header) {
    TableState& t = client.table;
    // Three low bytes of the header: value[3] the indicator, value[2] the wild tile, value[1]
    // which plaque picture to use.
    t.IndicatorTile = header.value[3] & 0xFF;
    t.WildTile = header.value[2] & 0xFF;
    t.WildLabelAlt = static_cast<Flag16>(header.value[1] & 0xFF);

    ShowWildPlaque(client);

    // The indicator is the next tile of the wall front.
    t.IndicatorImage = t.WallFront;
    // Taking the indicator moves the front on by one, so the wall counter is updated after it.
    t.WallFront = static_cast<std::int16_t>((t.WallFront + 1) % kTileImageCount);
    ShowIndicator(client);
    UpdateWallCounter(client);
    // The local hand is sorted again only once WildTile is set; an observer's hand is left as it
    // is.
    if (!t.ObserverMode) SortHand(client, 0, t.Players[0].HandCount);
}

void ShowWildPlaque(Client& client) {
    const TableState& t = client.table;
    Element& plaque = client.scene.table.At(names::kWildPlaque);
    plaque.designPicture = t.WildLabelAlt ? kWildPlaqueAltPicture : kWildPlaquePicture;
    plaque.visible = true;
    Element& wild = client.scene.table.At(names::kWildTileImage);
    wild.picture = kTilePictureResourceBase + PictureIndex(t.WildTile & 0xFF, kLocalHandSet);
    wild.visible = true;
}

void ShowIndicator(Client& client) {
    const TableState& t = client.table;
    // An image of -1, which a restore that ran out of images stores, draws no indicator.
    if (t.IndicatorImage < 0 || t.IndicatorImage >= kTileImageCount) return;
    // The side comes from the back-end tile, not from the indicator's own image: with a lift of 22
    // and a VerticalScale of 0.5 the indicator sits 11 pixels above that tile, then is brought to
    // the front to lie over it.
    const int side = t.WallBack / kTilesPerSide;
    const Element& back = TileImage(client, t.WallBack);
    const TileSize size =
        ScaledTileSize(client.layout, kWallTileSize.at(static_cast<std::size_t>(side)));
    const Point at{back.left, back.top - kIndicatorLift.at(static_cast<std::size_t>(side)) *
                                             client.layout.VerticalScale};
    PlaceTile(client, t.IndicatorImage, at, size);
    SetTilePicture(client, t.IndicatorImage, PictureIndex(t.IndicatorTile, side));
    BringTileToFront(client, t.IndicatorImage);
}

}  // namespace tarvex
