#include "ui/result_windows.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>
#include <string_view>

#include "core/client.hpp"
#include "hand/hand_records.hpp"
#include "ui/input_event.hpp"
#include "ui/picture_tables.hpp"
#include "ui/scene.hpp"
#include "ui/scene_names.hpp"
#include "ui/window_placement.hpp"

namespace tarvex {
namespace {

constexpr int kResultListCount = 8;

// Geometry of both windows, in their own client pixels. A result column holds the rule of
// twenty "=" (141 pixels in the list's font) beside the list's scroll bar.
constexpr double kColumnWidth = 166;
constexpr double kColumnGap = 6;
constexpr double kMargin = 10;

Element& Place(ElementFamily& family, std::size_t index, double left, double top, double width,
               double height) {
    Element& e = SetRect(family.items.at(index), left, top, width, height);
    e.visible = true;
    return e;
}

void AddNamesAndAvatars(SceneWindow& w, double firstLeft, double columnStep, double width) {
    // Adding a family may move the others: look them up once all exist.
    w.AddFamily(names::kTou, 4, 1);
    w.AddFamily(names::kID, 4, 1);
    ElementFamily& avatars = *w.FindFamily(names::kTou);
    ElementFamily& names = *w.FindFamily(names::kID);
    for (std::size_t k = 0; k < 4; ++k) {
        const double left = firstLeft + static_cast<double>(k) * columnStep;
        Place(avatars, k, left + (width - 42) / 2, 6, 42, 44);
        Element& name = Place(names, k, left, 52, width, 18);
        name.text = "玩家" + std::to_string(k);
    }
}

void AddCloseButton(SceneWindow& w) {
    Element& close = Place(w.AddFamily(names::kImage1, 1, 3), 0, w.width - 22, 4, 16, 14);
    close.text = "×";
}

void BuildResultWindow(SceneWindow& w) {
    w.width = kMargin * 2 + 4 * kColumnWidth + 3 * kColumnGap;
    w.height = 404;
    AddNamesAndAvatars(w, kMargin, kColumnWidth + kColumnGap, kColumnWidth);
    ElementFamily& lists = w.AddFamily(names::kState, kResultListCount, 2);
    for (std::size_t i = 0; i < 4; ++i) {
        const double left = kMargin + static_cast<double>(i) * (kColumnWidth + kColumnGap);
        Place(lists, i, left, 74, kColumnWidth, 288).isList = true;
        Place(lists, i + 4, left, 368, kColumnWidth, 24).isList = true;
    }
    AddCloseButton(w);
}

void BuildHistoryWindow(SceneWindow& w) {
    constexpr double kNumberWidth = 96;
    constexpr double kGradeWidth = 118;
    const double firstGrade = kMargin + kNumberWidth + kColumnGap;
    w.width = firstGrade + 4 * kGradeWidth + 3 * kColumnGap + kMargin;
    w.height = 380;
    AddNamesAndAvatars(w, firstGrade, kGradeWidth + kColumnGap, kGradeWidth);
    Element& hint = Place(w.AddFamily(names::kLabel1, 1, 1), 0, kMargin, 52, kNumberWidth, 18);
    hint.text = "点击查看明细";
    Place(w.AddFamily(names::kNum, 1, 2), 0, kMargin, 74, kNumberWidth, 256).isList = true;
    w.AddFamily(names::kGrade, 4, 2);
    w.AddFamily(names::kSumScore, 4, 2);
    ElementFamily& grades = *w.FindFamily(names::kGrade);
    ElementFamily& totals = *w.FindFamily(names::kSumScore);
    for (std::size_t k = 0; k < 4; ++k) {
        const double left = firstGrade + static_cast<double>(k) * (kGradeWidth + kColumnGap);
        Place(grades, k, left, 74, kGradeWidth, 256).isList = true;
        Place(totals, k, left, 340, kGradeWidth, 20);
    }
    Element& caption = Place(w.AddFamily(names::kLabel2, 1, 1), 0, kMargin, 340, kNumberWidth, 20);
    caption.text = "输赢总分：";
    AddCloseButton(w);
}

SceneWindow& Window(Scene& scene, std::string_view name, void (*build)(SceneWindow&)) {
    const bool fresh = scene.FindFloating(name) == nullptr;
    SceneWindow& w = scene.Floating(name);
    if (fresh) build(w);
    return w;
}

void CentreOverTable(const Client& client, SceneWindow& w) {
    const SceneWindow& table = client.scene.table;
    w.left = table.left + (table.width - w.width) / 2;
    w.top = table.top + (table.height - w.height) / 2;
}

// The local hand row begins this far down the table area.
constexpr double kHandRowShare = 0.72;

// Where the result window stands after a hand: across the middle of the table area and above
// the local hand, so the hand and the button bar with Start stay in sight; on the screen.
void PlaceOverTableTop(const Client& client, SceneWindow& w) {
    const SceneWindow& table = client.scene.table;
    const LayoutState& l = client.layout;
    const double left = table.left + l.tableLeft + (l.tableWidth - w.width) / 2;
    const double top =
        table.top + l.tableTop + std::max(0.0, (kHandRowShare * l.tableHeight - w.height) / 2);
    w.left = std::clamp(left, 0.0, std::max(0.0, l.screenWidth - w.width));
    w.top = std::clamp(top, 0.0, std::max(0.0, l.screenHeight - w.height));
    PlaceClearOfHand(client, w);
}

// The list row under the pointer, or -1 below the last line.
int RowAt(const Element& list, double y) {
    if (y < list.top) return -1;
    const int row = list.topRow + static_cast<int>((y - list.top) / kListRowHeight);
    return row < static_cast<int>(list.lines.size()) ? row : -1;
}

void Select(Element& list, int row) {
    list.selectedRow = row < static_cast<int>(list.lines.size()) ? row : -1;
}

// The number a list's row begins with, after its padding; what follows it (the currency) is
// left to `rest`. Nothing when the row is not there or does not begin with a number.
std::optional<long long> RowNumber(const Element& list, int row, std::string_view* rest = nullptr) {
    if (row < 0 || row >= static_cast<int>(list.lines.size())) return std::nullopt;
    std::string_view text = list.lines[static_cast<std::size_t>(row)];
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    long long n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc()) return std::nullopt;
    if (rest != nullptr) *rest = std::string_view(end, text.data() + text.size() - end);
    return n;
}

// The history row's own hand number: the row shows it, so a double-click loads that hand even
// when the rows and the hand numbers have drifted apart (a counter reset mid-match).
int HandNumberOfRow(Client& client, int row) {
    std::string_view rest;
    const auto n = RowNumber(HandNumberList(client), row, &rest);
    if (n && rest.empty() && *n > 0 && *n <= INT_MAX) return static_cast<int>(*n);
    return row + 1;
}

// The seat that won the hand of a history row: the one whose amount in that row is the largest
// gain; -1 for a hand nobody gained in (a drawn hand). The row is what the record file keeps of
// the hand besides its lists, so the hand brought back names its own winner.
int WinnerOfRow(Client& client, int row) {
    int winner = -1;
    long long best = 0;
    for (int k = 0; k < 4; ++k) {
        const auto amount = RowNumber(HistoryList(client, k), row);
        if (amount && *amount > best) {
            best = *amount;
            winner = k;
        }
    }
    return winner;
}

// A left press on the background, a name, an avatar or a list drags the whole window.
void DragFrom(SceneWindow& w, const InputEvent& event) {
    if (event.kind != InputKind::MouseDown || event.button != kLeftButton) return;
    if (event.element.empty() || event.element == names::kID || event.element == names::kTou ||
        event.element == names::kState || event.element == names::kNum ||
        event.element == names::kGrade) {
        w.moveRequested = true;
    }
}

bool HandleHistoryInput(Client& client, const InputEvent& event) {
    SceneWindow& w = HistoryWindow(client.scene);
    const bool press = event.kind == InputKind::Click || event.kind == InputKind::MouseDown;
    if (event.element == names::kImage1) {
        if (event.kind == InputKind::Click) w.visible = false;
        return true;
    }
    DragFrom(w, event);
    const bool onNumbers = event.element == names::kNum;
    const bool onGrade = event.element == names::kGrade && event.index >= 0 && event.index < 4;
    if (!onNumbers && !onGrade) return true;
    Element& hit = onNumbers ? HandNumberList(client) : HistoryList(client, event.index);
    if (event.kind == InputKind::ListScrolled) {
        // The hand numbers and the seats' rows scroll as one, so each row stays beside its hand.
        ScrollListTo(HandNumberList(client), hit.topRow);
        for (int k = 0; k < 4; ++k) ScrollListTo(HistoryList(client, k), hit.topRow);
        return true;
    }
    const int row = RowAt(hit, event.y);
    if (event.kind == InputKind::DoubleClick) {
        if (row < 0) return true;
        LoadHandRecord(client, HandNumberOfRow(client, row));
        MarkWinner(client, WinnerOfRow(client, row));
        // In front of the history window, which is kept on top once the button bar showed it.
        ShowResultWindow(client);
        ResultWindow(client.scene).onTop = w.onTop;
        return true;
    }
    if (press) {
        if (row >= 0) Select(hit, row);
        const int selected = hit.selectedRow;
        Select(HandNumberList(client), selected);
        for (int k = 0; k < 4; ++k) Select(HistoryList(client, k), selected);
    }
    return true;
}

bool HandleScoreInput(Client& client, const InputEvent& event) {
    SceneWindow& w = ResultWindow(client.scene);
    const bool press = event.kind == InputKind::Click || event.kind == InputKind::MouseDown;
    if (event.element == names::kImage1) {
        if (event.kind == InputKind::Click) w.visible = false;
        return true;
    }
    DragFrom(w, event);
    const bool scrolled = event.kind == InputKind::ListScrolled;
    if (event.element != names::kState || event.index < 0 || event.index >= kResultListCount ||
        (!press && !scrolled)) {
        return true;
    }
    Element& hit = ResultList(client, event.index);
    if (press) {
        const int row = RowAt(hit, event.y);
        if (row >= 0) Select(hit, row);
    }
    // The detail lists move together: lower lists follow, and the four detail lists follow each
    // other.
    for (int j = 0; j < kResultListCount; ++j) {
        if (j == event.index) continue;
        if (j < event.index || (event.index < 4 && j < 4)) {
            Element& other = ResultList(client, j);
            other.selectedRow = hit.selectedRow;
            ScrollListTo(other, hit.topRow);
        }
    }
    return true;
}

}  // namespace

