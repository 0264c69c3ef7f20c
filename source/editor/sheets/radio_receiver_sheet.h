// radio_receiver_sheet.h - RadioReceiverSheet, sheet "kv4page" of the module page: the radio
// receiver KV-4 with its tabs "Ustawienia" (the four remote-control buttons, the SMS recipients
// and the low-battery SMS) and "Edycja pilotów" (the output modes and times, the remote-control
// commands, the status grid kv4stat and the button lamps). Window thread only. The rules live in
// settings/radio_receiver.h; the output modes and times live only on this sheet and in the request
// they fill.
#pragma once
#include <QWidget>
#include <array>

#include "editor/parts/remote_buttons.h"

class ConfigHub;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class RoundShape;

class RadioReceiverSheet : public QWidget {
    Q_OBJECT
public:
    // Registers its defaults, show and store routines with `hub`.
    RadioReceiverSheet(ConfigHub& hub, QWidget* parent);

    std::array<RemoteButtonControls, 4> buttons{};    // funa, kv4_strefaa, smsa1, smsa2, addbuta ..
    QLineEdit* low_battery_sms = nullptr;             // smslowbat
    std::array<QComboBox*, 4> output_modes{};         // kv4_outmode1..kv4_outmode4
    std::array<QSpinBox*, 4> output_times{};          // kv4_outtime1..kv4_outtime4
    QPushButton* send_outputs = nullptr;              // sendoutsconfig
    QPushButton* learn_remote = nullptr;              // addnewpilot
    QPushButton* delete_remote = nullptr;             // deletepilotnb
    QSpinBox* remote_number = nullptr;                // pilotnb
    QPushButton* delete_all_remotes = nullptr;        // deleteallpilots
    QTableWidget* status_grid = nullptr;              // kv4stat, written by the live views
    std::array<RoundShape*, 4> button_shapes{};       // guzika..guzikd

    void radio_receiver_set_defaults();
    void radio_receiver_to_form();
    void radio_receiver_from_form();

private:
    QWidget* build_settings_tab();
    QWidget* build_remote_tab();

    void send_command(int type);

    void send_output_settings();
    void learn_remote_control();
    void delete_remote_control();
    void delete_all_remote_controls();

    QLabel* title_ = nullptr;              // kv4title
    QTabWidget* tabs_ = nullptr;           // kv4tabs: "Ustawienia", "Edycja pilotów"
    QListWidget* send_to_ = nullptr;       // kv4sendmask
    QCheckBox* low_battery_number_ = nullptr;   // addbutlbat
    QComboBox* tamper_zone_ = nullptr;     // kv4strefatamper
};
