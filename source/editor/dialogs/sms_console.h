// sms_console.h - the SMS console: composes a panel SMS command from a user code and a command word,
// or with a macro button, queues it as command 25 and shows the panel's replies. Created hidden
// at start-up and shown on demand, on top, not modal; its texts stay Polish in every language.
// Window thread only. The communication task reads sms_input and appends replies through the
// two functions below, on the window thread.
#pragma once
#include <QString>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class SmsConsoleWindow : public QWidget {
    Q_OBJECT
public:
    explicit SmsConsoleWindow(QWidget* parent = nullptr);
    ~SmsConsoleWindow() override;

    QLineEdit* sms_input = nullptr;
    QLineEdit* code_input = nullptr;
    QComboBox* sms_commands_combo = nullptr;
    QPushButton* sendquery = nullptr;
    QPlainTextEdit* sms_box = nullptr;
    QGroupBox* macros = nullptr;
    QPushButton* arm_all_button = nullptr;
    QPushButton* disarm_all_button = nullptr;
    QPushButton* AdvGlassButton1 = nullptr;
    QPushButton* AdvGlassButton2 = nullptr;
    QPushButton* AdvGlassButton3 = nullptr;
    QPushButton* AdvGlassButton4 = nullptr;
    QPushButton* AdvGlassButton5 = nullptr;
    QPushButton* AdvGlassButton6 = nullptr;
    QPushButton* AdvGlassButton7 = nullptr;
    QPushButton* AdvGlassButton8 = nullptr;

    // Shows the console centred on the main window and brings it to the front.
    void show_centred();

    void sendqueryClick();
    void sms_inputKeyDown();
    void sms_commands_comboChange();
    void sms_commands_comboClick();
    void arm_all_buttonClick();
    void disarm_all_buttonClick();
    void AdvGlassButton1Click();
    void AdvGlassButton2Click();
    void AdvGlassButton3Click();
    void AdvGlassButton4Click();
    void AdvGlassButton5Click();
    void AdvGlassButton6Click();
    void AdvGlassButton7Click();
    void AdvGlassButton8Click();

    void append_reply(const QString& line);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build_controls();
    QGroupBox* build_macro_group();
    void send_macro(std::size_t index);
};

extern SmsConsoleWindow* virtualsms;

// The text of the console's sms_input; empty while there is no console.
QString sms_console_input();
// Appends one line, as plain text, to the console's sms_box; nothing while there is no console.
void append_sms_console_line(const QString& line);