SceneWindow& ResultWindow(Scene& scene) {
    return Window(scene, names::kScore, BuildResultWindow);
}
SceneWindow& HistoryWindow(Scene& scene) {
    return Window(scene, names::kHero, BuildHistoryWindow);
}

Element& ResultList(Client& client, int list) {
    return ResultWindow(client.scene).At(names::kState, static_cast<std::size_t>(list));
}
Element& HandNumberList(Client& client) {
    return HistoryWindow(client.scene).At(names::kNum);
}
Element& HistoryList(Client& client, int view) {
    return HistoryWindow(client.scene).At(names::kGrade, static_cast<std::size_t>(view));
}
Element& HistoryTotal(Client& client, int view) {
    return HistoryWindow(client.scene).At(names::kSumScore, static_cast<std::size_t>(view));
}

void ClearHistory(Client& client) {
    for (Element* list : {&HandNumberList(client), &HistoryList(client, 0), &HistoryList(client, 1),
                          &HistoryList(client, 2), &HistoryList(client, 3)}) {
        list->lines.clear();
        list->selectedRow = -1;
        list->topRow = 0;
    }
    for (int k = 0; k < 4; ++k) HistoryTotal(client, k).text.clear();
}

void MarkWinner(Client& client, int winner) {
    SceneWindow& score = ResultWindow(client.scene);
    for (int k = 0; k < 4; ++k) {
        score.At(names::kID, static_cast<std::size_t>(k)).colour =
            k == winner ? kWinnerLabelColour : kLoserLabelColour;
    }
}

