// qt_status_views.cpp - puts each view's texts and pictures into its controls. Window thread
// only. A control that does not exist (yet) is skipped; grids are written only where they have
// the cell.
#include "views/qt_status_views.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>
#include <string>

#include "views/analog_gauge.h"
#include "views/live_grid.h"
#include "views/round_shape.h"
#include "views/status_pictures.h"
#include "panel/panel_status.h"
#include "platform/report.h"
#include "panel/status_texts.h"
#include "settings/io_nodes.h"

namespace {

// Qt's QString::fromStdString reads the std::string as UTF-8.
QString qtext(const std::string& s) { return QString::fromStdString(s); }

// Refills a list box with `texts`, only when they differ from what it shows.
void refill_list(QListWidget* list, const std::vector<std::string>& texts)
{
    // A missing list box is skipped, so a caller may pass whatever control<QListWidget> found,
    // nullptr included.
    if (!list) return;
    QStringList items;
    for (const std::string& t : texts) items << qtext(t);
    QStringList shown;
    for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
    // The texts are compared first so that a frame bringing the same texts leaves the list box
    // alone, keeping its selection and scroll position. Any difference, even in order alone,
    // clears and refills it.
    if (shown == items) return;
    list->clear();
    list->addItems(items);
}

void show_names(LiveIoGrid* grid, const std::vector<std::string>& names)
{
    if (!grid) return;
    // Entry i of `names` goes to index i of the grid. Indices past the end of `names` keep the
    // names they had, and a missing grid is skipped.
    for (std::size_t i = 0; i < names.size(); ++i) grid->show_name(static_cast<int>(i), qtext(names[i]));
}

// The object names of the round lamps, in the order in which ShowRadioReceiverStatus reads the
// flags of shapes_red.
constexpr const char* shape_names[] = {"guzika", "guzikb", "guzikc", "guzikd"};

} // namespace

QtStatusViews::QtStatusViews(QWidget* main_window) : main_window_(main_window) {}

template <class T>
T* QtStatusViews::control(const char* name) const
{
    // findChild searches all descendants of the main window on every call. Once the QPointer has
    // reset because the main window is gone, every control counts as missing.
    return main_window_ ? main_window_->findChild<T*>(QLatin1String(name)) : nullptr;
}

