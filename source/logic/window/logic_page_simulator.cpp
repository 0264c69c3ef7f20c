// logic_page_simulator.cpp - LogicPage's tab "Symulator": the grids of the simulated panel (inputs,
// outputs, markers, intgrid, binary_flags, analogvalues), the labels and the group "Symulacja";
// the start, pause, resume and end of a simulation; and the page as the program's SimulatorView.
// The user's check boxes and committed spin values go into simulated_panel at once; the
// simulator thread reads only that state and reaches the page only through blocking
// window-thread calls. Window thread only.
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cstring>

#include "image/published_timers.h"
#include "logic/interpreter_task.h"
#include "logic/logic_timers.h"
#include "logic/simulated_panel.h"
#include "logic/simulator_builtins.h"
#include "logic/window/integer_box.h"
#include "logic/window/logic_page.h"
#include "platform/qt/qt_platform.h"
#include "platform/report.h"
#include "platform/texts.h"
#include "views/control_texts.h"

namespace {

// Builds the simulator tab's grids and run controls, keeps simulated_panel in step with the user's
// edits, starts, pauses, resumes and ends the interpreter run on logic_script, and shows what the
// run reports. build_simulator_tab lays out the widgets and wires check boxes and edits straight
// into simulated_panel. init_simulator_grids writes the captions and clears the panel.
// start_simulation prepares the timers and the script and then starts the task. update_view and
// run_ended paint snapshots into the grids, and follow_simulation sets the buttons from
// simulation_running and the pause state after each change.
constexpr int simulator_row_height = 20;
constexpr int simulator_visible_rows = 8;   // a grid never shows fewer
constexpr int number_width = 30;
constexpr int marker_name_width = 34;   // "M16"
constexpr int check_width = 60;         // wide enough for the header "O1-O32"
constexpr int flag_width = 60;          // the header "Flagi" in every language ("Příznaky")
constexpr int picture_width = 24;
constexpr int flag_name_width = 32;
constexpr int value_width = 56;
constexpr int analog_name_width = 56;
constexpr int picture_size = 14;
constexpr int print_label_width = 160;
constexpr int grid_spacing = 4;

// The state pictures of outputs and markers: 0 off (a grey lamp), 1 on (a red one).
QPixmap state_picture(bool on)
{
    // The gradient is centred at 35% of the size from the top left, with a radius of 60%, so the
    // lamp looks lit from that corner. The 1-pixel inset keeps the outline inside the 14-pixel
    // pixmap.
    QPixmap picture(picture_size, picture_size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor face = on ? QColor(0xE0, 0x20, 0x20) : QColor(0xB8, 0xB8, 0xB8);
    QRadialGradient shine(picture_size * 0.35, picture_size * 0.35, picture_size * 0.6);
    shine.setColorAt(0, face.lighter(160));
    shine.setColorAt(1, face);
    painter.setBrush(shine);
    painter.setPen(QPen(face.darker(170), 1));
    painter.drawEllipse(QRectF(1, 1, picture_size - 2, picture_size - 2));
    return picture;
}

const QList<QPixmap>& state_pictures()
{
    // This is a function-local static, so the two lamps are drawn once, on the first call, and
    // every grid shares them. Index 0 is the off lamp and index 1 the on lamp; set_picture takes
    // these indexes.
    static const QList<QPixmap> pictures{state_picture(false), state_picture(true)};
    return pictures;
}

// A grid of the tab: row 0 the header, column 0 the captions, exactly as wide as its columns (and
// its scroll bar when the rows scroll within it).
SettingsGrid* simulator_grid(QWidget* parent, const char* name, int columns, int rows, std::initializer_list<int> widths,
                             bool scrolled = true)
{
    auto* grid = new SettingsGrid(columns, rows, parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->set_fixed(1, 1);
    grid->verticalHeader()->setDefaultSectionSize(simulator_row_height);
    grid->setVerticalScrollBarPolicy(scrolled ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The fixed width is the sum of the column widths. For inputs, {30, 60} gives 90; the scroll
    // bar's hinted width is added when the grid scrolls, and then two frame widths for both edges.
    int c = 0;
    int width = 0;
    for (const int w : widths) {
        grid->setColumnWidth(c++, w);
        width += w;
    }
    if (scrolled) width += grid->verticalScrollBar()->sizeHint().width();
    grid->setFixedWidth(width + 2 * grid->frameWidth());
    // A scrolling grid is at least 8 rows × 20 px tall plus its frames and may grow. A grid that
    // does not scroll is fixed to exactly its own rows × 20 px plus its frames.
    const int shown_rows = scrolled ? simulator_visible_rows : rows;
    grid->setMinimumHeight(shown_rows * simulator_row_height + 2 * grid->frameWidth());
    if (!scrolled) grid->setFixedHeight(shown_rows * simulator_row_height + 2 * grid->frameWidth());
    grid->set_pictures(state_pictures());
    return grid;
}

QString number_text(int n) { return QString::number(n); }

QString key_text(const char* key) { return qstr(text(key)); }

} // namespace

void LogicPage::build_simulator_tab()
{
    auto* row = new QHBoxLayout(symulatortab);
    row->setSpacing(grid_spacing);
    row->setContentsMargins(grid_spacing, grid_spacing, grid_spacing, grid_spacing);
    // Each grid has one row more than its item count; row 0 holds the header.
    inputs = simulator_grid(symulatortab, "inputs", 2, simulated_input_count + 1, {number_width, check_width});
    outputs = simulator_grid(symulatortab, "outputs", 3, simulated_output_count + 1,
                             {number_width, check_width, picture_width});
    markers = simulator_grid(symulatortab, "markers", 2, simulator_marker_count + 1, {marker_name_width, check_width});
    // markers get no check boxes and are disabled, so they only show the lamps that update_view
    // sets.
    markers->setEnabled(false);
    intgrid = simulator_grid(symulatortab, "intgrid", 2, simulator_counter_count + 1, {number_width, value_width});
    binary_flags = simulator_grid(symulatortab, "binary_flags", 2, env_flag_count + 1, {flag_name_width, flag_width});
    // The headers are the same in every language.
    inputs->set_cell(1, 0, QStringLiteral("I1-I24"));
    outputs->set_cell(1, 0, QStringLiteral("O1-O32"));
    markers->set_cell(1, 0, QStringLiteral("M1-M16"));
    intgrid->set_cell(1, 0, QStringLiteral("L1-L8"));
    // Unlike the fixed headers above, the flags header comes from a text key.
    set_column_keys(binary_flags, 1, {QStringLiteral("Tokno.binary_flags.0")});
    for (SettingsGrid* grid : {inputs, outputs, markers, intgrid, binary_flags}) row->addWidget(grid);

    auto* side = new QVBoxLayout;
    // Row 1 is the analog input in mV and the rows from 2 on are the temperatures; the
    // editing_closed handler below relies on this order.
    analogvalues = simulator_grid(symulatortab, "analogvalues", 2, 1 + 1 + simulated_temperature_count,
                                  {analog_name_width, value_width}, false);
    const QStringList analog_rows{QStringLiteral("AI[mV]"), QStringLiteral("T1[C]"), QStringLiteral("T2[C]"),
                                  QStringLiteral("T3[C]"), QStringLiteral("T4[C]")};
    for (int r = 0; r < analog_rows.size(); ++r) analogvalues->set_cell(0, r + 1, analog_rows[r]);
    side->addWidget(analogvalues, 0, Qt::AlignLeft);

    simulationgroup = new QGroupBox(symulatortab);
    simulationgroup->setObjectName(QStringLiteral("simulationgroup"));
    set_text_key(simulationgroup, QStringLiteral("Tokno.simulationgroup"));
    auto* controls = new QVBoxLayout(simulationgroup);
    // A button's object name is also its text key after "Tokno.", e.g. "Tokno.Uruchom". The
    // handler is connected to clicked.
    const auto button = [&](QPushButton*& made, const char* name, void (LogicPage::*handler)()) {
        made = new QPushButton(simulationgroup);
        made->setObjectName(QString::fromLatin1(name));
        set_text_key(made, QStringLiteral("Tokno.") + made->objectName());
        connect(made, &QPushButton::clicked, this, handler);
        controls->addWidget(made);
    };
    button(Uruchom, "Uruchom", &LogicPage::UruchomClick);
    button(Button2, "Button2", &LogicPage::Button2Click);
    button(stopbutton, "stopbutton", &LogicPage::stopbuttonClick);
    button(endsimulation, "endsimulation", &LogicPage::endsimulationClick);
    scriptprogress = new QProgressBar(simulationgroup);
    scriptprogress->setObjectName(QStringLiteral("scriptprogress"));
    scriptprogress->setRange(0, 0);   // busy while a run goes on
    scriptprogress->setTextVisible(false);
    controls->addWidget(scriptprogress);
    timelabel = new QLabel(simulationgroup);
    timelabel->setObjectName(QStringLiteral("timelabel"));
    timelabel->setTextFormat(Qt::PlainText);
    controls->addWidget(timelabel);
    side->addWidget(simulationgroup);

    plabel = new QLabel(symulatortab);
    plabel->setObjectName(QStringLiteral("plabel"));
    plabel->setTextFormat(Qt::PlainText);   // the script's text
    plabel->setWordWrap(true);
    plabel->setMinimumWidth(print_label_width);
    plabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Stretch 1 lets the print label take the side column's remaining height.
    side->addWidget(plabel, 1);
    row->addLayout(side);
    // The trailing stretch keeps the grids packed to the left.
    row->addStretch(1);

    integerbox = new IntegerBox(this);

    // These lambdas capture nothing of the page. They write into simulated_panel, the state the
    // simulator thread reads, and pass the grid row r unchanged.
    connect(inputs, &SettingsGrid::check_toggled, this, [](int, int r, bool on) { simulated_panel.set_input(r, on); });
    connect(outputs, &SettingsGrid::check_toggled, this,
            [](int, int r, bool on) { simulated_panel.set_output_box(r, on); });
    connect(binary_flags, &SettingsGrid::check_toggled, this,
            [](int, int r, bool on) { simulated_panel.set_env_box(r, on); });
    analogvalues->set_editor_query([this](int c, int r) { return analogvaluesGetEditorType(c, r); });
    // The value is read when an edit closes, as the trimmed cell text through toInt, which gives 0
    // for text that is not a number. Row 1 sets the analog input. A row r of 2 or more sets
    // temperature r − 1, e.g. row 3 (T2) sets temperature 2.
    connect(analogvalues, &SettingsGrid::editing_closed, this, [this](int, int r) {
        const std::int32_t value = analogvalues->cell(1, r).trimmed().toInt();
        if (r == 1) simulated_panel.set_analog_input(value);
        else simulated_panel.set_temperature(r - 1, value);
    });
    // Flag rows up to schedule_flag_count show schedule states from the run, so only the rows
    // after them can be edited.
    binary_flags->set_editor_query([this](int c, int r) {
        return binary_flagsCanEditCell(c, r) ? CellEditor::text() : CellEditor::none();
    });
    intgrid->set_editor_query([this](int c, int r) {
        return intgridCanEditCell(c, r) ? CellEditor::text() : CellEditor::none();
    });

    // The progress bar and time label show only during a run; follow_simulation then sets the
    // buttons for the idle state.
    scriptprogress->hide();
    timelabel->hide();
    follow_simulation();
}

// Row 1 is spun within the analog input's limits, and every other row within the temperature
// limits.
CellEditor LogicPage::analogvaluesGetEditorType(int, int row) const
{
    if (row == 1) return CellEditor::spin(analog_input_minimum, analog_input_maximum);
    return CellEditor::spin(temperature_minimum, temperature_maximum);
}

// Rows 1 to schedule_flag_count hold the state numbers that update_view writes; only the rows
// after them, which have check boxes, are editable.
bool LogicPage::binary_flagsCanEditCell(int, int row) const { return row > schedule_flag_count; }

// intgrid only shows counter values from update_view.
bool LogicPage::intgridCanEditCell(int, int) const { return false; }

// Puts every grid back to its idle state: numbered captions, unticked boxes, off lamps, empty
// counters and analog values of "0". Then simulated_panel is cleared as well.
void LogicPage::init_simulator_grids()
{
    for (int r = 1; r <= simulated_input_count; ++r) {
        inputs->set_cell(0, r, number_text(r));
        inputs->set_check_box(1, r, false);
    }
    for (int r = 1; r <= simulated_output_count; ++r) {
        outputs->set_cell(0, r, number_text(r));
        outputs->set_check_box(1, r, false);
        outputs->set_picture(2, r, 0);
    }
    for (int r = 1; r <= simulator_marker_count; ++r) {
        markers->set_cell(0, r, QStringLiteral("M") + number_text(r));
        markers->set_picture(1, r, 0);
    }
    for (int r = 1; r <= simulator_counter_count; ++r) {
        intgrid->set_cell(0, r, number_text(r));
        intgrid->set_cell(1, r, QString());
    }
    // The row count is set back to env_flag_count + 1 before filling. The first env_flag_count
    // entries of env_table name the rows in order.
    binary_flags->set_row_count(env_flag_count + 1);
    for (int r = 1; r <= env_flag_count; ++r) {
        binary_flags->set_cell(0, r, QString::fromLatin1(env_table[static_cast<std::size_t>(r - 1)].name));
        // The schedule rows get an empty text cell for update_view's state numbers; the other rows
        // get check boxes.
        if (r > schedule_flag_count) binary_flags->set_check_box(1, r, false);
        else binary_flags->set_cell(1, r, QString());
    }
    // The loop starts at row 1 to skip the header.
    for (int r = 1; r < analogvalues->rowCount(); ++r) analogvalues->set_cell(1, r, QStringLiteral("0"));
    // The pictures and shown_outputs agree from the start.
    shown_outputs = {};
    simulated_panel.clear();
}

void LogicPage::follow_simulation()
{
    // paused counts only while a run is going. The progress bar shows only for a run that is not
    // paused, and stopbutton's caption is IDS_688 when paused and IDS_682 otherwise.
    const bool running = simulation_running;
    const bool paused = running && interpreter_run_control.paused();
    Uruchom->setEnabled(!running);
    stopbutton->setEnabled(running);
    endsimulation->setEnabled(running);
    scriptprogress->setVisible(running && !paused);
    scriptprogress->setEnabled(running && !paused);
    set_text_key(stopbutton, QString::fromLatin1(paused ? "IDS_688" : "IDS_682"));
}

void LogicPage::start_simulation(int mode)
{
    // A stop that waits has not joined its run yet, even where the run's end has cleared
    // simulation_running.
    if (simulation_running || interpreter_task_running() || interpreter_task_stopping()) return;
    // Mode 0 builds the wizard's script into logic_script; any other mode takes the text-mode
    // script. The schedule timers are collected through the hook when one is set, otherwise
    // published, and then reset, before the script is taken.
    if (collect_schedule_timers) collect_schedule_timers();
    else publish_schedule_timers();
    reset_logic_timers();
    if (mode == 0) {
        if (!build_wizard_script()) return;
    } else {
        take_text_mode_script();
    }
    timelabel->setText(key_text("Tokno.timelabel") + QStringLiteral("0"));
    timelabel->show();
    plabel->clear();
    simulated_panel.set_print_text({});
    // simulation_running is set before the start call and cleared again if no task is running
    // afterwards, so a task that fails to start leaves the page idle.
    simulation_running = true;
    // strnlen bounds the view by the array's size when no NUL is found; a 1000-character script
    // ended by NUL gives a 1000-character view.
    start_interpreter_task(std::string_view(logic_script, strnlen(logic_script, sizeof logic_script)));
    if (!interpreter_task_running()) simulation_running = false;
    follow_simulation();
}

void LogicPage::UruchomClick()
{
    // start_simulation clears plabel once it gets going, so IDS_687 stays only when it returns
    // early, e.g. during a run or when the wizard script fails to build.
    plabel->setText(key_text("IDS_687"));
    start_simulation(0);
}

// Mode 1 runs the text-mode script.
void LogicPage::Button2Click() { start_simulation(1); }

void LogicPage::stopbuttonClick()
{
    // One button does both jobs. A running, unpaused simulation is paused; otherwise, while a task
    // is running, it is resumed.
    if (simulation_running && !interpreter_run_control.paused()) pause_interpreter_task();
    else if (interpreter_task_running()) resume_interpreter_task();
    follow_simulation();
}

void LogicPage::endsimulationClick() { EndSimulation(); }

void LogicPage::EndSimulation()
{
    // The controls go idle first. A paused run is resumed, then stopped and joined, and
    // simulation_running is cleared only after that join.
    if (!simulation_running) return;
    scriptprogress->hide();
    scriptprogress->setEnabled(false);
    stopbutton->setEnabled(false);
    endsimulation->setEnabled(false);
    timelabel->hide();
    Uruchom->setEnabled(true);
    if (interpreter_run_control.paused()) resume_interpreter_task();
    stop_interpreter_task();   // returns once the run has ended and its thread is joined
    simulation_running = false;
    follow_simulation();
}

void LogicPage::show_simulation_time(int seconds)
{
    // The elapsed seconds are appended to the label's text.
    timelabel->setText(key_text("Tokno.timelabel") + number_text(seconds));
}

void LogicPage::update_view(const SimulatorSnapshot& snapshot)
{
    // Counters and markers come as optionals, and an empty one leaves its cell as it is.
    for (int i = 0; i < simulator_counter_count; ++i)
        if (const auto& value = snapshot.counters[static_cast<std::size_t>(i)])
            intgrid->set_cell(1, i + 1, number_text(*value));
    for (int i = 0; i < simulator_marker_count; ++i)
        if (const auto& on = snapshot.markers[static_cast<std::size_t>(i)]) markers->set_picture(1, i + 1, *on ? 1 : 0);
    // refresh_simulated_outputs compares the snapshot with shown_outputs, updates them and flags
    // the changes, so only changed lamps are redrawn.
    const auto changed = refresh_simulated_outputs(snapshot.simulated_outputs, shown_outputs);
    for (int i = 0; i < simulated_output_count; ++i)
        if (changed[static_cast<std::size_t>(i)])
            outputs->set_picture(2, i + 1, shown_outputs[static_cast<std::size_t>(i)]);
    // The print text is replaced on every snapshot.
    plabel->setText(qstr(snapshot.print_text));
    // A schedule state below 0 leaves its cell unchanged.
    for (int i = 0; i < schedule_flag_count; ++i)
        if (const int state = snapshot.schedule_states[static_cast<std::size_t>(i)]; state >= 0)
            binary_flags->set_cell(1, i + 1, number_text(state));
}

std::int32_t LogicPage::ask_integer(const std::string& prompt, std::int32_t default_value)
{
    // integerbox asks on the window thread with the prompt and default and returns the number it
    // gets.
    return integerbox->ask(qstr(prompt), default_value);
}

void LogicPage::run_ended(const SimulatorSnapshot& last, const SimulationOutcome& outcome)
{
    // The buttons and the last snapshot are refreshed first. The first error goes into a message
    // box, unless the program is ending.
    follow_simulation();
    update_view(last);
    if (!outcome.first_error || interpreter_run_control.program_ending()) return;
    message_box(text("IDS_903") + "\n" + outcome.first_error->message(), text("IDS_4"), BoxIcon::error);
}
