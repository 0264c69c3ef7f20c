// sms_console_test.cpp - the SMS console offscreen: composing from the user code and a command
// word, the macro buttons and the send, each leaving exactly one command 25 in the real queue;
// the limits of its edits, its default code from the program settings, its fixed Polish, its
// showing from the main window; and, against the panel emulator on a pseudo-terminal, the bytes
// the panel receives and its replies shown as plain text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "editor/shell/main_window.h"
#include "editor/shell/program_start.h"
#include "editor/dialogs/sms_console.h"
#include "editor/pages/online_page.h"
#include "editor_fixture.h"
#include "panel/comm_window.h"
#include "panel/command_queue.h"
#include "panel/comm_task.h"
#include "panel/panel_commands.h"
#include "platform/program_settings.h"
#include "platform/qt/qt_platform.h"
#include "support/fd_transport.h"
#include "support/panel_emulator.h"
#include "support/pseudo_terminal.h"
#include "support/queued_commands.h"
#include "support/status_states.h"

namespace {

using namespace std::chrono_literals;

// The whole queue expected after any console send: one cmd_sms_console entry with argument 0, with
// everything queued before it gone.
const Queued one_console_command{{cmd_sms_console, 0}};

// Installs program settings whose only value is the factory user code (none when nullopt).
class FactoryCode {
public:
    // Captures the installed settings before replacing them, so the destructor restores them.
    // Copying is deleted, so that restore happens exactly once.
    explicit FactoryCode(std::optional<std::string> code) : previous_(program_settings())
    {
        ProgramSettings settings;
        // With nullopt, the settings leave out the factory code key entirely, rather than holding
        // an empty value.
        if (code) settings.values[factory_user_code_setting] = *code;
        install_program_settings(settings);
    }
    ~FactoryCode() { install_program_settings(previous_); }
    FactoryCode(const FactoryCode&) = delete;
    FactoryCode& operator=(const FactoryCode&) = delete;

private:
    ProgramSettings previous_;
};

// FactoryCode is declared first, so the window and the console are both made while the code "6039"
// is installed. The command queue is emptied before and after every test.
struct SmsConsole : EditorTestWithData {
    FactoryCode code{"6039"};   // as shipped
    std::unique_ptr<MainWindow> window = start_main_window();
    std::unique_ptr<SmsConsoleWindow> console = std::make_unique<SmsConsoleWindow>();

    SmsConsole() { clear_commands(); }
    ~SmsConsole() override { clear_commands(); }

    void choose(int index)
    {
        console->sms_commands_combo->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated. Composing follows activated only: the
        // test for a repeated word shows that a bare setCurrentIndex leaves the request text as it
        // was.
        emit console->sms_commands_combo->activated(index);   // what a choice by mouse or key emits
    }
    QStringList replies() const
    {
        const QString all = console->sms_box->toPlainText();
        // Empty text gives an empty list rather than one empty line. Otherwise each
        // newline-separated line counts as one reply.
        return all.isEmpty() ? QStringList() : all.split(QLatin1Char('\n'));
    }
};

} // namespace

TEST_F(SmsConsole, ChoosingAWordComposesCodeWordAndABlankAndSendsNothing)
{
    struct Case { const char* name; const char* code; int word; const char* composed; };
    // The composed text is the code, a blank, the word and a trailing blank. An empty code still
    // leaves the leading blank. Index 32 is the last of the combo's 33 words.
    const Case cases[] = {
        {"first word", nullptr, 0, "6039 zal "},
        {"status", nullptr, 4, "6039 stan "},
        {"last word", nullptr, 32, "6039 grzanie "},
        {"a typed code", "12", 4, "12 stan "},
        {"no code keeps its leading blank", "", 4, " stan "},
    };
    console->show();
    console->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(console.get()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases run in order: the first three keep the default 6039, and later cases set their own
        // code before choosing.
        if (c.code) console->code_input->setText(QString::fromUtf8(c.code));
        console->sms_commands_combo->setFocus();
        choose(c.word);
        EXPECT_TRUE(console->sms_input->hasFocus());   // the parameters are typed next
        EXPECT_EQ(console->sms_input->text(), QString::fromUtf8(c.composed));
        // The cursor sits at the end, so the parameters typed next are appended after the word.
        EXPECT_EQ(console->sms_input->cursorPosition(), console->sms_input->text().size());
        EXPECT_TRUE(drain_queue().empty());
    }
}

