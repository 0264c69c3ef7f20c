// keypad_sheet.h - KeypadSheet, sheet "Qmv" of the module page: the touch keypads' page with its
// tabs "Ustawienia" and "Opcje wyświetlania", one page for keypad current_keypad, with the status
// grid lcdonline and the two keypad commands. It is the module routines' KeypadPageHook: GridToLCD
// stores the page into a keypad, LCDToGrid shows a keypad on it. Window thread only. The rules
// live in settings/keypads.h and keypad_rules.h; binders set controls with their signals blocked.
#pragma once
#include <QWidget>

#include "settings/page_hooks.h"
#include "views/settings_grid.h"

class ConfigHub;
class DualList;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;

class KeypadSheet : public QWidget, public KeypadPageHook {
    Q_OBJECT
public:
    // Registers its defaults, show and store routines with `hub`.
    KeypadSheet(ConfigHub& hub, QWidget* parent);
    ~KeypadSheet() override;   // no longer the installed keypad page

    // Installs the sheet as the keypad page hook, unless one (a test's stand-in page) is.
    void install_page_hook();

    void GridToLCD(int keypad) override;
    void LCDToGrid(int keypad) override;
    // The cell editor of options_grid: the name and the loud alarm time are edited in place.
    CellEditor options_editor(int column, int row);

    SettingsGrid* options_grid = nullptr;      // LCDoptions: name, loud alarm time, options
    SettingsGrid* zone_grid = nullptr;         // lcdstrefy
    QComboBox* tamper_zone = nullptr;          // qmv_tamper_strefa
    QPushButton* address_screen_button = nullptr;   // AdvGlassButton8
    QPushButton* restart_button = nullptr;     // resetqmv
    QListWidget* output_mask = nullptr;        // outsster_mask
    QListWidget* gong_mask = nullptr;
    QListWidget* backlight_mask = nullptr;
    QListWidget* temp_sensor_mask = nullptr;   // templista_mask
    DualList* display_list = nullptr;          // inputs_list
    QTableWidget* status_grid = nullptr;       // lcdonline, written by the live views

private:
    QWidget* build_settings_tab();
    QWidget* build_display_tab();
    void restart_keypads();
    void show_address_screen();

    QTabWidget* tabs_ = nullptr;               // qmvtabs: "Ustawienia", "Opcje wyświetlania"
    QGroupBox* commands_group_ = nullptr;      // qmvoptions: "Opcje"
};
