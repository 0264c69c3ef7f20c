// online_page.h - the page "Podgląd Online": the panel commands, the live status rows, signal
// bar, analog gauge, zone view and trouble lists, and the network monitor with its buttons.
// The status views of the shell fill the live controls, found by object name. Window thread
// only; the command buttons only queue, so the page never waits for the panel.
#pragma once
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <string>

#include "views/file_dialog.h"

class AnalogGauge;
class QBoxLayout;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

class OnlinePage : public QWidget {
    Q_OBJECT
public:
    explicit OnlinePage(QWidget* parent = nullptr);

    // What the main window lends: its file dialog and its timed status text.
    std::function<QString(const FileDialogRequest&)> run_file_dialog;
    std::function<void(const std::string& text, std::chrono::milliseconds clear_after)> show_task_status;

    // The text of the test SMS, for the panel's request.
    QString test_sms_text() const;

    // What the analog input page and the zone names write here.
    void show_analog_row_caption(const QString& caption);
    void show_analog_gauge(double minimum, double maximum, const QString& dial_text);
    // From then on the analog input page writes the gauge's dial text, not the language.
    void leave_dial_text_to_analog_page();
    void show_zone_name(int index, const QString& name);

    // The live controls; the status views find them by these object names too.
    QTableWidget* status_grid = nullptr;        // online_status
    QProgressBar* signal_bar = nullptr;         // netlevel
    AnalogGauge* gauge = nullptr;               // analoggauge
    QTableWidget* zone_view = nullptr;          // strefa_online
    QListWidget* panel_troubles = nullptr;      // awariapcb
    QListWidget* modem_troubles = nullptr;      // awariemodem
    QListWidget* module_troubles = nullptr;     // awarieexp
    // The network monitor and its buttons.
    QPlainTextEdit* net_monitor = nullptr;
    QPushButton* clear_monitor_button = nullptr;   // AdvGlassButton5
    QPushButton* save_monitor_button = nullptr;    // AdvGlassButton6
    QPushButton* sms_console_button = nullptr;     // smsemulation

signals:
    // "Emulator sterowania sms": the shell shows its SMS console.
    void sms_console_requested();

private:
    void build_net_monitor();
    void build_live_status();
    void build_commands();

    void set_panel_clock();
    void enter_sim_pin();
    void send_test_sms();
    void switch_network_monitor();
    void clear_access_codes();
    void restart_panel();
    void restart_modem();
    void switch_service_mode();
    void clear_net_monitor();
    void save_net_monitor();
    bool write_net_monitor_log(const QString& path);

    QBoxLayout* column_ = nullptr;
    QPushButton* set_clock_ = nullptr;          // settime
    QPushButton* enter_pin_ = nullptr;          // setpin
    QPushButton* clear_codes_ = nullptr;        // AdvGlassButton4
    QPushButton* restart_panel_ = nullptr;      // panelresetbutton
    QPushButton* restart_modem_ = nullptr;      // resetmodembutton
    QCheckBox* network_monitor_ = nullptr;      // eng_mode
    QLineEdit* test_sms_ = nullptr;             // smsonline
    QPushButton* send_sms_ = nullptr;           // sendsms
    QCheckBox* service_mode_ = nullptr;         // serwis, the service slider, Off at start
};
