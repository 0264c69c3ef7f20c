// window_test_main.cpp - main of the window tests: an offscreen QApplication, the Qt window-thread
// dispatcher installed, then every GoogleTest case.
#include <QApplication>
#include <gmock/gmock.h>

#include "platform/qt/qt_platform.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QtWindowThread window_thread;
    install_window_thread(&window_thread);
    testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    install_window_thread(nullptr);
    return result;
}
