// sms_console.cpp - the SMS console. Window thread only.
// It has no translation: every text is taken in Polish once, when it is made, whatever the main
// window's language. The user code and the command texts are never reported or logged; the
// text sent is the one sms_input holds when the communication task builds the request.
#include "editor/dialogs/sms_console.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <array>

#include "editor/shell/main_window.h"
#include "panel/command_queue.h"
#include "panel/panel_commands.h"
#include "platform/qt/qt_platform.h"
#include "platform/texts.h"
#include "settings/sms_commands.h"
#include "views/page_fit.h"

// The one SMS console, cleared by its destructor only while it still points here.
SmsConsoleWindow* virtualsms = nullptr;

namespace {

constexpr QSize client_size{444, 348};
// Pixel width of the user code field.
constexpr int code_input_width = 60;

// Every caption here is taken from the Polish texts, whatever language is active.
QString polish(const char* key) { return qstr(text_in(language_polish, key)); }

QLabel* make_label(QWidget* parent, const char* name, const char* key, QWidget* buddy)
{
    auto* label = new QLabel(polish(key), parent);
    label->setObjectName(QLatin1String(name));
    // The buddy lets the label's mnemonic move focus to its field.
    label->setBuddy(buddy);
    return label;
}

// The macro buttons' handlers, in the order of sms_macros.
using MacroHandler = void (SmsConsoleWindow::*)();
// Position k must match sms_macros[k] and the button pointers in build_macro_group, because
// send_macro's index is that position. arm_all is 0, disarm_all is 1, and AdvGlassButton1 to
// AdvGlassButton8 are 2 to 9.
constexpr std::array<MacroHandler, sms_macro_count> macro_handlers = {
    &SmsConsoleWindow::arm_all_buttonClick, &SmsConsoleWindow::disarm_all_buttonClick, &SmsConsoleWindow::AdvGlassButton1Click,
    &SmsConsoleWindow::AdvGlassButton2Click, &SmsConsoleWindow::AdvGlassButton3Click, &SmsConsoleWindow::AdvGlassButton4Click,
    &SmsConsoleWindow::AdvGlassButton5Click, &SmsConsoleWindow::AdvGlassButton6Click, &SmsConsoleWindow::AdvGlassButton7Click,
    &SmsConsoleWindow::AdvGlassButton8Click,
};

} // namespace

// The console stays above other windows while it is open.
SmsConsoleWindow::SmsConsoleWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    virtualsms = this;
    setObjectName(QStringLiteral("virtualsms"));
    setAttribute(Qt::WA_QuitOnClose, false);
    build_controls();
}

SmsConsoleWindow::~SmsConsoleWindow()
{
    if (virtualsms == this) virtualsms = nullptr;
}

