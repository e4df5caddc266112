/*
 * Builds the floating player card on first use and fills it with one seat's profile when it is
 * shown. ShowPlayerCard places the card by view over the table and passes it to PlaceClearOfHand.
 * It then writes nine values into the kInf family in the same order as the captions. The input
 * handler shows or hides the card as the pointer moves and never consumes the event.
 */
#include "ui/player_card.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/client.hpp"
#include "ui/scene_names.hpp"
#include "ui/window_placement.hpp"

namespace tarvex {
namespace {

constexpr double kCardWidth = 200;
constexpr double kCardHeight = 240;
constexpr std::array<const char*, 9> kCaptions{"玩家昵称", "性    别", "所 在 地",
                                               "积    分", "信 用 度", "登录次数",
                                               "掉线次数", "胜场次数", "败场次数"};

// Whole amounts print without a fraction; others with as many digits as they need.
std::string Decimal(double value) {
    char text[40];
    // A whole value below 1e15 in size prints as an integer, so 1200.0 gives "1200". NaN,
    // infinities, fractions and larger values use %.15g.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    } else {
        std::snprintf(text, sizeof text, "%.15g", value);
    }
    return text;
}

SceneWindow& Card(Client& client) {
    SceneWindow& card = client.scene.Floating(names::kInformation);
    // The kInf family serves as the built marker: once it has been added, later calls return the
    // card unchanged.
    if (card.FindFamily(names::kInf) != nullptr) return card;
    // Built on first use, as the design draws it: captions on the left, values beside them.
    card.width = kCardWidth;
    card.height = kCardHeight;
    // The background takes z -1, below the values at z 1.
    Element& back = card.AddFamily(names::kBack, 1, -1).items[0];
    back.designPicture = "player_card";
    back.width = kCardWidth;
    back.height = kCardHeight;
    back.visible = true;
    ElementFamily& captions = card.AddFamily(names::kCaption, kCaptions.size());
    ElementFamily& values = card.AddFamily(names::kInf, kCaptions.size(), 1);
    for (std::size_t i = 0; i < kCaptions.size(); ++i) {
        Element& caption = captions.items[i];
        caption.text = kCaptions[i];
        caption.left = 14;
        // Rows step 24 pixels down from 14. The ninth caption sits at 206, and its 20-pixel box
        // ends at 226, inside the 240-pixel card.
        caption.top = 14 + 24.0 * static_cast<double>(i);
        caption.width = 70;
        caption.height = 20;
        caption.fontSize = 10;
        caption.colour = 0x303030;
        caption.visible = true;
        Element& value = values.items[i];
        value.left = 88;
        value.top = caption.top;
        value.width = kCardWidth - 88 - 6;
        value.height = 20;
        value.fontSize = 12;
        value.colour = 0x000080;
        value.visible = true;
    }
    return card;
}

}  // namespace

void ShowPlayerCard(Client& client, int view, bool overVideo) {
    if (view < 0 || view > 3) return;
    SceneWindow& card = Card(client);
    // A card that is already visible keeps its place and its values while the pointer moves over
    // the same picture.
    if (card.visible) return;
    const auto v = static_cast<std::size_t>(view);
    if (client.table.Players[v].Name.empty()) return;

    const LayoutState& l = client.layout;
    const SceneWindow& window = client.scene.table;
    if (view > 0) {
        // Views 1 to 3 are placed at thirds from the table's left edge. In a 1024-wide table, view
        // 3 gets lround(2048) / 3 = 682 pixels.
        const long long share = std::lround((view - 1) * l.tableWidth) / 3;
        card.left = l.tableLeft + window.left + static_cast<double>(share);
        card.top = l.tableTop + window.top + (overVideo ? 0.14 : 0.11) * l.tableHeight;
    } else {
        card.left = l.tableLeft + window.left;
        // View 0 stands at the table's left edge, lower in the full layout (0.42) than in the
        // reduced one (0.3).
        card.top = l.tableTop + window.top + (l.ReducedLayout ? 0.3 : 0.42) * l.tableHeight;
    }
    PlaceClearOfHand(client, card);

    const SeatProfile& p = client.profiles.at(v);
    const std::array<std::string, 9> values{
        p.Nickname,
        p.Sex != 0 ? "男" : "女",
        p.Location,
        Decimal(p.Points),
        Decimal(p.Credit),
        std::to_string(p.Logins),
        std::to_string(p.Disconnects),
        std::to_string(p.Wins),
        std::to_string(p.Losses),
    };
    for (std::size_t i = 0; i < values.size(); ++i) card.At(names::kInf, i).text = values[i];
    card.visible = true;
}

void HidePlayerCard(Client& client) {
    client.scene.HideFloating(names::kInformation);
}

bool HandlePlayerCardInput(Client& client, const InputEvent& event) {
    if (event.window != names::kTable) return false;
    if (event.kind == InputKind::MouseMove) {
        if (event.element == names::kTou)
            ShowPlayerCard(client, event.index, false);
        else if (event.element == names::kVshow && event.index > 0)
            ShowPlayerCard(client, event.index, true);
        else
            HidePlayerCard(client);
    } else if (event.kind == InputKind::KeyDown || event.kind == InputKind::MouseLeave) {
        HidePlayerCard(client);
    }
    return false;
}

}  // namespace tarvex
