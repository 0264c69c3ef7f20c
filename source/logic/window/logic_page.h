// logic_page.h - LogicPage, the logic processor's page of the main window: the wizard of rules
// (logic rows, conditions, then and else statements), the timer relays and start values, and the
// script text with the choice between wizard and text editor. Its routines move cell texts
// between the grids and logic_program; the rules they apply are engine code (logic/logic_cells.h,
// logic/logic_generator.h). Window thread only.
//
// The page lives on the main window's lppage; the configuration hub reaches it through
// init_logic_editor (new configuration), show_logic_config (after a load) and
// compile_logic_script (before a pack).
#pragma once
#include <QWidget>
#include <string>
#include <variant>

#include "logic/logic_range_error.h"
#include "logic/logic_script_buffer.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class SettingsGrid;

// Columns of the wizard grids; column 0 is the row number, row 0 the header.
namespace logic_columns {
inline constexpr int list_comment = 1, list_add = 2, list_remove = 3, list_count = 4;
inline constexpr int condition_first = 1, condition_add = 5, condition_remove = 6, condition_count = 7;
inline constexpr int statement_first = 1, statement_add = 11, statement_remove = 12, statement_count = 13;
inline constexpr int relay_first = 1, relay_time = 5, relay_add = 6, relay_remove = 7, relay_count = 8;
} // namespace logic_columns

class LogicPage : public QWidget {
    Q_OBJECT
public:
    explicit LogicPage(QWidget* parent = nullptr);

    // Page control and its tabs.
    QTabWidget* logiceditorpage = nullptr;
    QWidget* logicpage = nullptr;          // "Logika"
    QTabWidget* logicsheets = nullptr;     // its sub-tabs
    QWidget* wizardsheet = nullptr;        // "Kreator logiki"
    QWidget* timersheet = nullptr;         // "Przekaźniki czasowe"
    QWidget* startsheet = nullptr;         // "Wartości startowe"
    QWidget* logiccode = nullptr;          // "Podgląd skryptu logiki"

    // The wizard.
    SettingsGrid* logiclist = nullptr;
    QLabel* Labellogic = nullptr;
    SettingsGrid* Stringwarunek = nullptr;
    QGroupBox* thengroup = nullptr;
    SettingsGrid* StringFunkcja = nullptr;
    QGroupBox* elsegroup = nullptr;
    SettingsGrid* logicelse = nullptr;
    SettingsGrid* ltimersgrid = nullptr;
    SettingsGrid* initgrid = nullptr;

    // The script text.
    QPlainTextEdit* programview = nullptr;
    QGroupBox* scriptcreationmethod = nullptr;
    QButtonGroup* scriptcreationmethod_items = nullptr;   // button id = item index
    QLabel* codesizelabel = nullptr;

    // New configuration: loads the vocabulary, clears logic_program, logic_script and the script
    // text, and shows one empty rule in wizard mode.
    void init_logic_editor();
    // After a load: logic_program and logic_script onto the page.
    void show_logic_config();
    // Row n (0..19) and the start values into the wizard grids, and back.
    void show_logic_row(int n);
    void store_logic_row(int n);
    void show_logic_timers();
    void store_logic_timers();
    // Before a pack: logic_script from the text editor or from the wizard.
    void compile_logic_script();

    // The wizard's script into `buffer` (at most 4095 characters and a NUL), relay_count and the
    // work lists; the whole text, or the place that stopped the generation (the buffer unchanged).
    using ScriptResult = std::variant<std::string, LogicRangeError>;
    ScriptResult generate_logic_script(ScriptBuffer buffer);

    // The user chose an item of scriptcreationmethod.
    void scriptcreationmethodClick(int item);
    // A binder sets the item; both apply its effect on programview and logicpage.
    void show_script_creation_method(int item);
    int chosen_script_creation_method() const;   // 0 when none is checked

    // Labellogic: the row's number counted from 1, a full stop and its name.
    void show_row_label(int row, const QString& name);

private:
    void build_wizard_sheet();
    void build_timer_sheet();
    void build_start_sheet();
    void build_code_tab();
    void fill_logic_row(int n, bool report);   // report: each grid that stopped early
    void fill_logic_timers(bool report);
    void apply_script_creation_method(int item);
    void show_logic_list_row(int row, const QString& name);
    void show_generated_text(const std::string& script);
};

// The row buttons: 20 x 30 pixels, 20 x 28 in logiclist.
inline constexpr int logic_button_width = 20;
inline constexpr int logic_button_height = 30;
inline constexpr int logic_list_button_height = 28;