TEST_F(SmsConsole, TheSameWordChosenAgainComposesAgainAndACodeChoiceComposesNothing)
{
    EXPECT_EQ(console->sms_commands_combo->currentIndex(), -1);   // no word chosen at start
    EXPECT_EQ(console->sms_commands_combo->count(), 33);
    EXPECT_FALSE(console->sms_commands_combo->isEditable());
    choose(4);
    console->sms_input->setText(QStringLiteral("edited"));
    // Choosing the current word again composes again and overwrites the edited text.
    choose(4);
    EXPECT_EQ(console->sms_input->text(), QStringLiteral("6039 stan "));

    console->sms_input->setText(QStringLiteral("kept"));
    console->sms_commands_combo->setCurrentIndex(7);
    EXPECT_EQ(console->sms_input->text(), QStringLiteral("kept"));
}

TEST_F(SmsConsole, EachMacroComposesAndLeavesOneCommandAndKeepsTheReplies)
{
    struct Case { const char* button; const char* caption; const char* composed; };
    // Each macro composes the code, zal or wyl, and its zone list, where the all-zone buttons use
    // 1,2,3,4.
    const Case cases[] = {
        {"arm_all_button", "Uzbrój wszystko", "6039 zal 1,2,3,4"},
        {"disarm_all_button", "Rozbrój wszystko", "6039 wyl 1,2,3,4"},
        {"AdvGlassButton1", "Uzbrój strefa 1", "6039 zal 1"},
        {"AdvGlassButton2", "Uzbrój strefa 2", "6039 zal 2"},
        {"AdvGlassButton3", "Uzbrój strefa 3", "6039 zal 3"},
        {"AdvGlassButton4", "Uzbrój strefa 4", "6039 zal 4"},
        {"AdvGlassButton5", "Rozbrój strefa 1", "6039 wyl 1"},
        {"AdvGlassButton6", "Rozbrój strefa 2", "6039 wyl 2"},
        {"AdvGlassButton7", "Rozbrój strefa 3", "6039 wyl 3"},
        {"AdvGlassButton8", "Rozbrój strefa 4", "6039 wyl 4"},
    };
    console->show();
    append_sms_console_line(QStringLiteral("earlier reply"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        auto* button = console->findChild<QPushButton*>(QLatin1String(c.button));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(c.caption));
        // A status poll and a config write are queued before each click. Afterwards the queue must
        // hold only the console command, so the macro replaced both.
        queue_command(cmd_status, 0);
        queue_command(cmd_write_config, 0);   // a waiting write is replaced too
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(console->sms_input->text(), QString::fromUtf8(c.composed));
        EXPECT_EQ(drain_queue(), one_console_command);
        // A macro keeps the replies shown before it, whereas Send and Enter empty them.
        EXPECT_EQ(replies(), QStringList{QStringLiteral("earlier reply")});
    }
}

TEST_F(SmsConsole, SendAndEnterEmptyTheRepliesAndLeaveOneCommandOtherKeysOnlyEdit)
{
    console->show();
    console->sms_input->setText(QStringLiteral("6039 stan "));
    struct Case { const char* name; std::function<void()> send; };
    // All three ways of sending must behave the same: the button, Return, and Enter on the keypad.
    const Case sends[] = {
        {"Wyślij", [&] { QTest::mouseClick(console->sendquery, Qt::LeftButton); }},
        {"Return", [&] { QTest::keyClick(console->sms_input, Qt::Key_Return); }},
        {"keypad Enter", [&] { QTest::keyClick(console->sms_input, Qt::Key_Enter, Qt::KeypadModifier); }},
    };
    for (const Case& c : sends) {
        SCOPED_TRACE(c.name);
        append_sms_console_line(QStringLiteral("old"));
        queue_command(cmd_status, 0);
        c.send();
        EXPECT_TRUE(replies().isEmpty());
        EXPECT_EQ(drain_queue(), one_console_command);
        EXPECT_EQ(console->sms_input->text(), QStringLiteral("6039 stan "));   // the task reads it later
    }
    queue_command(cmd_status, 0);
    // Any other key only edits the text: the queued status poll stays, and no console command is
    // added.
    QTest::keyClick(console->sms_input, Qt::Key_X);
    EXPECT_EQ(console->sms_input->text(), QStringLiteral("6039 stan x"));
    EXPECT_EQ(drain_queue(), (Queued{{cmd_status, 0}}));
}

