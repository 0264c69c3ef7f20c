// window_test_main.cpp - main of the window tests: an offscreen QApplication on one 1600x1000
// screen (a common desktop, so windows open as they would there), the Qt window-thread
// dispatcher installed, then every GoogleTest case.
#include <QApplication>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/qt/qt_platform.h"

namespace {

// The offscreen platform reads its screens from a file named on the command line.
std::filesystem::path write_screen_file()
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("lumexa_test_screen_" + std::to_string(::getpid()) + ".json");
    std::ofstream(path) << R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true,
 "screens": [{"name": "Desktop", "x": 0, "y": 0, "width": 1600, "height": 1000,
              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::filesystem::path screen_file = write_screen_file();
    std::string platform = "offscreen:configfile=" + screen_file.string();
    std::string platform_option = "-platform";
    std::vector<char*> args(argv, argv + argc);
    args.push_back(platform_option.data());
    args.push_back(platform.data());
    int app_argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    QApplication app(app_argc, args.data());
    std::filesystem::remove(screen_file);   // read while the application started

    QtWindowThread window_thread;
    install_window_thread(&window_thread);
    testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    install_window_thread(nullptr);
    return result;
}
