// Floating windows: their lists are real list widgets whose rows, selection and scrolling stay in
// step with the core, text fields are real text fields, and dragging moves the real window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fakes.hpp"
#include "hand/hand_records.hpp"
#include "platform/qt/qt_ports.hpp"
#include "platform/qt/render/floating_windows.hpp"
#include "ui/result_windows.hpp"
#include "ui/scene.hpp"

namespace tarvex {
namespace {

using Lines = std::vector<std::string>;

// Sends a synthetic mouse event straight to the widget; press and double-click add the left button
// to the held buttons, while a move carries no button of its own and a release keeps the held
// buttons passed in.
void Mouse(QWidget& w, QEvent::Type type, QPointF at, Qt::MouseButtons held = Qt::NoButton) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        held |= Qt::LeftButton;
    QMouseEvent event(type, at, w.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

// The middle of row r as the list widget shows it.
QPointF RowPoint(QListWidget& list, int row) {
    // The centre of the row's rectangle as currently scrolled, so the point lands on that row.
    return QRectF(list.visualItemRect(list.item(row))).center();
}

class FloatingWindowsTest : public ::testing::Test {
  protected:
    // The link's callback syncs the floating windows, so changes the core makes through the link
    // reach the widgets.
    FloatingWindowsTest() {
        link.Attach(&c, [this] { floating.Sync(); });
        // A folder per process and test name, so tests running at once never share hand records.
        dir = std::filesystem::temp_directory_path() /
              ("tarvex-floating-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        // Hand records written during the test go into this folder.
        h.files.programDirectory = dir.string();
    }
    ~FloatingWindowsTest() override {
        // Detaches the core before the members are destroyed, then deletes the folder.
        link.Attach(nullptr, {});
        std::filesystem::remove_all(dir);
    }

    // Adds one hand number row and one row to each of the four history lists per hand; hand 3,
    // list 2 gets "32".
    void FillHistory(int hands) {
        for (int hand = 1; hand <= hands; ++hand) {
            HandNumberList(c).lines.push_back("           " + std::to_string(hand));
            for (int k = 0; k < 4; ++k)
                HistoryList(c, k).lines.push_back("      " + std::to_string(hand * 10 + k));
        }
    }

    qt::FloatingWindow& Shown(const std::string& name) {
        // Syncs first, so a window the core has just shown exists before it is looked up.
        floating.Sync();
        qt::FloatingWindow* window = floating.Find(name);
        EXPECT_NE(window, nullptr);
        return *window;
    }

    testing::Harness h;
    Client& c = h.c();
    qt::CoreLink link;
    qt::FloatingWindows floating{c, link};
    std::filesystem::path dir;
};

TEST_F(FloatingWindowsTest, ListsAreRealWidgetsOverTheirElements) {
    const std::string markup = "<img src=x><b>bold</b>";
    ResultList(c, 0).lines = {"番数：", markup};
    ShowResultWindow(c);
    qt::FloatingWindow& score = Shown("Score");
    const Element& e = ResultList(c, 0);
    QListWidget* list = score.ListWidget("State", 0);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    // The widget sits exactly on its element's box in window coordinates.
    EXPECT_EQ(list->geometry(), QRect(int(e.left), int(e.top), int(e.width), int(e.height)));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text().toStdString(), markup);
    EXPECT_EQ(list->visualItemRect(list->item(1)).top(), int(kListRowHeight));
    EXPECT_EQ(list->visualItemRect(list->item(1)).height(), int(kListRowHeight));
    EXPECT_EQ(list->frameShape(), QFrame::NoFrame);

    // The markup is drawn as its characters: the ink spans about as wide as those characters,
    // where an image and one bold word would be far narrower.
    list->setCurrentRow(-1);
    // The selection is cleared so that no highlight counts as ink, and the background colour is
    // taken from the top-right pixel of the grabbed row.
    const QImage image = list->grab(list->visualItemRect(list->item(1))).toImage();
    int inkRight = -1;
    const QRgb background = image.pixel(image.width() - 1, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) inkRight = std::max(inkRight, x);
    const int wide = list->fontMetrics().horizontalAdvance(QString::fromStdString(markup));
    // The ink must reach past three quarters of the text's width, capped at the row's width: for
    // text 200 px wide in a row 160 px wide, past x = 120.
    EXPECT_GT(inkRight, std::min(wide, image.width()) * 3 / 4);

    // Emptied and grown by the core: the widget follows.
    ResultList(c, 0).lines = {"a", "b", "c"};
    // Changing the lines does not go through the link, so the test syncs by hand.
    floating.Sync();
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(2)->text(), "c");
}

TEST_F(FloatingWindowsTest, PressingARowSelectsItInEveryDetailListThroughTheCore) {
    // Eight result lists of four rows; row 3 is pressed in list 2.
    for (int i = 0; i < 8; ++i) ResultList(c, i).lines = {"a", "b", "c", "d"};
    ShowResultWindow(c);
    qt::FloatingWindow& score = Shown("Score");
    QListWidget& list = *score.ListWidget("State", 2);
    Mouse(*list.viewport(), QEvent::MouseButtonPress, RowPoint(list, 3));
    Mouse(*list.viewport(), QEvent::MouseButtonRelease, RowPoint(list, 3));
    // Lists 0 to 3 all take the selection through the core, while list 5 keeps none.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ResultList(c, i).selectedRow, 3) << i;
        QListWidget& shown = *score.ListWidget("State", i);
        EXPECT_EQ(shown.currentRow(), 3) << i;
        EXPECT_TRUE(shown.item(3)->isSelected()) << i;
    }
    EXPECT_EQ(ResultList(c, 5).selectedRow, -1);
    EXPECT_TRUE(score.ListWidget("State", 5)->selectedItems().isEmpty());
    // The press on a list also lets the player drag the window; a press and release without
    // motion stays a plain click.
    EXPECT_EQ(score.pos(), QPoint(int(ResultWindow(c.scene).left), int(ResultWindow(c.scene).top)));
}

TEST_F(FloatingWindowsTest, ScrollingOneHistoryListScrollsTheRowsBesideIt) {
    FillHistory(40);
    ShowHistoryWindow(c);
    qt::FloatingWindow& hero = Shown("Hero");
    QListWidget& grade = *hero.ListWidget("Grade", 1);
    QListWidget& numbers = *hero.ListWidget("Num", 0);
    // Shown at the last page, as the core scrolled them.
    EXPECT_EQ(grade.verticalScrollBar()->value(), 24);
    EXPECT_EQ(grade.verticalScrollBar()->maximum(), 24) << "the widget scrolls as far as the core";
    EXPECT_EQ(numbers.verticalScrollBar()->value(), 24);

    // The wheel scrolls the list under it; the core hears the new top row and the others follow.
    QWheelEvent wheel(QPointF(20, 20), grade.viewport()->mapToGlobal(QPointF(20, 20)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // One wheel notch upward scrolls the list under the pointer toward the top.
    QApplication::sendEvent(grade.viewport(), &wheel);
    const int top = grade.verticalScrollBar()->value();
    EXPECT_LT(top, 24);
    EXPECT_EQ(HistoryList(c, 1).topRow, top);
    EXPECT_EQ(HandNumberList(c).topRow, top);
    EXPECT_EQ(numbers.verticalScrollBar()->value(), top);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(hero.ListWidget("Grade", k)->verticalScrollBar()->value(), top) << k;

    // The scroll bar too; then a press on the row at the top selects that very hand's row.
    grade.verticalScrollBar()->setValue(7);
    EXPECT_EQ(HandNumberList(c).topRow, 7);
    EXPECT_EQ(numbers.verticalScrollBar()->value(), 7);
    // At top row 7, row 7 is the first row shown; pressing it selects hand 8's row everywhere.
    Mouse(*grade.viewport(), QEvent::MouseButtonPress, RowPoint(grade, 7));
    Mouse(*grade.viewport(), QEvent::MouseButtonRelease, RowPoint(grade, 7));
    EXPECT_EQ(HistoryList(c, 1).selectedRow, 7);
    EXPECT_EQ(HandNumberList(c).selectedRow, 7);
    EXPECT_EQ(numbers.currentRow(), 7);
    EXPECT_EQ(hero.ListWidget("Grade", 3)->currentRow(), 7);
}

TEST_F(FloatingWindowsTest, DoubleClickingAHistoryRowLoadsThatHand) {
    FillHistory(3);
    ResultList(c, 1).lines = {"hand two"};
    // Writes hand 2's record with "hand two", then changes the lines, so only loading from the
    // file can bring that text back.
    ASSERT_TRUE(WriteHandRecord(c, 2));
    ResultList(c, 1).lines = {"something else"};
    ShowHistoryWindow(c);
    qt::FloatingWindow& hero = Shown("Hero");
    QListWidget& grade = *hero.ListWidget("Grade", 2);
    // Row 1 of the history is hand 2; press, release, double-click, release is the order Qt
    // delivers a double-click in.
    const QPointF row = RowPoint(grade, 1);
    Mouse(*grade.viewport(), QEvent::MouseButtonPress, row);
    Mouse(*grade.viewport(), QEvent::MouseButtonRelease, row);
    Mouse(*grade.viewport(), QEvent::MouseButtonDblClick, row);
    Mouse(*grade.viewport(), QEvent::MouseButtonRelease, row);
    EXPECT_EQ(ResultList(c, 1).lines, Lines{"hand two"});
    EXPECT_TRUE(ResultWindow(c.scene).visible);
    qt::FloatingWindow* score = floating.Find("Score");
    ASSERT_NE(score, nullptr);
    EXPECT_TRUE(score->isVisible());
    EXPECT_EQ(score->ListWidget("State", 1)->item(0)->text(), "hand two");
}

TEST_F(FloatingWindowsTest, DraggingMovesTheRealWindowAndTheSceneKeepsThePlace) {
    ShowResultWindow(c);
    SceneWindow& scene = ResultWindow(c.scene);
    scene.left = 100;
    scene.top = 80;
    qt::FloatingWindow& score = Shown("Score");
    ASSERT_EQ(score.pos(), QPoint(100, 80));

    // A press on the bare background, then the pointer travels with the button held.
    const QPointF background(4, scene.height - 4);
    // Pressed on bare background, away from every element, so the press starts a drag.
    Mouse(score, QEvent::MouseButtonPress, background);
    const QPointF pressedAt = score.mapToGlobal(background);
    // Four moves of (10, 6) add up to (40, 24): 100 + 40 = 140 and 80 + 24 = 104.
    for (int step = 1; step <= 4; ++step) {
        const QPointF global = pressedAt + QPointF(10 * step, 6 * step);
        QMouseEvent move(QEvent::MouseMove, score.mapFromGlobal(global), global, Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&score, &move);
        // Lets any queued move or geometry change take effect before the next step.
        QCoreApplication::processEvents();
    }
    Mouse(score, QEvent::MouseButtonRelease, score.mapFromGlobal(pressedAt + QPointF(40, 24)));
    QCoreApplication::processEvents();
    EXPECT_EQ(score.pos(), QPoint(140, 104));
    EXPECT_DOUBLE_EQ(scene.left, 140);
    EXPECT_DOUBLE_EQ(scene.top, 104);
    // The scene took the dragged place, so syncing from it keeps the window where it is.
    floating.Sync();
    EXPECT_EQ(score.pos(), QPoint(140, 104)) << "the next sync leaves it where it was dragged";

    // The close button does not drag.
    const Element& close = scene.At("Image1");
    // A press on the close button followed by a move of (30, 30) leaves the window in place.
    Mouse(score, QEvent::MouseButtonPress, QPointF(close.left + 2, close.top + 2));
    const QPointF global =
        score.mapToGlobal(QPointF(close.left + 2, close.top + 2)) + QPointF(30, 30);
    QMouseEvent move(QEvent::MouseMove, score.mapFromGlobal(global), global, Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&score, &move);
    QCoreApplication::processEvents();
    EXPECT_EQ(score.pos(), QPoint(140, 104));
}

TEST_F(FloatingWindowsTest, TypedTextFieldsAreRealAndKeepMarkupAsText) {
    // A window built by hand with one editable text element.
    SceneWindow& w = c.scene.Floating("Probe");
    w.width = 200;
    w.height = 60;
    w.visible = true;
    Element& line = w.AddFamily("Text1", 1).items[0];
    line.left = 10;
    line.top = 10;
    line.width = 150;
    line.height = 24;
    line.visible = true;
    line.editable = true;
    line.text = "<i>hi</i>";
    qt::FloatingWindow& probe = Shown("Probe");
    QLineEdit* field = probe.TextField("Text1", 0);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->geometry(), QRect(10, 10, 150, 24));
    EXPECT_EQ(field->displayText(), "<i>hi</i>");
    field->setFocus();
    // Puts the cursor at the end, so the typed 'a' is appended after the markup.
    field->end(false);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(field, &key);
    // What is typed in the field goes back into the element's text as plain characters.
    EXPECT_EQ(w.At("Text1").text, "<i>hi</i>a");
    // Hiding the element and syncing hides the widget too.
    line.visible = false;
    floating.Sync();
    EXPECT_FALSE(field->isVisible());
}

}  // namespace
}  // namespace tarvex