TEST_F(SmsConsole, EditsHoldAUserCodeAndARequestsText)
{
    console->show();
    console->code_input->clear();
    QTest::keyClicks(console->code_input, QStringLiteral("12345"));
    EXPECT_EQ(console->code_input->text(), QStringLiteral("1234"));   // the fifth cannot be typed

    console->code_input->clear();
    QApplication::clipboard()->setText(QStringLiteral("123456"));
    // A paste is cut to four characters too, just as typing is.
    console->code_input->paste();
    EXPECT_EQ(console->code_input->text(), QStringLiteral("1234"));

    console->sms_input->clear();
    // Typing 161 characters keeps only 160.
    QTest::keyClicks(console->sms_input, QString(161, QLatin1Char('a')));
    EXPECT_EQ(console->sms_input->text(), QString(160, QLatin1Char('a')));
}

TEST_F(SmsConsole, DefaultCodeAndTipComeFromTheSettingReadWhenTheConsoleIsMade)
{
    struct Case { const char* name; std::optional<std::string> setting; const char* code; const char* tip; };
    // The tip is "np." followed by the code and " stan", so a missing code gives "np. stan". A
    // code longer than four characters is cut to its first four, both in the edit and in the tip.
    const Case cases[] = {
        {"shipped", "6039", "6039", "Treść smsa z zapytaniem np.6039 stan"},
        {"another code", "1234", "1234", "Treść smsa z zapytaniem np.1234 stan"},
        {"missing: no code of the program's own", std::nullopt, "", "Treść smsa z zapytaniem np. stan"},
        {"too long: its first four", "123456", "1234", "Treść smsa z zapytaniem np.1234 stan"},
    };
    // The fixture's console is dropped, so each console made below reads the setting in force when
    // it is built. Each FactoryCode restores the earlier settings at the end of its iteration.
    console.reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FactoryCode setting(c.setting);
        SmsConsoleWindow made;
        EXPECT_EQ(made.code_input->text(), QString::fromUtf8(c.code));
        EXPECT_EQ(made.sms_input->toolTip(), QString::fromUtf8(c.tip));
        made.code_input->setText(QStringLiteral("99"));
        EXPECT_EQ(made.sms_input->toolTip(), QString::fromUtf8(c.tip));   // the tip keeps the default
    }
}

TEST_F(SmsConsole, StaysPolishUnderEveryLanguage)
{
    // English is chosen before made_in_english is built, and yet both consoles keep their Polish
    // texts.
    window->choose_english();
    const SmsConsoleWindow made_in_english;
    for (const SmsConsoleWindow* c : {static_cast<const SmsConsoleWindow*>(console.get()), &made_in_english}) {
        EXPECT_EQ(c->windowTitle(), QStringLiteral("Sterowanie sms"));
        EXPECT_EQ(c->sendquery->text(), QStringLiteral("Wyślij"));
        EXPECT_EQ(c->macros->title(), QStringLiteral("Makra"));
        EXPECT_EQ(c->findChild<QLabel*>(QStringLiteral("sms_box_label"))->text(), QStringLiteral("Odpowiedź centrali"));
        EXPECT_EQ(c->AdvGlassButton8->text(), QStringLiteral("Rozbrój strefa 4"));
    }
    EXPECT_EQ(page_of<OnlinePage>(*window).sms_console_button->text(), QStringLiteral("SMS control emulator"));   // the main window follows
    window->choose_polish();
    EXPECT_EQ(page_of<OnlinePage>(*window).sms_console_button->text(), QStringLiteral("Emulator sterowania sms"));
}

