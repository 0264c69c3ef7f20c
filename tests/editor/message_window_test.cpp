/*
 * Checks how set_status, log_message and show_message reach the message window and the main
 * window's status panel. Status and log text reach the memo only while a window exists and is
 * visible. The first message places the window once, beside the main window, and the shared
 * message_window_placed flag records that placement. Reports made on a worker thread appear only
 * after the window thread processes events.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <thread>

#include "editor/dialogs/message_window.h"
#include "platform/qt/qt_platform.h"
#include "editor_fixture.h"
#include "platform/report.h"
#include "support/fake_clock.h"

namespace {

// Reads the memo through the global MessageBoxCustom rather than through a test's local window
// object.
QString memo_text() { return MessageBoxCustom->memo->toPlainText(); }

struct MessageWindowTest : EditorTestWithData {
    WindowsWithRecordedBoxes windows{reporter};
    std::unique_ptr<MainWindow> main_window;

    MessageWindowTest()
    {
        // Cleared before the main window starts, so the first show_message in each test counts as
        // the first placement.
        message_window_placed = false;
        main_window = start_main_window();
    }
    ~MessageWindowTest() override { message_window_placed = false; }
};

} // namespace

TEST_F(MessageWindowTest, BeforeItExistsOnlyTheStatusLineIsWritten)
{
    set_status("x");
    // No MessageWindow exists yet, so this message is dropped: the status stays "x" and no
    // placement happens.
    show_message("Tytuł", "dropped", false);
    EXPECT_EQ(main_window->status_panel->text(), "x");
    EXPECT_FALSE(message_window_placed);

    MessageWindow window;
    EXPECT_EQ(window.windowTitle(), "Informacja");
    show_message("Tytuł", "first", false);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(message_window_placed);   // placed by the first message that found it
    EXPECT_EQ(window.windowTitle(), "Tytuł");
    EXPECT_EQ(memo_text(), "\nfirst");          // the area holds one empty line at creation
}

TEST_F(MessageWindowTest, HiddenWindowTakesNoStatusOrLogAndOkEmptiesIt)
{
    MessageWindow window;
    show_message("A", "one", true);
    // Sets a position that the checks after Ok and a later message expect to be kept.
    window.move(40, 30);   // the user moves it
    set_status("status while visible");
    log_message("log while visible");
    // Three lines are expected: "one", the status text and the log line. Only the ending of the
    // log line is checked, not its prefix.
    const QStringList visible_lines = memo_text().split('\n');
    ASSERT_EQ(visible_lines.size(), 3);
    EXPECT_EQ(visible_lines[1], "status while visible");
    EXPECT_TRUE(visible_lines[2].endsWith(" log while visible"));
    // The caption is now the text-table string, not the "A" passed to show_message.
    EXPECT_EQ(window.windowTitle(), qstr(text("IDS_381")));

    window.okbutton->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(memo_text(), "");
    set_status("status while hidden");
    log_message("log while hidden");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(memo_text(), "");
    EXPECT_EQ(main_window->status_panel->text(), "status while hidden");

    // Ok emptied the memo, so appending gives just "again" with no leading newline.
    show_message("", "again", false);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.pos(), QPoint(40, 30));   // never moved again
    EXPECT_EQ(memo_text(), "again");
}

TEST_F(MessageWindowTest, CaptionAndClearing)
{
    MessageWindow window;
    show_message("Pierwszy", "a", false);
    // An empty caption leaves the previous caption in place.
    show_message("", "b", false);
    EXPECT_EQ(window.windowTitle(), "Pierwszy");
    // Passing true clears the memo first, so only this line remains.
    show_message("Drugi", "only line", true);
    EXPECT_EQ(window.windowTitle(), "Drugi");
    EXPECT_EQ(memo_text(), "only line");
    window.okbutton->click();
    EXPECT_EQ(window.windowTitle(), "Drugi");   // Ok keeps the caption
}

TEST_F(MessageWindowTest, CreationCaptionFollowsTheLanguageUntilAMessageGivesOne)
{
    MessageWindow window;
    // Until a message supplies a caption, a language switch retitles both the window and its Ok
    // button.
    main_window->choose_english();
    EXPECT_EQ(window.windowTitle(), "Information");
    EXPECT_EQ(window.okbutton->text(), "Ok");
    show_message("Błąd", "line", false);
    main_window->choose_polish();
    EXPECT_EQ(window.windowTitle(), "Błąd");   // the message's caption stands
}

TEST_F(MessageWindowTest, EmptyStatusAppendsAnEmptyLineToAVisibleWindow)
{
    MessageWindow window;
    show_message("A", "line", true);
    main_window->status_clear_timer->start();
    // A manual tick stops the timer and empties the status panel. The empty status still reaches
    // the visible memo as an empty line, giving "line\n".
    main_window->status_clear_tick();
    EXPECT_FALSE(main_window->status_clear_timer->isActive());
    EXPECT_EQ(main_window->status_panel->text(), "");
    EXPECT_EQ(memo_text(), "line\n");
}

// Beside the main window, on its screen, never over its menus: not on top of other windows.
TEST_F(MessageWindowTest, FirstPlacementIsBesideTheMainWindow)
{
    main_window->show();
    MessageWindow window;
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    show_message("A", "first", false);
    const QRect area = main_window->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(window.frameGeometry()));
    // Spans from the main window's top-left corner to the bottom of its toolbar, across the full
    // width.
    const QRect menus(main_window->mapToGlobal(QPoint(0, 0)),
                      main_window->main_toolbar->mapToGlobal(QPoint(main_window->width(), main_window->main_toolbar->height())));
    EXPECT_FALSE(window.frameGeometry().intersects(menus));
    EXPECT_NE(window.pos(), area.topLeft());
}

TEST(MessageWindowPlace, RightOfTheMainWindowElseLeftElseOverItsEdge)
{
    const QRect screen(0, 0, 1600, 1000);
    const QSize window(470, 220);
    struct Case { const char* name; QRect main; QPoint place; };
    // With an 8-pixel gap, 50+1024+8 = 1082 and 1082+470 = 1552 fits within 1600, so the window
    // goes to the right. At x=560 the right side overflows, and the left gives 560-478 = 82. At
    // x=288 neither side fits, so the window sits at the screen's right edge, 8 pixels above the
    // main window's bottom minus its height. A top of 908 would overflow, so y is clamped to
    // 1000-220.
    const Case cases[] = {
        {"room on the right", QRect(50, 100, 1024, 760), QPoint(50 + 1024 + 8, 108)},
        {"room on the left only", QRect(560, 100, 1024, 760), QPoint(560 - 8 - 470, 108)},
        {"room on neither side: over its lower right corner", QRect(288, 120, 1024, 760),
         QPoint(1600 - 470, 120 + 760 - 8 - 220)},
        {"main window low on the screen: kept inside", QRect(0, 900, 800, 300), QPoint(808, 1000 - 220)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(place_beside(c.main, window, screen), c.place);
    }
}

TEST_F(MessageWindowTest, WorkerThreadReportsArriveOnTheWindowThread)
{
    MessageWindow window;
    show_message("A", "start", true);
    std::thread worker([] {
        set_status("from worker");
        log_message("logged by worker");
        show_message("", "shown by worker", false);
    });
    worker.join();
    // The worker's calls are posted, so they run in order only when processEvents runs on this
    // thread.
    EXPECT_EQ(memo_text(), "start");   // posted, not yet run
    QCoreApplication::processEvents();
    EXPECT_EQ(main_window->status_panel->text(), "from worker");
    const QStringList lines = memo_text().split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], "from worker");
    EXPECT_TRUE(lines[2].endsWith(" logged by worker"));
    EXPECT_EQ(lines[3], "shown by worker");
}

TEST_F(MessageWindowTest, WaitRunsPostedWorkOnce)
{
    // A zero-length wait therefore spans the wrap. Its result must still be at least 1, and the
    // posted status must be applied.
    FakeClock clock(0xFFFFFFFFu, 1);   // one tick before the wrap, one millisecond per read
    std::thread worker([] { set_status("posted"); });
    worker.join();
    EXPECT_GE(wait_with_messages(0), 1u);
    EXPECT_EQ(main_window->status_panel->text(), "posted");
}