QTableWidget* QtStatusViews::grid(std::string_view name) const
{
    // A kept QPointer that Qt reset because its grid was destroyed falls through to a fresh
    // search, so a new grid under the same name is found again.
    if (const auto kept = grids_.find(name); kept != grids_.end() && kept->second) return kept->second;
    if (!main_window_) return nullptr;
    // The length is passed because a string_view need not end in a null character.
    auto* found = main_window_->findChild<QTableWidget*>(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    // Only a hit is kept. A miss is searched again next time, so a grid made after the first frame
    // is still picked up.
    if (found) grids_[std::string(name)] = found;
    return found;
}

void QtStatusViews::ShowMainStatus(const StatusFrame& frame)
{
    const MainStatus status = frame.main_status();
    show_inputs(frame);
    show_outputs(status.outputs());
    show_online_status(frame);
    // show_outputs reads previous_outputs_ as the states last drawn, so it is overwritten only
    // after that call.
    previous_outputs_ = status.outputs();
    if (!frame.net_monitor_text.empty()) append_net_monitor_line(frame.net_monitor_text);
    follow_service_mode(status.service_mode());
    show_zones(status);
    show_trouble_lists(frame);
    // This is set last, so all of the first frame's drawing still sees outputs_drawn_ false.
    outputs_drawn_ = true;
}

void QtStatusViews::show_inputs(const StatusFrame& frame)
{
    if (!inputs_) return;
    const MainStatus status = frame.main_status();
    // Each of the frame_input_count inputs gets its picture from the main status and its line
    // value as text.
    for (int i = 0; i < frame_input_count; ++i) {
        inputs_->show_picture(i, input_picture(status, i));
        inputs_->show_value(i, qtext(line_value_text(frame.input_line_value(i))));
    }
}

void QtStatusViews::show_outputs(std::uint32_t outputs)
{
    if (!outputs_) return;
    // outputs_to_draw picks the outputs to redraw from the new states, the states last drawn and
    // whether a first drawing happened. Only those pictures are set.
    for (const OutputPicture& o : outputs_to_draw(outputs, previous_outputs_, outputs_drawn_))
        outputs_->show_picture(o.output, o.picture);
}

void QtStatusViews::show_online_status(const StatusFrame& frame)
{
    const OnlineStatusView view = online_status_view(frame, analog_scaling_on(analog_input));
    if (QTableWidget* online_status = grid("online_status")) {
        // Rows 0 to online_status_rows - 1 take the texts in order, in column 1 only. The modem
        // picture then goes to the modem row's column 1.
        for (int row = 0; row < online_status_rows; ++row)
            set_cell_text(online_status, row, 1, qtext(view.texts[static_cast<std::size_t>(row)]));
        set_cell_picture(online_status, row_modem_state, 1, dzwonki_picture(view.modem_picture));
    }
    if (auto* netlevel = control<QProgressBar>("netlevel")) netlevel->setValue(view.netlevel);
    // When the view brings no gauge value, the gauge keeps the value it shows.
    if (auto* gauge = control<AnalogGauge>("analoggauge"); gauge && view.gauge_value) gauge->set_value(*view.gauge_value);
}

void QtStatusViews::append_net_monitor_line(const std::string& line)
{
    auto* memo = control<QPlainTextEdit>("net_monitor");
    if (!memo) return;
    memo->appendPlainText(qtext(line));
    // net_monitor_must_empty decides from the line count after the append. When it says so, the
    // whole memo starts again empty.
    if (net_monitor_must_empty(memo->blockCount())) memo->clear();
}

void QtStatusViews::follow_service_mode(bool service_mode)
{
    int count = service_poll_count.load();
    const std::optional<bool> position = service_slider_position(count, service_mode);
    // service_slider_position works on a local copy of the counter and may change it. The count is
    // stored back before the early return, so it moves on even when the slider is missing.
    service_poll_count = count;
    auto* serwis = control<QAbstractButton>("serwis");
    if (!position || !serwis) return;
    const QSignalBlocker blocker(serwis);   // a frame is no user action: nothing is queued
    serwis->setChecked(*position);
}

void QtStatusViews::show_zones(const MainStatus& status)
{
    QTableWidget* zones = grid("strefa_online");
    if (!zones) return;
    const auto views = zone_views(status);
    for (int z = 0; z < frame_zone_count; ++z) {
        // Zone z is shown in row z + 1, so row 0 is never written. Column 2 takes the state text
        // and column 3 the memory picture.
        set_cell_text(zones, z + 1, 2, qtext(views[static_cast<std::size_t>(z)].state));
        set_cell_picture(zones, z + 1, 3, kulkionline_picture(views[static_cast<std::size_t>(z)].memory_picture));
    }
}

void QtStatusViews::show_trouble_lists(const StatusFrame& frame)
{
    const StatusListChanges changed = rebuild_status_lists(frame, module_table);
    const StatusLists& lists = status_lists();
    // Only the lists that rebuild_status_lists reports as changed are refilled, and refill_list
    // compares once more with what each box shows.
    if (changed.panel) refill_list(control<QListWidget>("awariapcb"), lists.panel_troubles);
    if (changed.modem) refill_list(control<QListWidget>("awariemodem"), lists.modem_troubles);
    if (changed.module) refill_list(control<QListWidget>("awarieexp"), lists.module_troubles);
}

void QtStatusViews::put(const GridTexts& cells)
{
    // Each cell names its own grid, so one GridTexts may write several grids. Each grid is found,
    // and then kept, through grid().
    for (const GridText& cell : cells) set_cell_text(grid(cell.grid), cell.row, cell.column, qtext(cell.text));
}

void QtStatusViews::ShowRadioReceiverStatus(const StatusFrame& frame)
{
    // The result texts are fetched once, on the first radio frame, and kept for the life of these
    // views.
    if (!radio_results_) radio_results_ = fetch_radio_result_texts();
    const RadioReceiverView view =
        radio_receiver_view(frame, module_table, *radio_results_, cell_text(grid("kv4stat"), 0, 1).toStdString());
    put(view.cells);
    if (view.status_text) {
        info_beep();
        show_view_status_text(*view.status_text);
    }
    // Without lamp states the lamps keep their colours. Otherwise each lamp turns red where its
    // flag is set and blue where it is not; set_fill repaints only on a change of colour.
    if (!view.shapes_red) return;
    for (std::size_t b = 0; b < std::size(shape_names); ++b)
        if (auto* shape = control<RoundShape>(shape_names[b])) shape->set_fill((*view.shapes_red)[b] ? Qt::red : Qt::blue);
}

void QtStatusViews::ShowPowerSupplyStatus(const StatusFrame& frame) { put(power_supply_texts(frame, module_table)); }
void QtStatusViews::ShowHubStatus(const StatusFrame& frame)
{
    // With no hub page set, the frame is dropped.
    if (hub_) hub_->show_hub_status(frame);
}

void QtStatusViews::ShowCameraStatus(const StatusFrame& frame) { put(camera_texts(frame, module_table)); }

void QtStatusViews::ShowIoNodes(const StatusFrame& frame)
{
    // With no sheet installed, the frame is dropped.
    if (IoNodeSheet* sheet = io_node_sheet()) sheet->show_io_nodes(frame);
}

void QtStatusViews::ShowKeypadStatus(const StatusFrame& frame, int keypad)
{
    put(keypad_status_texts(frame, module_table, keypad));
}

// The expander views ignore the frame: their texts come from module_table and the slot alone.
void QtStatusViews::ShowOutputExpander1(const StatusFrame&) { put(expander_texts(module_table, slot_output_expander_1)); }
void QtStatusViews::ShowOutputExpander2(const StatusFrame&) { put(expander_texts(module_table, slot_output_expander_2)); }
void QtStatusViews::ShowInputExpander1(const StatusFrame&) { put(expander_texts(module_table, slot_input_expander_1)); }
void QtStatusViews::ShowInputExpander2(const StatusFrame&) { put(expander_texts(module_table, slot_input_expander_2)); }

void QtStatusViews::ShowModuleVersions(const ModuleTable& stored) { put(module_version_texts(stored)); }

void QtStatusViews::show_input_names(const std::vector<std::string>& names) { show_names(inputs_, names); }
void QtStatusViews::show_output_names(const std::vector<std::string>& names) { show_names(outputs_, names); }
