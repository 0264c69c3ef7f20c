// The main window's panel-command controls, offscreen and by object name: what each queues,
// whether it clears the queue first, its status text and questions; the picture hand-over.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <utility>
#include <vector>

#include "panel/command_queue.h"
#include "views/circular_progress.h"
#include "editor_fixture.h"
#include "panel/comm_window.h"
#include "link/link_kind.h"
#include "panel/panel_status.h"
#include "image/settings_file.h"
#include "support/queued_commands.h"

namespace {

// Each test starts with an empty command queue, a cable link and a newly started main window.
// TearDown puts the queue and the link kind back, so later tests inherit neither.
struct CommandControls : EditorTestWithData {
    void SetUp() override
    {
        // The queue is emptied before the window is made, so it holds nothing left over from an
        // earlier test.
        clear_commands();
        set_link_kind(LinkKind::cable);
        window = start_main_window();
    }
    void TearDown() override
    {
        clear_commands();
        set_link_kind(LinkKind::cable);
        EditorTestWithData::TearDown();
    }

    // findChild matches both the object name and the type T, so a control of another class counts
    // as missing. EXPECT_NE records the name that failed, and the lookup result is returned either
    // way.
    template <class T>
    T* control(const char* name)
    {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // As an identified panel leaves them.
    void enable_link_commands()
    {
        // QAbstractButton::click and QAction::trigger do nothing on a disabled button or action.
        // Without this call, the read and write cases would queue nothing.
        window->read_panel_button->setEnabled(true);
        window->write_panel_button->setEnabled(true);
        window->read_panel_action->setEnabled(true);
        window->write_panel_action->setEnabled(true);
    }

    // Destroyed with the fixture, after TearDown has run, so TearDown still has a window.
    std::unique_ptr<MainWindow> window;
};

// One row of the table. act runs against the fixture; queue, status text, beeps and question count
// are then compared with the remaining fields.
struct HandlerCase {
    const char* name;
    std::function<void(CommandControls&)> act;
    LinkKind kind;
    int answer;            // -1: no question; else the Yes (1) or No (0) given
    Queued queued;         // after a status poll that was waiting before
    const char* status;    // "" when the handler sets none
    int error_beeps;
};

// Finds any QAbstractButton by name, whether push button, tool button or check box. On a checkable
// box, click() toggles the state before the handler runs, so a box must be checked first to
// exercise its off branch.
void click(CommandControls& t, const char* name) { t.control<QAbstractButton>(name)->click(); }

TEST_F(CommandControls, EachHandlerQueuesItsCommand)
{
    // Each case starts with one status poll already queued. An expected queue that still begins
    // with poll shows the handler appended its command. One without poll, as for read, write or a
    // confirmed codes reset, shows the handler emptied the queue first.
    const std::int32_t poll = cmd_status;
    const HandlerCase cases[] = {
        {"read", [](auto& t) { click(t, "module_read"); }, LinkKind::cable, -1, {{3, 0}}, "", 0},
        {"read from the menu", [](auto& t) { t.window->read_panel_action->trigger(); }, LinkKind::cable, -1, {{3, 0}}, "", 0},
        {"write", [](auto& t) { click(t, "module_write"); }, LinkKind::cable, -1, {{2, 0}}, "", 0},
        {"write from the menu", [](auto& t) { t.window->write_panel_action->trigger(); }, LinkKind::cable, -1, {{2, 0}}, "", 0},
        {"detect modules", [](auto& t) { click(t, "identyfikuj"); }, LinkKind::cable, -1, {{7, 0}}, "", 0},
        {"module list", [](auto& t) { click(t, "readmodules"); }, LinkKind::cable, -1, {{8, 0}},
         "Odczyt listy  modułów z pamięci centrali", 0},
        {"clock, queue kept", [](auto& t) { click(t, "settime"); }, LinkKind::cable, -1, {{poll, 0}, {13, 0}}, "", 0},
        {"PIN on a direct LAN link", [](auto& t) { click(t, "setpin"); }, LinkKind::direct_lan, -1, {{poll, 0}, {18, 0}}, "", 0},
        {"PIN on a bridge link only beeps", [](auto& t) { click(t, "setpin"); }, LinkKind::bridge, -1, {{poll, 0}}, "", 1},
        {"test SMS", [](auto& t) { click(t, "sendsms"); }, LinkKind::direct_lan, -1, {{poll, 0}, {19, 0}}, "Wysyłanie smsa ...", 0},
        {"test SMS by Enter", [](auto& t) { emit t.template control<QLineEdit>("smsonline")->returnPressed(); },
         LinkKind::cable, -1, {{poll, 0}, {19, 0}}, "Wysyłanie smsa ...", 0},
        {"test SMS on a server link only beeps", [](auto& t) { click(t, "sendsms"); }, LinkKind::server, -1, {{poll, 0}}, "", 1},
        {"network monitor on", [](auto& t) { click(t, "eng_mode"); }, LinkKind::cable, -1, {{poll, 0}, {16, 0}}, "", 0},
        {"network monitor off",
         [](auto& t) {
             // Checking the box first makes the click uncheck it. The handler then takes its off
             // branch and queues {17, 0} instead of the {16, 0} of the on case.
             t.template control<QCheckBox>("eng_mode")->setChecked(true);
             click(t, "eng_mode");
         },
         LinkKind::cable, -1, {{poll, 0}, {17, 0}}, "", 0},
        {"codes reset, Yes", [](auto& t) { click(t, "AdvGlassButton4"); }, LinkKind::cable, 1, {{30, 0}}, "", 0},
        {"codes reset, No", [](auto& t) { click(t, "AdvGlassButton4"); }, LinkKind::cable, 0, {{poll, 0}}, "", 0},
        {"panel restart, Yes", [](auto& t) { click(t, "panelresetbutton"); }, LinkKind::cable, 1, {{47, 0}}, "", 0},
        {"panel restart, No", [](auto& t) { click(t, "panelresetbutton"); }, LinkKind::cable, 0, {{poll, 0}}, "", 0},
        {"modem restart", [](auto& t) { click(t, "resetmodembutton"); }, LinkKind::cable, -1, {{46, 0}}, "", 0},
        {"service on", [](auto& t) { click(t, "serwis"); }, LinkKind::cable, -1, {{poll, 0}, {49, 1}}, "", 0},
        {"service off",
         [](auto& t) {
             // As with eng_mode, the click unchecks the box, so the service command goes out with
             // 0 instead of 1.
             t.template control<QCheckBox>("serwis")->setChecked(true);
             click(t, "serwis");
         },
         LinkKind::cable, -1, {{poll, 0}, {49, 0}}, "", 0},
        {"bolt", [](auto& t) { click(t, "rygielopen"); }, LinkKind::cable, -1, {{33, 0}}, "Otwarcie rygla", 0},
        {"all events", [](auto& t) { click(t, "ReadEvents"); }, LinkKind::cable, -1, {{4, 1}}, "", 0},
        {"the last events", [](auto& t) { click(t, "readlast100"); }, LinkKind::cable, -1, {{4, 0}}, "", 0},
        {"clear events", [](auto& t) { click(t, "clearallevents"); }, LinkKind::cable, -1, {{5, 0}}, "", 0},
        {"picture 1", [](auto& t) { click(t, "Button1"); }, LinkKind::cable, -1, {{38, 0}}, "", 0},
        {"picture 4", [](auto& t) { click(t, "Button5"); }, LinkKind::cable, -1, {{41, 0}}, "", 0},
        {"picture on a direct LAN link", [](auto& t) { click(t, "Button1"); }, LinkKind::direct_lan, -1, {{poll, 0}},
         "Pobieranie obrazka możliwe jest tylko przez połączenie kablowe", 1},
        {"picture on a bridge link", [](auto& t) { click(t, "Button3"); }, LinkKind::bridge, -1, {{poll, 0}},
         "Pobieranie obrazka możliwe jest tylko przez połączenie kablowe", 1},
        {"service set from code", [](auto& t) { t.template control<QCheckBox>("serwis")->setChecked(true); },
         LinkKind::cable, -1, {{poll, 0}}, "", 0},
        {"network monitor set from code", [](auto& t) { t.template control<QCheckBox>("eng_mode")->setChecked(true); },
         LinkKind::cable, -1, {{poll, 0}}, "", 0},
    };
    // Every case resets both boxes, the reporter, the queue and the link kind, so no case depends
    // on the ones before it. The boxes are unchecked before clear_commands, so anything their
    // toggles queue is dropped.
    for (const HandlerCase& c : cases) {
        SCOPED_TRACE(c.name);
        window->findChild<QCheckBox*>(QStringLiteral("eng_mode"))->setChecked(false);
        window->findChild<QCheckBox*>(QStringLiteral("serwis"))->setChecked(false);
        reporter.clear();
        clear_commands();
        set_link_kind(c.kind);
        // The waiting poll serves as the marker: afterwards it is either still first in the queue
        // or gone.
        queue_status_poll();
        // The answer is set before the action, so the question the handler asks receives it. Cases
        // with -1 set none and expect no question.
        if (c.answer >= 0) reporter.answer_next(c.answer == 1);
        enable_link_commands();
        c.act(*this);
        EXPECT_EQ(drain_queue(), c.queued);
        EXPECT_EQ(reporter.last_status(), c.status);
        EXPECT_EQ(reporter.error_beeps(), c.error_beeps);
        EXPECT_EQ(reporter.questions().size(), c.answer >= 0 ? 1u : 0u);
    }
}

// A hint that a command is on its way is the task's kind of text: it goes after two seconds.
TEST_F(CommandControls, HintsOfQueuedCommandsClearLikeTheTasksTexts)
{
    for (const char* button : {"readmodules", "sendsms", "rygielopen"}) {
        SCOPED_TRACE(button);
        // Stopped first, so isActive below can only come from the click.
        window->status_clear_timer->stop();
        set_link_kind(LinkKind::cable);
        click(*this, button);
        EXPECT_FALSE(reporter.last_status().empty());
        EXPECT_TRUE(window->status_clear_timer->isActive());
        EXPECT_EQ(window->status_clear_timer->interval(), 2000);
        // Called directly rather than waiting the two seconds; it must leave an empty status text.
        window->status_clear_tick();
        EXPECT_EQ(reporter.last_status(), "");
    }
}

TEST_F(CommandControls, QuestionsAndSideEffects)
{
    // Both questions are answered No, so neither command is queued. Only the recorded texts and
    // their order are checked.
    reporter.answer_next(false);
    click(*this, "AdvGlassButton4");
    reporter.answer_next(false);
    click(*this, "panelresetbutton");
    const auto questions = reporter.questions();
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].text, "Czy na pewno skasować kody?");
    EXPECT_EQ(questions[0].caption, "Pytanie");
    EXPECT_EQ(questions[1].text, "Czy na pewno restartować centralę?");

