// comm_page.h - CommPage, page "Komunikacja,testy,liczniki": the counter grid, the group
// "Opcje komunikacji" with the passwords, the TCP/IP key and its "Generuj", the listen port, and
// the event bar lowaku with its options and the buttons that open the notification editor on
// the events' blocks. Window thread only. The configuration hub reaches it through the slots it
// registers; the remote link reads the keys and the port through the accessors below.
#pragma once
#include <QWidget>
#include <array>
#include <string>

#include "views/settings_grid.h"

class ConfigHub;
class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolBox;
struct CommSettings;
struct CounterSettings;

class CommPage : public QWidget {
    Q_OBJECT
public:
    explicit CommPage(ConfigHub& hub, QWidget* parent = nullptr);

    // Puts the page's routines into the slots of `hub` (the constructor does it for its hub).
    void register_with(ConfigHub& hub);

    SettingsGrid* licznikigrid = nullptr;   // the counters
    // Group "Opcje komunikacji".
    QGroupBox* commgroup = nullptr;
    QListWidget* commoptions = nullptr;
    QLineEdit* commpassword = nullptr;
    QLineEdit* servicepassword = nullptr;
    QLineEdit* tcpippassword = nullptr;
    QPushButton* generate = nullptr;   // a new TCP/IP key
    QSpinBox* tcp_port = nullptr;      // the listen mode's port
    QCheckBox* commreveal = nullptr;   // shows the three secrets in the clear while ticked
    // The event bar: one panel per entry 0..6 of event_notifications.
    QToolBox* lowaku = nullptr;
    QCheckBox* envalarm_add_s = nullptr;
    QCheckBox* envalarm_onlyone_s = nullptr;
    std::array<QCheckBox*, 4> event_alarmsend_s{};   // event_alarmsend_s1..s4
    QCheckBox* envarm_add_s = nullptr;
    QCheckBox* envarm_add_id = nullptr;
    std::array<QCheckBox*, 4> event_send_s{};        // event_send_s1..s4
    QCheckBox* env_inptfail_add_s = nullptr;
    QCheckBox* env_tamper_add_id = nullptr;
    QCheckBox* env_tamper_add_sid = nullptr;
    QSpinBox* noac_delay = nullptr;
    QCheckBox* env_akutest = nullptr;
    // Each panel's start and end buttons open the notification editor on that block.
    QPushButton* evt_alarm_button = nullptr;
    QPushButton* evt_alarmend_button = nullptr;
    QPushButton* evt_arm_button = nullptr;
    QPushButton* evt_disarm_button = nullptr;
    QPushButton* evt_lowdcstart_button = nullptr;
    QPushButton* evt_lowdcend_button = nullptr;
    QPushButton* failstart = nullptr;
    QPushButton* failend = nullptr;
    QPushButton* evnt_tamperstart_button = nullptr;
    QPushButton* evnt_tamperend_button = nullptr;
    QPushButton* evt_dclost_button = nullptr;
    QPushButton* env_dcrestore_button = nullptr;
    QPushButton* env_akufailstart_button = nullptr;
    QPushButton* env_akufailend_button = nullptr;

    void counter_settings_to_form(const CounterSettings& counters);
    void counter_settings_from_form(CounterSettings& counters);
    void comm_settings_to_form(const CommSettings& comm);
    void comm_settings_from_form(CommSettings& comm);
    // Values only the page holds between a show and the next collect.
    void show_event_options();
    void store_event_options();
    void show_battery_and_mains();
    void store_battery_and_mains();
    CellEditor licznikigridGetEditorType(int column, int row);

    // A new key into comm_settings and the page; when no random bytes can be had, nothing changes.
    void generate_key();

    // What the remote link takes from the page, as typed.
    std::string service_code() const;
    std::string tcp_key() const;
    int listen_port() const;
    // The listen port's start value from the settings; 0 or less keeps the page's own.
    void show_default_listen_port(int port);

private:
    void build_counter_grid(QBoxLayout* row);
    void build_comm_options(QBoxLayout* row);
    void build_event_bar();
    void build_event_openers();
};
