#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <thread>

#include "editor/custombox.h"
#include "platform/qt/qt_platform.h"
#include "editor_fixture.h"
#include "platform/report.h"
#include "support/fake_clock.h"

namespace {

QString memo_text() { return MessageBoxCustom->memo->toPlainText(); }

struct MessageWindow : EditorTestWithData {
    WindowsWithRecordedBoxes windows{reporter};
    std::unique_ptr<Tokno> main_window;

    MessageWindow()
    {
        message_window_placed = false;
        main_window = start_main_window();
    }
    ~MessageWindow() override { message_window_placed = false; }
};

} // namespace

TEST_F(MessageWindow, BeforeItExistsOnlyTheStatusLineIsWritten)
{
    QCursor::setPos(120, 80);
    set_status("x");
    show_message("Tytuł", "dropped", false);
    EXPECT_EQ(main_window->status_panel->text(), "x");
    EXPECT_FALSE(message_window_placed);

    TMessageBoxCustom window;
    QCursor::setPos(150, 90);
    show_message("Tytuł", "first", false);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.pos(), QPoint(150, 90));   // placed by the first message that found it
    EXPECT_EQ(window.windowTitle(), "Tytuł");
    EXPECT_EQ(memo_text(), "\nfirst");          // the area holds one empty line at creation
}

TEST_F(MessageWindow, HiddenWindowTakesNoStatusOrLogAndOkEmptiesIt)
{
    TMessageBoxCustom window;
    QCursor::setPos(100, 100);
    show_message("A", "one", true);
    window.move(40, 30);   // the user moves it
    set_status("status while visible");
    log_message("log while visible");
    const QStringList visible_lines = memo_text().split('\n');
    ASSERT_EQ(visible_lines.size(), 3);
    EXPECT_EQ(visible_lines[1], "status while visible");
    EXPECT_TRUE(visible_lines[2].endsWith(" log while visible"));
    EXPECT_EQ(window.windowTitle(), qstr(text("IDS_381")));

    window.okbutton->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(memo_text(), "");
    set_status("status while hidden");
    log_message("log while hidden");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(memo_text(), "");
    EXPECT_EQ(main_window->status_panel->text(), "status while hidden");

    QCursor::setPos(300, 300);
    show_message("", "again", false);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.pos(), QPoint(40, 30));   // never moved again
    EXPECT_EQ(memo_text(), "again");
}

TEST_F(MessageWindow, CaptionAndClearing)
{
    TMessageBoxCustom window;
    show_message("Pierwszy", "a", false);
    show_message("", "b", false);
    EXPECT_EQ(window.windowTitle(), "Pierwszy");
    show_message("Drugi", "only line", true);
    EXPECT_EQ(window.windowTitle(), "Drugi");
    EXPECT_EQ(memo_text(), "only line");
    window.okbutton->click();
    EXPECT_EQ(window.windowTitle(), "Drugi");   // Ok keeps the caption
}

TEST_F(MessageWindow, EmptyStatusAppendsAnEmptyLineToAVisibleWindow)
{
    TMessageBoxCustom window;
    show_message("A", "line", true);
    main_window->messagecleartimer->start();
    main_window->messagecleartimerTimer();
    EXPECT_FALSE(main_window->messagecleartimer->isActive());
    EXPECT_EQ(main_window->status_panel->text(), "");
    EXPECT_EQ(memo_text(), "line\n");
}

TEST_F(MessageWindow, FirstPlacementStaysInsideThePointersScreen)
{
    TMessageBoxCustom window;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QCursor::setPos(area.right() - 5, area.bottom() - 5);
    show_message("A", "corner", false);
    EXPECT_TRUE(area.contains(window.frameGeometry()));
}

TEST_F(MessageWindow, WorkerThreadReportsArriveOnTheWindowThread)
{
    TMessageBoxCustom window;
    show_message("A", "start", true);
    std::thread worker([] {
        set_status("from worker");
        log_message("logged by worker");
        show_message("", "shown by worker", false);
    });
    worker.join();
    EXPECT_EQ(memo_text(), "start");   // posted, not yet run
    QCoreApplication::processEvents();
    EXPECT_EQ(main_window->status_panel->text(), "from worker");
    const QStringList lines = memo_text().split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], "from worker");
    EXPECT_TRUE(lines[2].endsWith(" logged by worker"));
    EXPECT_EQ(lines[3], "shown by worker");
}

TEST_F(MessageWindow, WaitRunsPostedWorkOnce)
{
    FakeClock clock(0xFFFFFFFFu, 1);   // one tick before the wrap, one millisecond per read
    std::thread worker([] { set_status("posted"); });
    worker.join();
    EXPECT_GE(wait_with_messages(0), 1u);
    EXPECT_EQ(main_window->status_panel->text(), "posted");
}