void SmsConsoleWindow::build_controls()
{
    setWindowTitle(polish("Tvirtualsms"));
    keep_language(this);   // the console has no translation: Polish in every language
    const QString code = qstr(factory_user_code());   // read once; later edits of code_input keep the tip

    sms_input = new QLineEdit(this);
    sms_input->setObjectName(QStringLiteral("sms_input"));
    sms_input->setMaxLength(static_cast<int>(sms_console_text_size));   // what the request carries
    // The tip ends with the user code read at construction, followed by " stan".
    sms_input->setToolTip(polish("Tvirtualsms.sms_input.hint") + code + QStringLiteral(" stan"));
    // Enter in the SMS field sends, the same as the send button.
    connect(sms_input, &QLineEdit::returnPressed, this, &SmsConsoleWindow::sms_inputKeyDown);

    code_input = new QLineEdit(code, this);
    code_input->setObjectName(QStringLiteral("code_input"));
    code_input->setMaxLength(static_cast<int>(user_code_length));
    code_input->setFixedWidth(code_input_width);

    sms_commands_combo = new QComboBox(this);
    sms_commands_combo->setObjectName(QStringLiteral("sms_commands_combo"));
    for (const std::string_view word : sms_command_words) sms_commands_combo->addItem(qstr(std::string(word)));
    // No word is chosen at first, so the combo shows empty until the user picks one.
    sms_commands_combo->setCurrentIndex(-1);
    sms_commands_combo->setMaxVisibleItems(16);
    // activated fires only on a user choice, so the setCurrentIndex(-1) above does not fill
    // sms_input.
    connect(sms_commands_combo, &QComboBox::activated, this, &SmsConsoleWindow::sms_commands_comboChange);

    sendquery = new QPushButton(polish("Tvirtualsms.sendquery"), this);
    sendquery->setObjectName(QStringLiteral("sendquery"));
    connect(sendquery, &QPushButton::clicked, this, &SmsConsoleWindow::sendqueryClick);

    sms_box = new QPlainTextEdit(this);
    sms_box->setObjectName(QStringLiteral("sms_box"));
    sms_box->setReadOnly(true);
    sms_box->setLineWrapMode(QPlainTextEdit::NoWrap);
    sms_box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sms_box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* column = new QVBoxLayout(this);
    column->addWidget(make_label(this, "sms_input_label", "Tvirtualsms.sms_input_label", sms_input));
    auto* send_row = new QHBoxLayout;
    send_row->addWidget(sms_input, 1);
    send_row->addWidget(sendquery);
    column->addLayout(send_row);

    auto* choice = new QGridLayout;
    choice->addWidget(make_label(this, "code_input_label", "Tvirtualsms.code_input_label", code_input), 0, 0);
    choice->addWidget(code_input, 1, 0);
    choice->addWidget(make_label(this, "sms_commands_combo_label", "Tvirtualsms.sms_commands_combo_label",
                                 sms_commands_combo), 0, 1);
    choice->addWidget(sms_commands_combo, 1, 1);
    choice->setColumnStretch(1, 1);
    column->addLayout(choice);

    auto* replies = new QGridLayout;
    replies->addWidget(make_label(this, "sms_box_label", "Tvirtualsms.sms_box_label", sms_box), 0, 0);
    replies->addWidget(sms_box, 1, 0);
    // The macro group spans both rows of the second column, beside the reply label and the reply
    // area.
    replies->addWidget(build_macro_group(), 0, 1, 2, 1);
    replies->setColumnStretch(0, 1);
    column->addLayout(replies, 1);

    resize(client_size.expandedTo(minimumSizeHint()));
}

QGroupBox* SmsConsoleWindow::build_macro_group()
{
    macros = new QGroupBox(polish("Tvirtualsms.macros"), this);
    macros->setObjectName(QStringLiteral("macros"));
    auto* grid = new QGridLayout(macros);
    // Addresses of the member pointers, so the loop can store each new button in its named member.
    QPushButton** buttons[sms_macro_count] = {&arm_all_button,  &disarm_all_button, &AdvGlassButton1, &AdvGlassButton2,
                                              &AdvGlassButton3, &AdvGlassButton4,   &AdvGlassButton5, &AdvGlassButton6,
                                              &AdvGlassButton7, &AdvGlassButton8};
    for (std::size_t k = 0; k < sms_macro_count; ++k) {
        const SmsMacro& m = sms_macros[k];
        auto* button = new QPushButton(qstr(text_in(language_polish, m.caption_key)), macros);
        button->setObjectName(qstr(std::string(m.button)));
        // Each button is connected to the handler at the same position in macro_handlers.
        connect(button, &QPushButton::clicked, this, macro_handlers[k]);
        *buttons[k] = button;
    }
    // Arming in the left column, disarming in the right: everything first, then the zones.
    grid->addWidget(arm_all_button, 0, 0);
    grid->addWidget(disarm_all_button, 0, 1);
    QPushButton* const arm[] = {AdvGlassButton1, AdvGlassButton2, AdvGlassButton3, AdvGlassButton4};
    QPushButton* const disarm[] = {AdvGlassButton5, AdvGlassButton6, AdvGlassButton7, AdvGlassButton8};
    for (int zone = 0; zone < 4; ++zone) {
        grid->addWidget(arm[zone], zone + 1, 0);
        grid->addWidget(disarm[zone], zone + 1, 1);
    }
    // The empty sixth row takes the spare height, so the buttons stay packed at the top.
    grid->setRowStretch(5, 1);
    return macros;
}

