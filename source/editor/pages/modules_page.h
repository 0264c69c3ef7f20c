// modules_page.h - ModulesPage, page "Moduły,panele QMV": the page's commands (bar_moduly), the
// module tree with its add and delete commands, the header and the sheets of modulytab with their
// captions and tamper-zone combos, the pick dialogs and the detection's take-over. It is the
// panel link's EditorRoutines while installed. Window thread only; the rules live in
// settings/module_*.h and allocation_rows.h.
#pragma once
#include <QWidget>
#include <chrono>
#include <functional>
#include <string>

#include "panel/editor_routines.h"

class ConfigHub;
class IoNodesSheet;
class KeypadSheet;
class NetModuleSheet;
class PhotoSheet;
class PickDialog;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class RadioReceiverSheet;
class WirelessHubSheet;

class ModulesPage : public QWidget, public EditorRoutines {
    Q_OBJECT
public:
    // Registers its routines with `hub`. `beside_nodes` is the general options' check box that the
    // I/O-node sheet shows beside the nodes it is about (none: not shown there).
    ModulesPage(ConfigHub& hub, QCheckBox* beside_nodes, QWidget* parent = nullptr);
    ~ModulesPage() override;   // no longer the installed editor routines

    static constexpr int keypad_sheet = 0;     // sheets of modulytab
    static constexpr int wireless_hub_sheet = 2;
    static constexpr int photo_sheet = 3;
    static constexpr int radio_receiver_sheet = 4;
    static constexpr int intercom_sheet = 5;
    static constexpr int power_supply_sheet = 6;
    static constexpr int plc_hub_sheet = 7;
    static constexpr int net_module_sheet = 12;
    static constexpr int idle_sheet = 13;

    // Captions the sheets with their modules' names and fills the list of addable modules.
    void load_module_names();
    // Installs the page as the editor routines and its sheets as their page hooks.
    void install_hooks();

    void AddModule();
    void DeleteModule();
    void refresh_module_pages();
    void show_module_page(const std::string& caption);
    void queue_device_list_read();   // readmodules
    void queue_module_detection();   // identyfikuj

    // EditorRoutines.
    int input_count() const override;
    int output_count() const override;
    int current_keypad() const override;
    std::string input_display_name(int input) override;
    std::string output_display_name(int output) override;
    void pick_detected_modules() override;
    void rebuild_module_tree() override;
    void update_io_totals() override;

    KeypadSheet* keypad_sheet_widget() const { return keypad_sheet_; }
    WirelessHubSheet* wireless_hub_sheet_widget() const { return wireless_hub_sheet_; }
    PhotoSheet* photo_sheet_widget() const { return photo_sheet_; }
    IoNodesSheet* io_nodes_sheet_widget() const { return io_nodes_sheet_; }
    NetModuleSheet* net_module_sheet_widget() const { return net_module_sheet_; }

    QToolBar* commands_bar = nullptr;           // bar_moduly
    QToolButton* read_devices_button = nullptr; // readmodules
    QToolButton* detect_button = nullptr;       // identyfikuj
    QToolButton* add_button = nullptr;          // dodajmodul
    QToolButton* delete_button = nullptr;       // usunmodul
    QTreeWidget* tree = nullptr;                // listamoduly
    QMenu* tree_menu = nullptr;                 // menudevices
    QAction* add_action = nullptr;              // Dodaj1
    QAction* delete_action = nullptr;           // Usu1
    QLabel* header = nullptr;                   // moduleheader
    QStackedWidget* sheets = nullptr;           // modulytab
    QWidget* empty_sheet = nullptr;             // emptypage
    PickDialog* add_dialog = nullptr;           // dialog: "Dodaj moduł"
    PickDialog* detected_dialog = nullptr;      // readedmodules: the modules the panel detected
    // Runs a pick dialog and tells whether it was accepted. Tests answer here by script.
    std::function<bool(PickDialog&)> run_pick_dialog;
    // Lent by the shell: a status text cleared after a while, as the link's task texts.
    std::function<void(const std::string& text, std::chrono::milliseconds clear_after)> show_task_status;

private:
    void build_sheets(ConfigHub& hub);
    void build_commands();
    void build_tree();
    void build_tamper_zone_combos();
    void show_idle_module_sheet();
    void show_tamper_zones();
    void store_tamper_zones();
    void pick_clicked(const QString& item);
    void add_chosen_module();      // dodajmodul, Dodaj1
    void delete_current_module();  // usunmodul, Usu1

    KeypadSheet* keypad_sheet_ = nullptr;
    RadioReceiverSheet* radio_receiver_sheet_ = nullptr;
    IoNodesSheet* io_nodes_sheet_ = nullptr;
    WirelessHubSheet* wireless_hub_sheet_ = nullptr;
    PhotoSheet* photo_sheet_ = nullptr;
    NetModuleSheet* net_module_sheet_ = nullptr;
};