    // Reset so that only the read handler can set it again.
    ask_file_name = false;
    enable_link_commands();
    click(*this, "module_read");
    EXPECT_TRUE(ask_file_name);

    io_node_view_loaded = true;
    click(*this, "readmodules");
    EXPECT_FALSE(io_node_view_loaded);

    // Any non-zero count shows that the service click resets it to 0.
    service_poll_count = 4;
    click(*this, "serwis");
    EXPECT_EQ(service_poll_count, 0);
}

// The event grid has 5 columns. Each event button must shrink a grid of 40 rows with content to
// one row whose cells are empty.
TEST_F(CommandControls, EventButtonsEmptyTheGrid)
{
    auto* grid = control<QTableWidget>("lista_zdarzen");
    ASSERT_EQ(grid->columnCount(), 5);
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Data i czas");
    for (const char* button : {"ReadEvents", "readlast100", "clearallevents"}) {
        SCOPED_TRACE(button);
        grid->setRowCount(40);
        grid->setItem(0, 2, new QTableWidgetItem(QStringLiteral("Alarm")));
        click(*this, button);
        EXPECT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->item(0, 2), nullptr);
    }
}

// Encodes a 16×8 red picture as JPEG in memory. The 2:1 shape lets the display test check that
// proportions survive the scaling.
QByteArray tiny_jpeg()
{
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    return bytes;
}

