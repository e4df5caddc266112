// The shell tests need an application for image plugins, fonts and widgets; the offscreen platform
// keeps them off any display.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // As in the program, no shared GL contexts are asked for: the web panel's browser works
    // without them, and asking would load the GL stack at start.
    QApplication app(argc, argv);  // the renderer tests build real widgets
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