void ShowResultWhenTableShows(Client& client) {
    if (client.scene.table.minimized || client.input.BossMode) {
        client.results.resultOwed = true;
        return;
    }
    client.results.resultOwed = false;
    ShowResultWindow(client);
}

void ShowResultWindow(Client& client) {
    SceneWindow& w = ResultWindow(client.scene);
    PlaceOverTableTop(client, w);
    w.visible = true;
    w.minimized = false;
    w.raiseRequested = true;
}

void ShowSeatInRecordWindows(Client& client, int view, int avatar, const std::string& nickname) {
    const auto k = static_cast<std::size_t>(view);
    const auto a = static_cast<std::size_t>(avatar);
    for (SceneWindow* w : {&ResultWindow(client.scene), &HistoryWindow(client.scene)}) {
        if (a < client.pictures.AvatarPictures.size()) {
            AssignPicture(client, w->At(names::kTou, k), client.pictures.AvatarPictures[a]);
        }
        w->At(names::kID, k).text = nickname;
    }
}

void ClearRecordWindows(Client& client) {
    for (SceneWindow* w : {&ResultWindow(client.scene), &HistoryWindow(client.scene)}) {
        for (std::size_t k = 0; k < 4; ++k) {
            w->At(names::kTou, k).picture = 0;
            w->At(names::kID, k).text.clear();
        }
        w->visible = false;
    }
    for (int i = 0; i < kResultListCount; ++i) {
        Element& list = ResultList(client, i);
        list.lines.clear();
        list.selectedRow = -1;
        list.topRow = 0;
    }
    ClearHistory(client);
    client.results.CapKind.fill(0);
}

void ShowHistoryWindow(Client& client) {
    SceneWindow& w = HistoryWindow(client.scene);
    CentreOverTable(client, w);
    w.visible = true;
    w.minimized = false;
    w.raiseRequested = true;
    // The hand numbers scroll with the seat lists so that their rows stay side by side. The
    // last row goes as far up as the list scrolls: the newest hands fill the last page.
    for (Element* list : {&HandNumberList(client), &HistoryList(client, 0), &HistoryList(client, 1),
                          &HistoryList(client, 2), &HistoryList(client, 3)}) {
        if (!list->lines.empty()) ScrollListTo(*list, static_cast<int>(list->lines.size()) - 1);
    }
}

bool HandleResultWindowsInput(Client& client, const InputEvent& event) {
    if (event.window == names::kScore) return HandleScoreInput(client, event);
    if (event.window == names::kHero) return HandleHistoryInput(client, event);
    return false;
}

void HideRecordWindows(Client& client) {
    for (std::string_view name : {names::kScore, names::kHero}) {
        client.scene.HideFloating(name);
    }
}

}  // namespace tarvex
