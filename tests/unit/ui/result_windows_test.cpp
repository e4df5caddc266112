#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/events.hpp"
#include "fakes.hpp"
#include "hand/hand_records.hpp"
#include "ui/input_event.hpp"
#include "ui/picture_tables.hpp"
#include "ui/result_windows.hpp"
#include "ui/scene.hpp"

namespace tarvex {
namespace {

using Lines = std::vector<std::string>;

InputEvent On(const std::string& window, InputKind kind, const std::string& element, int index,
              double y) {
    InputEvent e;
    e.button = kLeftButton;
    e.window = window;
    e.kind = kind;
    e.element = element;
    e.index = index;
    e.y = y;
    return e;
}

// The y of row r of a list that shows its first line at the top.
double RowY(const Element& list, int row) {
    return list.top + (row + 0.5) * kListRowHeight;
}

class ResultWindowsTest : public ::testing::Test {
  protected:
    ResultWindowsTest() {
        dir = std::filesystem::temp_directory_path() /
              ("tarvex-windows-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        h.files.programDirectory = dir.string();
        for (int hand = 1; hand <= 3; ++hand) {
            HandNumberList(c).lines.push_back("           " + std::to_string(hand));
            for (int k = 0; k < 4; ++k)
                HistoryList(c, k).lines.push_back("      " + std::to_string(hand * 10 + k) +
                                                  "金币");
        }
    }
    ~ResultWindowsTest() override { std::filesystem::remove_all(dir); }

    testing::Harness h;
    Client& c = h.c();
    std::filesystem::path dir;
};

TEST_F(ResultWindowsTest, BothWindowsCarryTheirCaptionsAndNames) {
    const SceneWindow& score = ResultWindow(c.scene);
    const SceneWindow& hero = HistoryWindow(c.scene);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(score.At("ID", k).text, "玩家" + std::to_string(k));
        EXPECT_EQ(hero.At("ID", k).text, "玩家" + std::to_string(k));
    }
    EXPECT_EQ(hero.At("Label1").text, "点击查看明细");
    EXPECT_EQ(hero.At("Label2").text, "输赢总分：");
    EXPECT_EQ(score.FindFamily("State")->items.size(), 8u);
    EXPECT_FALSE(score.visible);
    EXPECT_FALSE(hero.visible);
}

TEST_F(ResultWindowsTest, SelectingARowSelectsItInEveryHistoryList) {
    OnInput(c, On("Hero", InputKind::Click, "Grade", 2, RowY(HistoryList(c, 2), 1)));
    EXPECT_EQ(HandNumberList(c).selectedRow, 1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(HistoryList(c, k).selectedRow, 1) << k;
    OnInput(c, On("Hero", InputKind::MouseDown, "Num", 0, RowY(HandNumberList(c), 2)));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(HistoryList(c, k).selectedRow, 2) << k;
    // Below the last row nothing new is selected.
    OnInput(c, On("Hero", InputKind::Click, "Grade", 0, RowY(HistoryList(c, 0), 7)));
    EXPECT_EQ(HistoryList(c, 3).selectedRow, 2);
}

TEST_F(ResultWindowsTest, DoubleClickLoadsTheRowsHandIntoTheResultWindow) {
    ResultList(c, 0).lines = {"hand two"};
    ASSERT_TRUE(WriteHandRecord(c, 2));
    ResultList(c, 0).lines = {"now"};
    OnInput(c, On("Hero", InputKind::DoubleClick, "Grade", 3, RowY(HistoryList(c, 3), 1)));
    EXPECT_EQ(ResultList(c, 0).lines, Lines{"hand two"});
    EXPECT_TRUE(ResultWindow(c.scene).visible);
    EXPECT_TRUE(ResultWindow(c.scene).raiseRequested) << "in front of the history window";
    // The row of a drawn hand has no section: the lists stay as they are.
    OnInput(c, On("Hero", InputKind::DoubleClick, "Num", 0, RowY(HandNumberList(c), 0)));
    EXPECT_EQ(ResultList(c, 0).lines, Lines{"hand two"});
}

// A hand brought back from the history names its own winner in red, not the winner of the hand
// last played; a hand nobody gained in names none.
TEST_F(ResultWindowsTest, AHandBroughtBackMarksItsOwnWinner) {
    // Hand 2 went to seat 1, hand 3 (the last played, marked) to seat 3; hand 1 was drawn.
    HistoryList(c, 1).lines[1] = "      480金币";
    HistoryList(c, 3).lines[1] = "     -480金币";
    HistoryList(c, 3).lines[2] = "  9000000000金币";
    for (int k = 0; k < 4; ++k) HistoryList(c, k).lines[0] = "        0金币";
    for (int hand = 1; hand <= 3; ++hand) ASSERT_TRUE(WriteHandRecord(c, hand));
    MarkWinner(c, 3);
    const SceneWindow& score = ResultWindow(c.scene);
    const auto colours = [&] {
        std::vector<std::uint32_t> out;
        for (std::size_t k = 0; k < 4; ++k) out.push_back(score.At("ID", k).colour);
        return out;
    };
    const std::uint32_t win = kWinnerLabelColour;
    const std::uint32_t lose = kLoserLabelColour;
    OnInput(c, On("Hero", InputKind::DoubleClick, "Grade", 0, RowY(HistoryList(c, 0), 1)));
    EXPECT_EQ(colours(), (std::vector<std::uint32_t>{lose, win, lose, lose})) << "hand 2";
    OnInput(c, On("Hero", InputKind::DoubleClick, "Num", 0, RowY(HandNumberList(c), 2)));
    EXPECT_EQ(colours(), (std::vector<std::uint32_t>{lose, lose, lose, win})) << "hand 3";
    OnInput(c, On("Hero", InputKind::DoubleClick, "Grade", 2, RowY(HistoryList(c, 2), 0)));
    EXPECT_EQ(colours(), (std::vector<std::uint32_t>{lose, lose, lose, lose})) << "drawn hand 1";
}

TEST_F(ResultWindowsTest, DoubleClickFollowsTheRowsOwnHandNumber) {
    // The hand counter started again mid-match: the third row shows hand 1.
    HandNumberList(c).lines[2] = "           1";
    ResultList(c, 1).lines = {"hand one"};
    ASSERT_TRUE(WriteHandRecord(c, 1));
    ResultList(c, 1).lines = {"hand three"};
    ASSERT_TRUE(WriteHandRecord(c, 3));
    OnInput(c, On("Hero", InputKind::DoubleClick, "Grade", 0, RowY(HistoryList(c, 0), 2)));
    EXPECT_EQ(ResultList(c, 1).lines, Lines{"hand one"});
}

TEST_F(ResultWindowsTest, PressingBackgroundNamesAvatarsOrListsDragsTheWindow) {
    for (const char* window : {"Score", "Hero"}) {
        SceneWindow& w =
            std::string(window) == "Score" ? ResultWindow(c.scene) : HistoryWindow(c.scene);
        for (const char* element : {"", "ID", "Tou"}) {
            w.moveRequested = false;
            OnInput(c, On(window, InputKind::MouseDown, element, 1, 60));
            EXPECT_TRUE(w.moveRequested) << window << " " << element;
        }
        w.moveRequested = false;
        OnInput(c, On(window, InputKind::MouseDown, "Image1", 0, 5));
        OnInput(c, On(window, InputKind::Click, "", 0, 5));
        EXPECT_FALSE(w.moveRequested) << "the close button and plain clicks do not drag";
    }
    OnInput(c, On("Hero", InputKind::MouseDown, "Grade", 1, RowY(HistoryList(c, 1), 0)));
    EXPECT_TRUE(HistoryWindow(c.scene).moveRequested);
    EXPECT_EQ(HandNumberList(c).selectedRow, 0) << "a press on a list selects and drags";
}

TEST_F(ResultWindowsTest, SeatsAreShownAndLeavingTheTableClearsBothWindows) {
    BuildPictureTables(c);
    ShowSeatInRecordWindows(c, 2, 12, "Cat");
    for (SceneWindow* w : {&ResultWindow(c.scene), &HistoryWindow(c.scene)}) {
        EXPECT_EQ(w->At("ID", 2).text, "Cat");
        EXPECT_EQ(w->At("Tou", 2).picture, c.pictures.AvatarPictures[12]);
    }
    ShowResultWindow(c);
    ShowHistoryWindow(c);
    ResultList(c, 6).lines = {"最终分：0金币"};
    HistoryTotal(c, 1).text = "5金币";
    c.results.CapKind = {1, 2, 4, 8};
    ClearRecordWindows(c);
    for (SceneWindow* w : {&ResultWindow(c.scene), &HistoryWindow(c.scene)}) {
        EXPECT_FALSE(w->visible);
        EXPECT_EQ(w->At("ID", 2).text, "");
        EXPECT_EQ(w->At("Tou", 2).picture, 0);
    }
    EXPECT_TRUE(ResultList(c, 6).lines.empty());
    EXPECT_TRUE(HandNumberList(c).lines.empty());
    EXPECT_TRUE(HistoryList(c, 0).lines.empty());
    EXPECT_EQ(HistoryTotal(c, 1).text, "");
    EXPECT_EQ(c.results.CapKind, (std::array<std::int16_t, 4>{0, 0, 0, 0}));
    ShowResultWindow(c);
    ShowHistoryWindow(c);
    HideRecordWindows(c);
    EXPECT_FALSE(ResultWindow(c.scene).visible);
    EXPECT_FALSE(HistoryWindow(c.scene).visible);
}

TEST_F(ResultWindowsTest, ResultListsMoveTogether) {
    for (int i = 0; i < 8; ++i) ResultList(c, i).lines = {"a", "b", "c", "d"};
    OnInput(c, On("Score", InputKind::Click, "State", 2, RowY(ResultList(c, 2), 3)));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ResultList(c, i).selectedRow, 3) << i;
    for (int i = 4; i < 8; ++i) EXPECT_EQ(ResultList(c, i).selectedRow, -1) << i;
    OnInput(c, On("Score", InputKind::Click, "State", 5, RowY(ResultList(c, 5), 0)));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ResultList(c, i).selectedRow, 0) << "lower lists follow " << i;
    EXPECT_EQ(ResultList(c, 6).selectedRow, -1);
}

TEST_F(ResultWindowsTest, CloseButtonsHideAndShowingHistoryScrollsToTheLastRow) {
    ShowHistoryWindow(c);
    const SceneWindow& hero = HistoryWindow(c.scene);
    EXPECT_TRUE(hero.visible);
    EXPECT_DOUBLE_EQ(hero.left, (c.scene.table.width - hero.width) / 2 + c.scene.table.left);
    // Three rows fit in the list: nothing to scroll.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(HistoryList(c, k).topRow, 0);
    EXPECT_EQ(HandNumberList(c).topRow, 0);
    OnInput(c, On("Hero", InputKind::MouseDown, "Image1", 0, 5));
    EXPECT_TRUE(hero.visible) << "the close button acts on the click";
    OnInput(c, On("Hero", InputKind::Click, "Image1", 0, 5));
    EXPECT_FALSE(hero.visible);
    ResultWindow(c.scene).visible = true;
    OnInput(c, On("Score", InputKind::Click, "Image1", 0, 5));
    EXPECT_FALSE(ResultWindow(c.scene).visible);
    ClearHistory(c);
    EXPECT_TRUE(HandNumberList(c).lines.empty());
    EXPECT_TRUE(HistoryList(c, 1).lines.empty());
}

TEST_F(ResultWindowsTest, ShowingALongHistoryScrollsAsFarAsTheListGoes) {
    for (int hand = 4; hand <= 40; ++hand) {
        HandNumberList(c).lines.push_back(std::to_string(hand));
        for (int k = 0; k < 4; ++k) HistoryList(c, k).lines.push_back("0");
    }
    ShowHistoryWindow(c);
    // 40 rows in a list that shows 16: the last row ends the last full page.
    const int visible = VisibleListRows(HistoryList(c, 0));
    ASSERT_EQ(visible, 16);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(HistoryList(c, k).topRow, 40 - visible) << k;
    EXPECT_EQ(HandNumberList(c).topRow, 40 - visible) << "the numbers stay beside their rows";
    // A press on the first row shown selects that hand's row, whatever the scroll.
    OnInput(c, On("Hero", InputKind::MouseDown, "Grade", 3, RowY(HistoryList(c, 3), 0)));
    EXPECT_EQ(HandNumberList(c).selectedRow, 40 - visible);
}

TEST_F(ResultWindowsTest, ScrollingAListKeepsItsNeighboursInStep) {
    for (int hand = 4; hand <= 30; ++hand) {
        HandNumberList(c).lines.push_back(std::to_string(hand));
        for (int k = 0; k < 4; ++k) HistoryList(c, k).lines.push_back("0");
    }
    InputEvent scrolled = On("Hero", InputKind::ListScrolled, "Grade", 2, 0);
    scrolled.row = 9;
    OnInput(c, scrolled);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(HistoryList(c, k).topRow, 9) << k;
    EXPECT_EQ(HandNumberList(c).topRow, 9);
    scrolled.element = "Num";
    scrolled.index = 0;
    scrolled.row = 99;  // past the end: as far as the list goes
    OnInput(c, scrolled);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(HistoryList(c, k).topRow, 30 - 16) << k;

    // The result window: the lists below follow, and the four detail lists follow each other.
    for (int i = 0; i < 8; ++i) ResultList(c, i).lines = Lines(30, "x");
    InputEvent detail = On("Score", InputKind::ListScrolled, "State", 1, 0);
    detail.row = 7;
    OnInput(c, detail);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ResultList(c, i).topRow, 7) << i;
    for (int i = 4; i < 8; ++i) EXPECT_EQ(ResultList(c, i).topRow, 0) << i;
    InputEvent final = On("Score", InputKind::ListScrolled, "State", 6, 0);
    final.row = 20;
    OnInput(c, final);
    // The detail lists show 18 rows: they scroll as far as they go.
    const int detailLast = 30 - VisibleListRows(ResultList(c, 0));
    ASSERT_LT(detailLast, 20);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ResultList(c, i).topRow, detailLast) << i;
    EXPECT_EQ(ResultList(c, 4).topRow, 20);
    EXPECT_EQ(ResultList(c, 5).topRow, 20);
    EXPECT_EQ(ResultList(c, 7).topRow, 0) << "higher lists stay";
    EXPECT_EQ(ResultList(c, 6).topRow, 20);
}

}  // namespace
}  // namespace tarvex