// A view onto the array's bytes, with no copy. It is valid only while the QByteArray lives, which
// here is the caller's local.
std::span<const std::uint8_t> as_span(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

// show_picture returns nullopt when the bytes decode, and an error text otherwise. The pixmap must
// then be non-null and keep the 16:8 ratio.
TEST_F(CommandControls, PictureIsDecodedAndShown)
{
    auto* picture = control<QLabel>("mmspic");
    const QByteArray jpeg = tiny_jpeg();
    EXPECT_EQ(comm_window().show_picture(as_span(jpeg)), std::nullopt);
    ASSERT_FALSE(picture->pixmap().isNull());
    // Scaled to the control with its proportions kept: twice as wide as high.
    EXPECT_EQ(picture->pixmap().width(), 2 * picture->pixmap().height());

    // Bytes that are not a JPEG must give a non-empty error text.
    const QByteArray not_jpeg("GIF89a not a picture");
    const auto error = comm_window().show_picture(as_span(not_jpeg));
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->empty());

    // The progress control starts hidden. show_picture_progress(true) enables it and starts it
    // running; false disables and stops it.
    auto* progress = control<CircularProgress>("jpegprogress");
    EXPECT_FALSE(progress->isVisibleTo(window.get()));
    comm_window().show_picture_progress(true);
    EXPECT_TRUE(progress->isEnabled());
    EXPECT_TRUE(progress->running());
    comm_window().show_picture_progress(false);
    EXPECT_FALSE(progress->isEnabled());
    EXPECT_FALSE(progress->running());
}

