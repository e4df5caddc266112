/*
 * Builds and places the chat's windows and keeps the chat history list. BuildChatWindows creates
 * the history window (caption, close label, list Text1) and the phrase window (caption, close
 * label, List1 shown, List2 hidden) only when absent, so ChatHistory can call it on every access
 * and always find Text1. Place, AddCaption and AddList lay elements out from the window's own
 * size, while PlacePhraseButtons and PlaceAtChatWindow scale from the client's layout.
 * AppendHistoryLine keeps the list at most kHistoryLimit lines long and scrolled to its end.
 */
#include "chat/chat_windows.hpp"

#include <array>
#include <utility>

#include "core/client.hpp"
#include "ui/layers.hpp"
#include "ui/scene.hpp"
#include "ui/scene_names.hpp"
#include "ui/window_placement.hpp"

namespace tarvex {
namespace {

// The history keeps the latest lines only: a long session never grows it without bound.
constexpr std::size_t kHistoryLimit = 100;

constexpr double kMargin = 10;
constexpr double kCaptionHeight = 24;

// Adds a one-item family at layer z and sets its box; the reference returned is that only item.
Element& Place(SceneWindow& w, std::string_view family, int z, double left, double top,
               double width, double height) {
    Element& e = w.AddFamily(family, 1, z).items.at(0);
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = height;
    e.visible = true;
    return e;
}

void AddCaption(SceneWindow& w, std::string text) {
    // The close label sits at width - 46 and is 36 wide, so its right edge lies kMargin inside the
    // window: in the 380-wide history window it spans 334 to 370.
    Element& caption = Place(w, names::kLcaption, 1, kMargin, 4, w.width - 50, 18);
    caption.text = std::move(text);
    caption.colour = 0x5A3A10;
    // Layer 3 puts the close label above the caption (1) and the lists (2).
    Element& close = Place(w, names::kLabel1, 3, w.width - 46, 4, 36, 18);
    close.text = "关闭";
    close.colour = 0x802010;
    close.tooltip = "关闭窗口";
}

// The list fills the window below the caption with kMargin on the sides and bottom: a 380 by 230
// window gives left 10, top 30, width 360, height 230 - 24 - 6 - 10 = 190.
Element& AddList(SceneWindow& w, std::string_view family) {
    Element& list = Place(w, family, 2, kMargin, kCaptionHeight + 6, w.width - 2 * kMargin,
                          w.height - kCaptionHeight - 6 - kMargin);
    list.isList = true;
    list.fontSize = 10;
    list.colour = 0x202020;
    return list;
}

}  // namespace

void BuildChatWindows(Client& client) {
    if (client.scene.FindFloating(names::kTalk) == nullptr) {
        SceneWindow& talk = client.scene.Floating(names::kTalk);
        talk.title = "聊天记录";
        talk.width = 380;
        talk.height = 230;
        talk.onTop = true;
        AddCaption(talk, "聊天记录  (Alt+C 关闭)");
        AddList(talk, names::kText1);
    }
    if (client.scene.FindFloating(names::kHuifu) == nullptr) {
        SceneWindow& phrases = client.scene.Floating(names::kHuifu);
        phrases.title = "快捷短语";
        phrases.width = 260;
        phrases.height = 230;
        phrases.onTop = true;
        AddCaption(phrases, "双击发送短语");
        AddList(phrases, names::kList1);
        // Both lists get the same box, so only one is shown at a time.
        AddList(phrases, names::kList2).visible = false;
    }
}

void PlacePhraseButtons(Client& client) {
    SceneWindow& table = client.scene.table;
    const LayoutState& l = client.layout;
    // Between the chat history button and the button bar, one above the other.
    const std::array<std::string_view, 2> buttons{names::kImgword1, names::kImgword2};
    const std::array<std::string_view, 2> captions{"短语", "客套"};
    const std::array<std::string_view, 2> tips{"常用短语", "客套短语"};
    // Positions are given for the base layout and scaled: the second button sits 16 below the
    // first (15 high plus a gap of 1); with HorizontalScale 1.5 both start at x 931.5.
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        Element& e = table.AddFamily(buttons[k], 1, layers::kButtons).items.at(0);
        e.left = 621 * l.HorizontalScale;
        e.top = (697 + 16 * static_cast<double>(k)) * l.VerticalScale;
        e.width = 26 * l.HorizontalScale;
        e.height = 15 * l.VerticalScale;
        e.text = std::string(captions[k]);
        e.tooltip = std::string(tips[k]);
        e.fontSize = l.ReducedLayout ? 6 : 7;
        e.colour = 0xFFE7A0;
        e.visible = true;
    }
}

Element& ChatInput(Client& client) {
    return client.scene.table.At(names::kChat);
}

// Building first means the list exists even when StartChat has not run; later calls find the
// windows and leave them unchanged.
Element& ChatHistory(Client& client) {
    BuildChatWindows(client);
    return client.scene.Floating(names::kTalk).At(names::kText1);
}

void PlaceAtChatWindow(const Client& client, SceneWindow& window) {
    const SceneWindow& table = client.scene.table;
    const LayoutState& l = client.layout;
    // Below vertical scale 1 the offsets are fractions of the table window's size; otherwise of
    // the layout's table area. PlaceClearOfHand then gets the last word on the position.
    if (l.VerticalScale < 1) {
        window.top = table.top + l.tableTop + 0.6 * table.height;
        window.left = table.left + l.tableLeft + 0.27 * table.width;
    } else {
        window.top = table.top + l.tableTop + 0.66 * l.tableHeight;
        window.left = table.left + l.tableLeft + 0.3 * l.tableWidth;
    }
    PlaceClearOfHand(client, window);
}

void AppendHistoryLine(Client& client, std::string line) {
    Element& history = ChatHistory(client);
    history.lines.push_back(std::move(line));
    // With the limit of 100, a 101st line erases the oldest one; rows shift, so a stored selection
    // would point at the wrong line and is cleared.
    if (history.lines.size() > kHistoryLimit) {
        const auto excess = static_cast<std::ptrdiff_t>(history.lines.size() - kHistoryLimit);
        history.lines.erase(history.lines.begin(), history.lines.begin() + excess);
        history.selectedRow = -1;
    }
    // Scrolling to the last index keeps the newest line in view after each append.
    ScrollListTo(history, static_cast<int>(history.lines.size()) - 1);
}

}  // namespace tarvex
