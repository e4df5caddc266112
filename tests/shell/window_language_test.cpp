// Qt's own texts speak the table's language: the standard buttons of a message box say 确定 and
// 取消, not OK and Cancel, whatever the locale the program was started in (C on a server).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/qt/qt_ports.hpp"

namespace tarvex::qt {
namespace {

TEST(WindowLanguage, StandardButtonsSayTheirNamesInChinese) {
    ASSERT_TRUE(SpeakTheWindowsLanguage()) << "qtbase_zh_CN.qm from qt6-translations-l10n";
    EXPECT_TRUE(SpeakTheWindowsLanguage()) << "installed once, asked again";
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes |
                           QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text().remove('&'), QString::fromUtf8("确定"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove('&'), QString::fromUtf8("取消"));
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QString::fromUtf8("是")));
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(QString::fromUtf8("否")));
}

}  // namespace
}  // namespace tarvex::qt