// request_texts reads the SMS line edit as typed, non-ASCII letters included.
TEST_F(CommandControls, RequestTextsComeFromTheirControls)
{
    control<QLineEdit>("smsonline")->setText(QStringLiteral("Test ąę"));
    EXPECT_EQ(comm_window().request_texts().test_sms, "Test ąę");
}

// Each listed control must exist exactly once in the window and lie on its sheet of modulytab: 3
// for the photo controls, 5 for the intercom ones. At start the stack shows emptypage.
TEST_F(CommandControls, PhotoAndIntercomPanelsSitOnTheirModuleSheetsOnce)
{
    auto* sheets = control<QStackedWidget>("modulytab");
    ASSERT_NE(sheets, nullptr);
    struct Case { int sheet; std::vector<const char*> controls; };
    const Case cases[] = {
        {3, {"photopanel", "pic_q", "det_level", "sdgroup", "sd_triggers_4", "peloqwrite_channels", "Button1",
             "mmspic"}},
        {5, {"intercompanel", "enableradio", "audiodelay", "kemdtmf", "kempowiadomienie", "rygielopen"}},
    };
    for (const Case& c : cases) {
        for (const char* name : c.controls) {
            SCOPED_TRACE(name);
            // findChildren searches recursively, so a second control with the same name anywhere
            // in the window raises the count above 1.
            const QList<QWidget*> found = window->findChildren<QWidget*>(QString::fromLatin1(name));
            ASSERT_EQ(found.size(), 1);
            EXPECT_TRUE(sheets->widget(c.sheet)->isAncestorOf(found.front()));
        }
    }
    EXPECT_EQ(sheets->currentWidget()->objectName(), "emptypage");
}

} // namespace
