// wireless_hub_sheet.h - WirelessHubSheet, the sheet "Moduł radiowy Wsip" of the module page: the
// wireless hub's tabs "Czujki", "Piloty" and "Wykres poziomu sygnału" with the status panel below
// them, their binders, the hub's status view and the command handlers. Window thread only. The
// rules live in settings/wireless_hub*.h; this sheet moves cells and queues what the rules build.
// Only user actions send: every binder and the status view set controls with their signals
// blocked.
//
// The configuration hub reaches the sheet through its defaults, show and store slots; the live
// views reach it as the program's WirelessHubView.
#pragma once
#include <QWidget>
#include <array>
#include <optional>

#include "editor/parts/remote_buttons.h"
#include "settings/wireless_hub.h"
#include "settings/wireless_hub_view.h"
#include "views/settings_grid.h"

class ConfigHub;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class SignalGraph;

class WirelessHubSheet : public QWidget, public WirelessHubView {
    Q_OBJECT
public:
    // Registers the sheet's slots with `hub`; `name` is the sheet's object name.
    WirelessHubSheet(ConfigHub& hub, const QString& name, QWidget* parent = nullptr);

    // Komunikacja::ShowHubStatus.
    void show_hub_status(const StatusFrame& frame) override;
    // The settings of the form to the hub; also what the communication task asks for after a
    // configuration write.
    void send_hub_settings();

    QTabWidget* tabs = nullptr;                      // qxtabs
    // Tab "Czujki".
    SettingsGrid* sensor_grid = nullptr;             // qxtable
    QGroupBox* sensor_edit_group = nullptr;          // qxeditgroup
    QPushButton* delete_sensor_button = nullptr;     // delsensoridbutton
    QSpinBox* sensor_number = nullptr;               // sensorid
    QPushButton* delete_all_sensors_button = nullptr;   // deleteallsensors
    QButtonGroup* poll_interval_buttons = nullptr;   // qx_comm, the item index as the id
    // Tab "Piloty".
    std::array<RemoteButtonControls, hub_button_count> buttons{};   // qx_buttona..qx_buttone
    QCheckBox* buzzer = nullptr;                     // qx_buzzer
    SettingsGrid* remote_grid = nullptr;             // pilotygrid
    QSpinBox* remote_number = nullptr;               // qx_pilot_nr
    QPushButton* delete_remote_button = nullptr;     // qx_del_pilot
    QPushButton* delete_all_remotes_button = nullptr;   // qx_del_all
    // Tab "Wykres poziomu sygnału".
    SignalGraph* signal_graph = nullptr;             // rssigraph
    QListWidget* drawn_lines = nullptr;              // draw_enable
    QComboBox* line_colour = nullptr;                // colorbox
    // The status panel.
    SettingsGrid* status_grid = nullptr;             // qxstat
    QPushButton* send_settings_button = nullptr;     // sendqxconfig
    QPushButton* read_settings_button = nullptr;     // readsensorsbutton
    QListWidget* send_to = nullptr;                  // qx_sendmask
    QLineEdit* low_battery_sms = nullptr;            // qx_lowbat
    QCheckBox* low_battery_add_number = nullptr;     // qx_lowbat_add_id
    QCheckBox* learn_mode = nullptr;                 // qxprogram, two-state switches, off in the form
    QCheckBox* walk_test = nullptr;                  // walk
    // A general option shown on this panel: what a lost sensor raises (pircommlost).
    QGroupBox* comm_loss = nullptr;
    QButtonGroup* comm_loss_buttons = nullptr;

    WirelessHubState state;                          // what the sheet keeps between reports

    // The editor of a cell of the sensor grid.
    CellEditor sensor_cell_editor(int column, int row) const;

private:
    QWidget* build_sensor_tab();
    QWidget* build_remote_tab();
    QWidget* build_graph_tab();
    QWidget* build_status_panel();

    void set_defaults();
    void config_to_form();
    void config_from_form();
    void sensors_to_form(bool include_empty);
    void sensors_from_form();

    void queue_hub_command(HubCommand code, int parameter, bool clear_first);
    void empty_sensor_row(int row);

    void switch_learn_mode(bool on);
    void switch_walk_test(bool on);
    void delete_all_sensors();
    void delete_sensor();
    void delete_remote();
    void delete_all_remotes();
    void send_settings_if_installed();
    void show_reported_settings();
    std::optional<CellColours> grid_cell_colours(const SettingsGrid* grid, int column, int row) const;
    std::optional<CellColours> status_cell_colours(int column, int row) const;
    void choose_graph_line(int item);
    void colour_graph_line(int index);
};