TEST_F(SmsConsole, MenuAndOnlineButtonShowItCentredOnTopNotModalAndTheCloseBoxHidesIt)
{
    window->show();
    // The window is moved away from the origin, and the console is put at 0,0 before each open.
    // Each open must therefore centre the console on the window again.
    window->move(100, 50);
    struct Case { const char* name; std::function<void()> open; };
    const Case openers[] = {
        {"menu Sterowanie sms", [&] { window->sms_console_action->trigger(); }},
        {"Emulator sterowania sms", [&] { page_of<OnlinePage>(*window).sms_console_button->click(); }},
    };
    for (const Case& c : openers) {
        SCOPED_TRACE(c.name);
        console->hide();
        console->move(0, 0);
        c.open();
        ASSERT_TRUE(console->isVisible());
        // Centring may be off by at most 2 pixels, counted as horizontal plus vertical distance.
        EXPECT_LE((console->frameGeometry().center() - window->frameGeometry().center()).manhattanLength(), 2);
        EXPECT_TRUE(console->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(console->windowModality(), Qt::NonModal);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(window->isEnabled());
    }
    console->sms_input->setText(QStringLiteral("6039 stan "));
    append_sms_console_line(QStringLiteral("STAN"));
    // Closing only hides the console. Reopening shows the same object, with its text, replies and
    // code still there.
    EXPECT_TRUE(console->close());
    EXPECT_FALSE(console->isVisible());
    window->sms_console_action->trigger();
    EXPECT_EQ(console->sms_input->text(), QStringLiteral("6039 stan "));
    EXPECT_EQ(replies(), QStringList{QStringLiteral("STAN")});
    EXPECT_EQ(console->code_input->text(), QStringLiteral("6039"));
    window->hide();
}

TEST_F(SmsConsole, WithoutAConsoleTheTaskReadsNothingAndItsRepliesGoNowhere)
{
    // With no console, virtualsms is null and the task reads an empty input. Replies are dropped,
    // and the menu action shows nothing.
    console.reset();
    EXPECT_EQ(virtualsms, nullptr);
    EXPECT_TRUE(sms_console_input().isEmpty());
    append_sms_console_line(QStringLiteral("dropped"));
    window->sms_console_action->trigger();   // nothing to show, nothing breaks
    EXPECT_TRUE(comm_window().request_texts().console_text.empty());
}

TEST_F(SmsConsole, RepliesAreAppendedAsPlainTextAndScrolledToTheEnd)
{
    console->show();
    for (int k = 0; k < 40; ++k) append_sms_console_line(QStringLiteral("line %1").arg(k));
    // Markup is kept literally, which shows the reply was added as plain text. An empty reply adds
    // an empty line, so 40 + 2 = 42 lines.
    append_sms_console_line(QStringLiteral("STAN: <b>1</b> &amp;"));
    append_sms_console_line(QString());
    const QStringList shown = replies();
    ASSERT_EQ(shown.size(), 42);
    EXPECT_EQ(shown[40], QStringLiteral("STAN: <b>1</b> &amp;"));
    EXPECT_EQ(shown[41], QString());
    QScrollBar* status_bar = console->sms_box->verticalScrollBar();
    // After the appends the view is scrolled to the bottom.
    EXPECT_EQ(status_bar->value(), status_bar->maximum());
    EXPECT_EQ(console->sms_box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(console->sms_box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(console->sms_box->isReadOnly());
}

namespace {

constexpr int wait_ms = 20000;   // an upper bound only; each wait ends as soon as it holds

// The request of command 25 as the panel receives it: the code, the text, NULs to 161 bytes.
std::vector<std::uint8_t> console_request(std::initializer_list<std::uint8_t> text)
{
    // All 161 bytes start as NUL. Byte 0 holds the command code and the text is copied from byte
    // 1, so whatever follows the text stays NUL.
    std::vector<std::uint8_t> bytes(161, 0x00);
    bytes[0] = 0x19;
    std::copy(text.begin(), text.end(), bytes.begin() + 1);
    return bytes;
}

// Adds a pseudo-terminal and a panel emulator on its master side, so the console's requests travel
// over a real link.
struct SmsConsoleOnTheLink : SmsConsole {
    ShortLinkPauses pauses;
    PseudoTerminal pty;
    std::unique_ptr<PanelEmulator> panel;

    ~SmsConsoleOnTheLink() override
    {
        // The console and window belong to the base fixture and would outlive panel and pty, so
        // they are destroyed here first, while the link still exists.
        console.reset();
        window.reset();
    }
    std::vector<std::vector<std::uint8_t>> console_requests() const
    {
        std::vector<std::vector<std::uint8_t>> out;
        for (const PanelEmulator::Request& r : panel->requests())
            if (!r.payload.empty() && r.payload[0] == cmd_sms_console) out.push_back(r.payload);
        return out;
    }
};

} // namespace

TEST_F(SmsConsoleOnTheLink, PanelReceivesTheComposedTextAndItsRepliesShowAsText)
{
    // The window opens the pseudo-terminal's slave path through the cable link, and the emulator
    // serves the master end.
    window->port_combo->setCurrentText(qstr(pty.slave_path()));
    window->cable_link_button->click();
    panel = std::make_unique<PanelEmulator>(std::make_shared<FdTransport>(pty.master()), EmulatorSettings{});
    panel->set_status_reply(status_reply(StatusState::quiet));
    // A status poll shows the link is running before the emulator's console reply is changed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->count_of(cmd_status) >= 1; }, wait_ms));
    const std::string first = "STAN: <b>1</b> &amp;";
    // The reply runs one byte past the text, so the NUL ending the string is sent with it.
    panel->change_panel([&](EmulatorPanel& p) { p.console_reply.assign(first.begin(), first.end() + 1); });

    console->show();
    append_sms_console_line(QStringLiteral("before"));
    choose(4);   // "stan"
    QTest::mouseClick(console->sendquery, Qt::LeftButton);
    // Send empties the "before" line, so the one reply shown is the panel's, with its markup kept
    // as text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies().size() == 1; }, wait_ms));
    EXPECT_EQ(replies(), QStringList{qstr(first)});
    ASSERT_EQ(console_requests().size(), 1u);
    EXPECT_EQ(console_requests()[0], console_request({0x36, 0x30, 0x33, 0x39, 0x20, 0x73, 0x74, 0x61, 0x6E, 0x20}));

    const std::string second = "Strefa 3 uzbrojona";
    panel->change_panel([&](EmulatorPanel& p) { p.console_reply.assign(second.begin(), second.end() + 1); });
    QTest::mouseClick(console->AdvGlassButton3, Qt::LeftButton);   // "Uzbrój strefa 3"
    // A macro does not empty the replies, so the second reply is added after the first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies().size() == 2; }, wait_ms));
    EXPECT_EQ(replies(), (QStringList{qstr(first), qstr(second)}));
    ASSERT_EQ(console_requests().size(), 2u);
    EXPECT_EQ(console_requests()[1], console_request({0x36, 0x30, 0x33, 0x39, 0x20, 0x7A, 0x61, 0x6C, 0x20, 0x33}));

    QTest::mouseClick(console->arm_all_button, Qt::LeftButton);   // "Uzbrój wszystko"
    // The all-zone macro gets no new reply to wait for, so the test waits until the panel has
    // received a third console request.
    ASSERT_TRUE(QTest::qWaitFor([&] { return console_requests().size() == 3; }, wait_ms));
    EXPECT_EQ(console_requests()[2], console_request({0x36, 0x30, 0x33, 0x39, 0x20, 0x7A, 0x61, 0x6C, 0x20, 0x31, 0x2C,
                                                      0x32, 0x2C, 0x33, 0x2C, 0x34}));
    // Neither the code nor the texts reach the status line, the message window or the log.
    for (const std::string& s : reporter.statuses()) EXPECT_EQ(s.find("6039"), std::string::npos) << s;
    for (const auto& m : reporter.messages()) EXPECT_EQ(m.line.find("6039"), std::string::npos) << m.line;
    for (const std::string& l : reporter.log_lines()) EXPECT_EQ(l.find("6039"), std::string::npos) << l;
    window->cable_link_button->click();
}