void SmsConsoleWindow::show_centred()
{
    // Shown first, so frameGeometry includes the window frame when the centre is worked out.
    show();
    if (main_window_instance) {
        QRect place(QPoint(), frameGeometry().size());
        place.moveCenter(main_window_instance->frameGeometry().center());
        move(place.topLeft());
    }
    // Raised and activated so the console comes forward even when it was already open.
    raise();
    activateWindow();
}

// The task reads sms_input when it builds the request, so nothing is copied here.
void SmsConsoleWindow::sendqueryClick()
{
    // A send empties the reply area first, so only its own replies appear below.
    sms_box->clear();
    clear_commands();
    queue_command(cmd_sms_console, 0);
}

// Enter in sms_input follows the same path as the button.
void SmsConsoleWindow::sms_inputKeyDown() { sendqueryClick(); }

void SmsConsoleWindow::sms_commands_comboChange()
{
    const QString word = sms_commands_combo->currentText();
    // With no word chosen there is nothing to compose, and sms_input keeps its text.
    if (word.isEmpty()) return;
    // The text is composed from the code field's current contents, so an edited code is used
    // instead of the factory one.
    sms_input->setText(qstr(compose(code_input->text().toStdString(), word.toStdString())));
    sms_input->setFocus(Qt::OtherFocusReason);
    sms_input->end(false);   // the command's parameters go behind the trailing blank
}

// A click on the combo behaves like a choice.
void SmsConsoleWindow::sms_commands_comboClick() { sms_commands_comboChange(); }

void SmsConsoleWindow::arm_all_buttonClick() { send_macro(0); }
void SmsConsoleWindow::disarm_all_buttonClick() { send_macro(1); }
void SmsConsoleWindow::AdvGlassButton1Click() { send_macro(2); }
void SmsConsoleWindow::AdvGlassButton2Click() { send_macro(3); }
void SmsConsoleWindow::AdvGlassButton3Click() { send_macro(4); }
void SmsConsoleWindow::AdvGlassButton4Click() { send_macro(5); }
void SmsConsoleWindow::AdvGlassButton5Click() { send_macro(6); }
void SmsConsoleWindow::AdvGlassButton6Click() { send_macro(7); }
void SmsConsoleWindow::AdvGlassButton7Click() { send_macro(8); }
void SmsConsoleWindow::AdvGlassButton8Click() { send_macro(9); }

// Unlike a send, a macro keeps the earlier replies: its reply comes below them.
void SmsConsoleWindow::send_macro(std::size_t index)
{
    // The macro text must be written into sms_input before the command is queued, because that
    // field is what gets sent.
    sms_input->setText(qstr(macro(code_input->text().toStdString(), sms_macros[index].text)));
    clear_commands();
    queue_command(cmd_sms_console, 0);
}

void SmsConsoleWindow::append_reply(const QString& line)
{
    sms_box->appendPlainText(line);
    // Scrolls to the bottom so the newest reply is visible.
    sms_box->verticalScrollBar()->setValue(sms_box->verticalScrollBar()->maximum());
}

// The close box only hides the console, so its texts are there at the next showing.
void SmsConsoleWindow::closeEvent(QCloseEvent* event)
{
    hide();
    // The event is accepted after hiding, so the widget stays alive and later replies still reach
    // it.
    event->accept();
}

// Empty when no console exists.
QString sms_console_input() { return virtualsms ? virtualsms->sms_input->text() : QString(); }

void append_sms_console_line(const QString& line)
{
    // Replies arriving while no console exists are dropped.
    if (virtualsms) virtualsms->append_reply(line);
}

// The main window's menu item "Sterowanie sms" and its online page's "Emulator sterowania sms".
void MainWindow::open_sms_console()
{
    // Does nothing until the console has been made.
    if (virtualsms) virtualsms->show_centred();
}
