/*
 * Plays the animations that open a hand, paced by WaitSeconds and PauseSeconds between steps. The
 * seat draw turns up one of four face-down tiles and sets the compass. The wall grows from each
 * side's first stack, then the lobby is told and the last hand's hidden-kong and next-wall records
 * are cleared. The dice are thrown twice, and random choices go through RandomBelow.
 */
#include "hand/start_animations.hpp"

#include <string>

#include "core/client.hpp"
#include "core/lobby_link.hpp"
#include "core/pacing.hpp"
#include "hand/offer.hpp"
#include "net/main_loop.hpp"
#include "ui/layers.hpp"
#include "ui/picture_tables.hpp"
#include "ui/scene_names.hpp"
#include "ui/sound/sound_session.hpp"
#include "ui/tile_images.hpp"
#include "ui/tile_stacking.hpp"

namespace tarvex {
namespace {

constexpr int kTumblingFirst = 6;  // dice strip entries 6..15 tumble, 1..6 are the faces
constexpr int kTumblingCount = 10;
constexpr std::array<double, 2> kDieLeft{400, 560};
constexpr double kDieTop = 344;
constexpr TileSize kDieSize{45, 55};

int RandomBelow(Client& client, int n) {
    // Without a random source, or when the source returns a value outside 0..n-1, this gives 0, so
    // the result can be used as an index directly.
    if (client.ports.random == nullptr) return 0;
    const int value = client.ports.random->Below(n);
    return value >= 0 && value < n ? value : 0;
}

ElementFamily& DieImages(Client& client) {
    // The two dice the throws show; the strip SZ_Image only lends them its pictures.
    return client.scene.table.AddFamily(names::kSaiImage, 2, layers::kRaised + 900);
}

int StripPicture(Client& client, int entry) {
    return client.scene.table.At(names::kSZImage, static_cast<std::size_t>(entry)).picture;
}

void Throw(Client& client, std::int16_t first, std::int16_t second) {
    ElementFamily& dice = DieImages(client);
    // n is 20..24 and k runs 0..n, so each throw shows 21 to 25 random tumbling frames, 0.002 s
    // apart.
    const int n = 20 + RandomBelow(client, 5);
    for (int k = 0; k <= n; ++k) {
        for (Element& die : dice.items)
            die.picture =
                StripPicture(client, kTumblingFirst + RandomBelow(client, kTumblingCount));
        WaitSeconds(client, 0.002);
    }
    const std::array<std::int16_t, 2> faces{first, second};
    for (std::size_t d = 0; d < 2; ++d) {
        // Only faces one to six have pictures; anything else keeps its last tumble.
        if (faces[d] >= 1 && faces[d] <= 6) dice.items[d].picture = StripPicture(client, faces[d]);
    }
    PauseSeconds(client, 0.6);
}

}  // namespace

void RunTableFullAnimation(Client& client, int localSeatNumber) {
    PlayEffect(client, effect::kDraw);
    const LayoutState& l = client.layout;
    const TileSize step = l.TileStep[0];
    for (int i = 0; i < 4; ++i) {
        // Four tiles are centred side by side: a table 800 wide with a step 40 wide puts the lefts
        // at 320, 360, 400 and 440.
        PlaceTile(client, i,
                  Point{l.tableWidth / 2 - 2.0 * step.w + i * step.w, l.tableHeight / 2 - step.h},
                  step);
        SetTilePicture(client, i, UprightBack(0));
        BringTileToFront(client, i);
    }
    PauseSeconds(client, 0.5);
    // The tile turned up is the local seat's wind: 北 for seat 0 .. 東 for seat 3.
    SetTilePicture(client, RandomBelow(client, 4),
                   PictureIndex(0x14, kLocalHandSet) - localSeatNumber);
    PauseSeconds(client, 0.5);
    for (int i = 0; i < 4; ++i) TileImage(client, i).visible = false;

    PlayerRecord& local = client.table.Players[0];
    if (local.Seat == 0) local.Seat = 1;
    Element& compass = client.scene.table.At(names::kZhiNan);
    AssignPicture(
        client, compass,
        client.pictures.CompassPictures.at(static_cast<std::size_t>(localSeatNumber & 3)));
    compass.visible = true;
}

void BuildWallAnimation(Client& client) {
    PlayEffect(client, effect::kShuffle);
    // The first stack of each side, face down; the others copy it one stack at a time.
    constexpr std::array<std::array<int, 2>, 4> kFirstStack{
        {{1, 0}, {35, 34}, {69, 68}, {102, 103}}};
    for (int side = 0; side < 4; ++side) {
        for (int image : kFirstStack[static_cast<std::size_t>(side)])
            SetTilePicture(client, image, LyingBack(side));
    }
    // With i from 1 to 16, each first-stack image is copied to image + 2i. The first side's 1 and
    // 0 go to 3 and 2, up to 33 and 32, so each side ends with 17 stacks and all four sides grow
    // together.
    for (int i = 1; i <= 16; ++i) {
        for (const std::array<int, 2>& first : kFirstStack) {
            for (int image : first) {
                const Element& source = TileImage(client, image);
                Element& target = TileImage(client, image + 2 * i);
                target.picture = source.picture;
                target.visible = true;
            }
        }
        WaitSeconds(client, 0.01);
    }
    PostToLobby(client, kWallBuiltMessage, 0, 0);

    // With these counts at 0, a click after the next win matches none of the last hand's hidden
    // kong or next-wall images.
    client.table.HiddenKongCount = 0;
    client.table.HiddenKongTiles.fill(HiddenKongTile{});
    client.turn.NextWallCount = 0;
    client.turn.NextWallTiles.fill(0);
    client.turn.NextWallImages.fill(0);
    ResetWinDialogState(client);
}

void ThrowDice(Client& client, std::array<std::int16_t, 4>& dice) {
    PlayEffect(client, effect::kDice);
    for (std::int16_t& die : dice) {
        if (die == 0) die = 1;
    }
    ElementFamily& images = DieImages(client);
    const TileSize size = ScaledTileSize(client.layout, kDieSize);
    for (std::size_t d = 0; d < 2; ++d) {
        Element& die = images.items[d];
        // Base positions are scaled by the layout: the second die's left of 560 at a horizontal
        // scale of 1.5 is 840.
        die.left = kDieLeft[d] * client.layout.HorizontalScale;
        die.top = kDieTop * client.layout.VerticalScale;
        die.width = size.w;
        die.height = size.h;
        die.visible = true;
    }
    // Values 0 and 1 are the first throw, 2 and 3 the second.
    Throw(client, dice[0], dice[1]);
    Throw(client, dice[2], dice[3]);
    for (Element& die : images.items) die.visible = false;
}

void ShowCompassAndDealer(Client& client) {
    SceneWindow& t = client.scene.table;
    t.At(names::kZhiNan).visible = true;
    t.At(names::kHost).visible = true;
    Element& label = t.At(names::kZhuang);
    for (const PlayerRecord& r : client.table.Players) {
        // With several dealers the last one's wind is written; with none, the label keeps its old
        // text but is still shown.
        if (r.IsDealer) label.text = SeatWindName(r.Seat);
    }
    label.visible = true;
    // Sits just below the button layer, so the buttons stay above it.
    label.z = layers::kButtons - 1;
}

void StartDiscardBlink(Client& client) {
    ArmSlot(client, TickSlotId::Blink);
}

}  // namespace tarvex
