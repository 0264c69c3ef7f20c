// logic_page.h - LogicPage, the logic processor's page of the main window: the wizard of rules
// (logic rows, conditions, then and else statements), the timer relays and start values, the
// script text with the choice between wizard and text editor, its preview and file, and the tab
// "Symulator" that runs the script against a simulated panel. Its routines move cell texts
// between the grids and logic_program; the rules they apply are engine code (logic/logic_cells.h,
// logic/logic_generator.h, logic/interpreter_task.h). Window thread only.
//
// The page lives on the main window's lppage; the configuration hub reaches it through
// init_logic_editor (new configuration), show_logic_config (after a load) and
// compile_logic_script (before a pack). It is the program's SimulatorView: the simulator thread
// reaches it only through blocking window-thread calls.
#pragma once
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "logic/logic_range_error.h"
#include "logic/logic_script_buffer.h"
#include "logic/simulator_view.h"
#include "views/file_dialog.h"
#include "views/settings_grid.h"

class IntegerBox;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class ScriptHighlighter;

// Columns of the wizard grids; column 0 is the row number, row 0 the header.
namespace logic_columns {
inline constexpr int list_comment = 1, list_add = 2, list_remove = 3, list_count = 4;
inline constexpr int condition_first = 1, condition_add = 5, condition_remove = 6, condition_count = 7;
inline constexpr int statement_first = 1, statement_add = 11, statement_remove = 12, statement_count = 13;
inline constexpr int relay_first = 1, relay_time = 5, relay_add = 6, relay_remove = 7, relay_count = 8;
} // namespace logic_columns

class LogicPage : public QWidget, public SimulatorView {
    Q_OBJECT
public:
    explicit LogicPage(QWidget* parent = nullptr);
    ~LogicPage() override;   // a run still going is ended first

    // Page control and its tabs.
    QTabWidget* logiceditorpage = nullptr;
    QWidget* logicpage = nullptr;          // "Logika"
    QTabWidget* logicsheets = nullptr;     // its sub-tabs
    QWidget* wizardsheet = nullptr;        // "Kreator logiki"
    QWidget* timersheet = nullptr;         // "Przekaźniki czasowe"
    QWidget* startsheet = nullptr;         // "Wartości startowe"
    QWidget* logiccode = nullptr;          // "Podgląd skryptu logiki"
    QWidget* symulatortab = nullptr;       // "Symulator"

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
    QPushButton* Podglad = nullptr;        // "Wygeneruj skrypt z kreatora"
    QPushButton* loadscript = nullptr;
    QPushButton* savescript = nullptr;
    ScriptHighlighter* programview_styler = nullptr;

    // The simulator: the simulated panel's grids, the script's counters and markers.
    SettingsGrid* inputs = nullptr;
    SettingsGrid* outputs = nullptr;
    SettingsGrid* markers = nullptr;
    SettingsGrid* intgrid = nullptr;
    SettingsGrid* binary_flags = nullptr;
    SettingsGrid* analogvalues = nullptr;
    QLabel* plabel = nullptr;              // the text of print
    QLabel* timelabel = nullptr;
    QProgressBar* scriptprogress = nullptr;
    QGroupBox* simulationgroup = nullptr;  // "Symulacja"
    QPushButton* Uruchom = nullptr;
    QPushButton* stopbutton = nullptr;
    QPushButton* endsimulation = nullptr;
    QPushButton* Button2 = nullptr;
    IntegerBox* integerbox = nullptr;      // the question of ibox

    // What the main window lends the page: its file dialog, and the collect of the schedule
    // timers that publishes them for the simulator (without one the records are published as
    // they stand).
    std::function<QString(const FileDialogRequest&)> run_file_dialog;
    std::function<void()> collect_schedule_timers;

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

    // Row buttons of the wizard grids (column, row of the button clicked).
    void StringwarunekButtonClick(int column, int row);
    void StringFunkcjaButtonClick(int column, int row);
    void logicelseButtonClick(int column, int row);
    void initgridButtonClick(int column, int row);
    void ltimersgridButtonClick(int column, int row);
    void logiclistButtonClick(int column, int row);
    // The user selected cell (column, row) of logiclist; the label follows a name as it is typed.
    void logiclistSelectCell(int column, int row);
    void logiclistKeyUp(const QString& typed);
    // The cell editors of the wizard grids.
    CellEditor logiclistGetEditorType(int column, int row) const;
    CellEditor StringwarunekGetEditorType(int column, int row) const;
    CellEditor StringFunkcjaGetEditorType(int column, int row) const;
    CellEditor logicelseGetEditorType(int column, int row) const;
    CellEditor initgridGetEditorType(int column, int row) const;
    CellEditor ltimersgridGetEditorType(int column, int row) const;

    // The script tab.
    void PodgladClick();
    void savescriptClick();
    void loadscriptClick();

    // The simulation.
    void init_simulator_grids();
    // 0 from the wizard, 1 from the text in programview.
    void start_simulation(int mode);
    void UruchomClick();
    void Button2Click();
    void stopbuttonClick();   // pause or resume
    void endsimulationClick();
    void EndSimulation();
    // virt_timers: the time of the run in whole seconds.
    void show_simulation_time(int seconds);
    CellEditor analogvaluesGetEditorType(int column, int row) const;
    bool binary_flagsCanEditCell(int column, int row) const;
    bool intgridCanEditCell(int column, int row) const;

    // SimulatorView, on the window thread.
    void update_view(const SimulatorSnapshot& snapshot) override;
    std::int32_t ask_integer(const std::string& prompt, std::int32_t default_value) override;
    void run_ended(const SimulatorSnapshot& last, const SimulationOutcome& outcome) override;

private:
    void build_wizard_sheet();
    void build_timer_sheet();
    void build_start_sheet();
    void build_code_tab();
    void build_simulator_tab();
    void connect_wizard_handlers();
    void follow_simulation();   // the buttons and the progress as the simulation stands
    // Stores the shown row, generates logic_script and checks it; the length of the generated
    // text once programview shows it, nothing after the report of a refusal.
    std::optional<std::size_t> build_wizard_script();
    void take_text_mode_script();
    void logic_list_insert(int row);
    void logic_list_remove(int row);
    void show_current_logic_row();
    void fill_logic_row(int n, bool report);   // report: each grid that stopped early
    void fill_logic_timers(bool report);
    void apply_script_creation_method(int item);
    void show_logic_list_row(int row, const QString& name);
};

// The row buttons: 20 x 30 pixels, 20 x 28 in logiclist.
inline constexpr int logic_button_width = 20;
inline constexpr int logic_button_height = 30;
inline constexpr int logic_list_button_height = 28;
