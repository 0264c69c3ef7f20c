/*
 * Runs the main window's commands one at a time on a freshly started window that has its data
 * files: the hand-over to the updater under a fake clock, the help and home-page items, saving and
 * clearing the network monitor log, the timer handlers called directly, the message window, the
 * about box and the exit question. Messages, beeps and questions are read from the shared
 * reporter, OpenedUrls catches URL openings, and run_file_dialog replaces the file dialog. The
 * home-page and progress tests restore the shared settings and link state before they end.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QCoreApplication>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <sys/stat.h>

#include "editor/dialogs/message_window.h"
#include "editor/pages/online_page.h"
#include "editor_fixture.h"
#include "link/link_state.h"
#include "platform/program_settings.h"
#include "support/fake_clock.h"

namespace {

struct MainWindowCommands : EditorTestWithData {
    // The window starts in the member initializer, before the constructor body, so clear() drops
    // every start-up message.
    std::unique_ptr<MainWindow> window = start_main_window();
    MainWindowCommands() { reporter.clear(); }
};

// Receives what the window asks the desktop to open, for every scheme a test may meet.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // Registers this object for each scheme, so QDesktopServices::openUrl calls open() here
    // instead of the desktop; the destructor removes the handlers so none outlives the object.
    OpenedUrls()
    {
        for (const char* scheme : schemes) QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~OpenedUrls() override
    {
        for (const char* scheme : schemes) QDesktopServices::unsetUrlHandler(scheme);
    }
    // Q_INVOKABLE because QDesktopServices looks up the handler method by its name.
    Q_INVOKABLE void open(const QUrl& url) { urls << url; }
    QList<QUrl> urls;

private:
    // Schemes that must not open are registered too, so an address opened by mistake is recorded
    // here and never reaches the desktop.
    static constexpr const char* schemes[] = {"http", "https", "file", "ftp", "javascript", "mailto"};
};

// Installs settings that differ from the defaults only in the address; the caller restores the
// settings it kept.
void install_home_page(const std::string& address)
{
    ProgramSettings settings;
    settings.home_page_address = address;
    install_program_settings(settings);
}

} // namespace

TEST_F(MainWindowCommands, HandOverWaitsTwoSecondsThenStartsTheUpdaterBesideTheProgram)
{
    const auto updater = folder.write("LumexaUpdate", "#!/bin/sh\nexit 0\n");
    ::chmod(updater.c_str(), 0755);
    FakeClock clock;
    ProgramEnds ended(*window);
    // FakeClock records the two-second wait without sleeping; the program then ends exactly once.
    window->updater_action->trigger();
    EXPECT_EQ(clock.slept_ms(), 2000u);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(reporter.questions().empty());   // no close question on this path
    EXPECT_EQ(reporter.error_beeps(), 0);
}

TEST_F(MainWindowCommands, MissingUpdaterKeepsTheProgramOpenAndSaysSo)
{
    FakeClock clock;
    ProgramEnds ended(*window);
    // Without the updater file there is no wait and no end, only a beep and a status line.
    window->updater_action->trigger();
    EXPECT_EQ(clock.slept_ms(), 0u);
    EXPECT_EQ(ended.count(), 0);
    EXPECT_EQ(reporter.error_beeps(), 1);
    EXPECT_EQ(reporter.last_status(), "Nie znaleziono programu LumexaUpdate");
}

TEST_F(MainWindowCommands, MissingHelpProgramIsReported)
{
    // The toolbar button and the menu item both report the missing help file the same way.
    window->help_button->click();
    EXPECT_EQ(reporter.error_beeps(), 1);
    EXPECT_EQ(reporter.last_status(), "Nie znaleziono pliku pomocy !");
    reporter.clear();
    window->help_action->trigger();
    EXPECT_EQ(reporter.last_status(), "Nie znaleziono pliku pomocy !");
}

TEST_F(MainWindowCommands, HomePageOpensOnlyHttpAndHttpsAddresses)
{
    struct AddressCase { const char* address; bool opens; };
    // Only http and https addresses open; an address without a scheme and the empty one are
    // refused like the other schemes.
    const AddressCase cases[] = {
        {"https://www.lumexa.example/", true},
        {"http://lumexa.example/start", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://lumexa.example/", false},
        {"www.lumexa.example", false},
        {"", false},
    };
    const ProgramSettings kept = program_settings();
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.address);
        // A new catcher for each case, so its list holds only this case's URL.
        OpenedUrls desktop;
        reporter.clear();
        install_home_page(c.address);
        window->home_page_action->trigger();
        if (c.opens) {
            ASSERT_EQ(desktop.urls.size(), 1);
            // The address reaches the desktop exactly as it was configured.
            EXPECT_EQ(desktop.urls[0].toString().toStdString(), c.address);
            EXPECT_EQ(reporter.error_beeps(), 0);
        } else {
            EXPECT_TRUE(desktop.urls.isEmpty());
            EXPECT_EQ(reporter.error_beeps(), 1);
            EXPECT_EQ(reporter.last_status(), "Nieprawidłowy adres strony domowej");
        }
    }
    install_program_settings(kept);
}

TEST_F(MainWindowCommands, NetworkMonitorLogIsWrittenAsUtf8WithLineFeeds)
{
    page_of<OnlinePage>(*window).net_monitor->setPlainText("Sieć: Plus\nPoziom: 4");
    const auto target = folder.path() / "log.txt";
    FileDialogRequest asked;
    // A function stands in for the dialog: it records the request and returns the target path, so
    // the save runs with no window shown.
    window->run_file_dialog = [&](const FileDialogRequest& request) {
        asked = request;
        return QString::fromStdString(target.string());
    };
    page_of<OnlinePage>(*window).save_monitor_button->click();
    EXPECT_EQ(asked.name, "dialoglog");
    EXPECT_EQ(asked.title, "Zapis loga do pliku");
    EXPECT_EQ(asked.file_name, "netmonitor.txt");
    EXPECT_TRUE(asked.save);
    // The file holds the monitor text as UTF-8, with a line feed after its last line.
    EXPECT_EQ(read_file_bytes(target), "Sieć: Plus\nPoziom: 4\n");

    // An empty name means the dialog was cancelled: the file stays as it was and nothing beeps.
    window->run_file_dialog = [](const FileDialogRequest&) { return QString(); };   // cancelled
    page_of<OnlinePage>(*window).net_monitor->setPlainText("other");
    page_of<OnlinePage>(*window).save_monitor_button->click();
    EXPECT_EQ(read_file_bytes(target), "Sieć: Plus\nPoziom: 4\n");
    EXPECT_EQ(reporter.error_beeps(), 0);

    page_of<OnlinePage>(*window).clear_monitor_button->click();
    EXPECT_TRUE(page_of<OnlinePage>(*window).net_monitor->toPlainText().isEmpty());
}

TEST_F(MainWindowCommands, NetworkMonitorLogThatCannotBeWrittenIsReported)
{
    // The parent folder does not exist, so the write fails, is reported with the path, and leaves
    // no file behind.
    const auto target = folder.path() / "no such folder" / "log.txt";
    window->run_file_dialog = [&](const FileDialogRequest&) { return QString::fromStdString(target.string()); };
    page_of<OnlinePage>(*window).net_monitor->setPlainText("line");
    page_of<OnlinePage>(*window).save_monitor_button->click();
    EXPECT_EQ(reporter.error_beeps(), 1);
    EXPECT_EQ(reporter.last_status(), "Błąd zapisu pliku: " + target.string());
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(MainWindowCommands, BallTimerAlternatesTheCableIndicators)
{
    struct Phase { bool cable_lamp_green; bool cable_lamp_blue; };
    // Each tick swaps the two cable lamps, starting with green; the remote lamps stay hidden
    // throughout.
    const Phase phases[] = {{true, false}, {false, true}, {true, false}};
    for (const Phase& p : phases) {
        window->blink_timer_tick();
        EXPECT_EQ(window->cable_lamp_green->isVisibleTo(window.get()), p.cable_lamp_green);
        EXPECT_EQ(window->cable_lamp_blue->isVisibleTo(window.get()), p.cable_lamp_blue);
        EXPECT_TRUE(window->remote_lamp_waves->isHidden());
        EXPECT_TRUE(window->remote_lamp_still->isHidden());
    }
}

TEST_F(MainWindowCommands, MessageClearAndProgressTimers)
{
    window->status_clear_timer->start();
    // The clear handler writes an empty status and stops its own timer.
    window->status_clear_tick();
    EXPECT_EQ(reporter.statuses(), std::vector<std::string>{""});
    EXPECT_FALSE(window->status_clear_timer->isActive());
    window->progress_bar->setValue(70);
    // progress_tick copies the link's transfer_progress into the bar, so 0 empties the bar and 40
    // shows 40.
    link_state().transfer_progress.store(0);   // no transfer runs
    window->progress_tick();
    EXPECT_EQ(window->progress_bar->value(), 0);
    link_state().transfer_progress.store(40);
    window->progress_tick();
    EXPECT_EQ(window->progress_bar->value(), 40);
    // Restores the shared link state for later tests.
    link_state().transfer_progress.store(0);
}

TEST_F(MainWindowCommands, MessageWindowMenuShowsAndHidesWithoutAddingALine)
{
    MessageWindow message_window;
    const QString before = message_window.memo->toPlainText();
    // The menu item toggles the message window's visibility and adds no line to its memo.
    window->message_window_action->trigger();
    EXPECT_TRUE(message_window.isVisible());
    window->message_window_action->trigger();
    EXPECT_FALSE(message_window.isVisible());
    EXPECT_EQ(message_window.memo->toPlainText(), before);
}

TEST_F(MainWindowCommands, AboutBoxShowsAndAClickHidesIt)
{
    window->about_action->trigger();
    ASSERT_TRUE(window->about_box->isVisible());
    EXPECT_EQ(window->about_box->size(), QSize(400, 150));
    // A mouse release sent straight to the about box hides it.
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(window->about_box, &click);
    EXPECT_FALSE(window->about_box->isVisible());
}

TEST_F(MainWindowCommands, ExitAsksBeforeClosing)
{
    // Each control is tried with No as the answer, so the window stays open for the next control
    // and exactly one question is asked each time.
    for (QObject* exit_control : std::initializer_list<QObject*>{window->exit_button, window->exit_action}) {
        SCOPED_TRACE(exit_control->objectName().toStdString());
        reporter.clear();
        reporter.answer_next(false);
        if (auto* button = qobject_cast<QToolButton*>(exit_control))
            button->click();
        else
            qobject_cast<QAction*>(exit_control)->trigger();
        ASSERT_EQ(reporter.questions().size(), 1u);
        EXPECT_EQ(reporter.questions()[0].text, "Czy chcesz zakończyć ?");
        EXPECT_EQ(reporter.questions()[0].caption, "Pytanie");
    }
}

#include "main_window_commands_test.moc"
