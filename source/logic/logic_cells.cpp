// logic_cells.cpp - the show and store rules of the wizard grids over LogicProgram.
#include "logic/logic_cells.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "image/program_values.h"
#include "logic/logic_model.h"
#include "platform/report.h"
#include "platform/text_fill.h"
#include "platform/texts.h"

namespace {

// A relay index byte of this value shows as none. index8 stores it for a name not found or for an
// index of 255 or more.
constexpr std::uint8_t no_relay_index = 0xFF;
// A byte with bit 7 set shows as none only when its list is too short to hold it; otherwise it is
// an ordinary entry.
constexpr std::uint8_t relay_none_bit = 0x80;

// Ends the filling of a grid; caught where the grid is filled.
struct ShowStopped {
    VocabularyListId list;
};

std::string entry_of(const LogicVocabulary& v, VocabularyListId id, std::size_t index)
{
    const std::optional<std::string_view> e = v.list(id).at(index);
    // A missing entry throws rather than returning, so one bad index ends the filling of the whole
    // grid in fill_rows.
    if (!e) throw ShowStopped{id};
    return std::string(*e);
}

std::string value_cell(const LogicVocabulary& v, std::int32_t stored)
{
    const ArgumentValue value = decode_value(stored);
    // A number is shown in decimal. A name index is looked up in the arguments list, so an index
    // beyond that list stops the grid.
    if (value.kind == ArgumentValue::Kind::number) return std::to_string(value.value);
    return entry_of(v, VocabularyListId::arguments, static_cast<std::size_t>(value.value));   // index 0 included
}

StatementCells statement_cells(const LogicProgram& program, const LogicStatement& st, const LogicVocabulary& v)
{
    StatementCells cells;
    cells[0] = entry_of(v, VocabularyListId::results, st.result);
    cells[1] = entry_of(v, VocabularyListId::functions, st.function);
    // All eight argument cells are filled first. A statement with a pool text then shows that text
    // in A1's place, whatever args[0] holds.
    for (int a = 0; a < max_statement_args; ++a) cells[2 + a] = value_cell(v, st.args[a]);
    if (is_text_reference(st.text_ref)) cells[2] = pool_text(program, st.text_ref);
    return cells;
}

ConditionCells condition_cells(const LogicCondition& c, const LogicVocabulary& v)
{
    // Each column has its own list, and an index outside that list throws ShowStopped for this
    // row.
    return {entry_of(v, VocabularyListId::condition_args, c.arg), entry_of(v, VocabularyListId::comparisons, c.op),
            value_cell(v, c.value), entry_of(v, VocabularyListId::joiners, c.join)};
}

// Fills `count` rows through make(k); from a row whose lookup fails on, the rows are empty and
// the place is recorded.
template <class Cells, class Make, class Empty>
std::vector<Cells> fill_rows(int count, LogicPlace place, std::vector<LogicRangeError>& errors, Make make, Empty empty)
{
    std::vector<Cells> rows;
    // Rows are filled in order. At the first failing row k, the place records k and its list, and
    // rows k to count-1 become empty cells, so the vector always has count entries. For example,
    // count 5 failing at k 2 gives two filled rows and three rows of "----". Only the first
    // failure of a grid is recorded.
    for (int k = 0; k < count; ++k) {
        try {
            rows.push_back(make(k));
        } catch (const ShowStopped& stop) {
            place.entry = k;
            errors.push_back({place, stop.list});
            rows.resize(static_cast<std::size_t>(count), empty());
            break;
        }
    }
    return rows;
}

std::string relay_cell(const LogicVocabulary& v, VocabularyListId id, std::uint8_t index)
{
    // For example, index 0x85 shows "----" with a list of 10 entries, but entry 133 with a list of
    // 200.
    const bool none = index == no_relay_index || ((index & relay_none_bit) && index >= v.list(id).size());
    return none ? placeholder_text : entry_of(v, id, index);
}

std::uint16_t index16(const VocabularyList& list, std::string_view cell)
{
    // A later show of a cell stored as 0xFFFF stops its grid unless the list has that many
    // entries.
    return static_cast<std::uint16_t>(list.find(trimmed_cell(cell)));   // -1 is stored as 0xFFFF
}

std::uint8_t index8(const VocabularyList& list, std::string_view cell)
{
    const int index = list.find(trimmed_cell(cell));
    // Indexes of 255 and above cannot be told from none, so they are stored as 0xFF too.
    return index < 0 || index >= no_relay_index ? no_relay_index : static_cast<std::uint8_t>(index);
}

// The index of a name an argument value can hold, or -1.
int argument_index(const LogicVocabulary& v, std::string_view cell)
{
    const int index = v.arguments_list.find(trimmed_cell(cell));
    // A name past max_argument_index counts as not found, so the cell is then tried as a number
    // and then as a text.
    return index <= max_argument_index ? index : -1;
}

struct StoreRefusals {
    bool unscriptable = false;
    bool text_limit = false;
};

void store_statement(LogicProgram& program, LogicStatement& slot, const StatementCells& cells, bool start_value,
                     const LogicVocabulary& v, StoreRefusals& refused)
{
    // Works on a copy that is written back whole at the end. Fields not set below, such as an
    // existing text_ref, carry over from the slot.
    LogicStatement st = slot;
    st.result = index16(v.results_list, cells[0]);
    st.function = index16(v.functions_list, cells[1]);
    bool has_text = false;
    for (int a = 0; a < max_statement_args; ++a) {
        const std::string& cell = cells[2 + a];
        // Each argument cell is tried first as an argument name, then as a number, and only then
        // as a text, so a name wins over a number spelled the same.
        if (const int index = argument_index(v, cell); index >= 0) {
            st.args[a] = index;
            continue;
        }
        if (const std::optional<std::int32_t> number = cell_number_value(cell)) {
            st.args[a] = *number;
            continue;
        }
        has_text = true;
        if (!script_can_hold_text(cell)) {
            refused.unscriptable = true;
            continue;
        }
        std::optional<int> ref;
        // All text cells of one statement share its single reference. One already held is reused
        // and its pool text overwritten; only when none is held is a new one taken.
        if (is_text_reference(st.text_ref)) ref = st.text_ref;
        else ref = new_text_reference(program);
        if (!ref) {
            refused.text_limit = true;
            continue;
        }
        st.text_ref = static_cast<std::int8_t>(*ref);
        write_pool_text(program, *ref, cell);
        if (!start_value) st.args[a] = 0;   // a start value's argument keeps its old value
    }
    // A statement whose cells hold no text gets reference 0.
    if (!has_text) st.text_ref = 0;
    slot = st;
}

void store_statements(LogicProgram& program, LogicStatement* slots, std::span<const StatementCells> rows,
                      int maximum, bool start_values, const LogicVocabulary& v, StoreRefusals& refused)
{
    // Rows past maximum are ignored, and slots past the grid's rows keep what they held.
    const std::size_t n = std::min(rows.size(), static_cast<std::size_t>(maximum));
    for (std::size_t s = 0; s < n; ++s) store_statement(program, slots[s], rows[s], start_values, v, refused);
}

std::int8_t grid_count(std::size_t rows, int maximum)
{
    // The grid's row count is capped at maximum, then passed through shown_count, the same rule
    // the show applies to counts.
    return shown_count(static_cast<int>(std::min<std::size_t>(rows, static_cast<std::size_t>(maximum))), maximum);
}

} // namespace

ConditionCells empty_condition_cells()
{
    ConditionCells cells;
    cells.fill(placeholder_text);
    return cells;
}

StatementCells empty_statement_cells()
{
    StatementCells cells;
    cells.fill(placeholder_text);
    return cells;
}

RelayCells empty_relay_cells()
{
    // The time column starts at "0", so that it reads as a number.
    return {placeholder_text, placeholder_text, placeholder_text, placeholder_text, "0"};
}

LogicRowCells logic_row_cells(LogicProgram& program, int n, const LogicVocabulary& v)
{
    // An out-of-range n is clamped to the first or last row.
    n = std::clamp(n, 0, max_logic_rows - 1);
    LogicRow& row = program.rows[n];
    // The counts are corrected in the program itself, so the show and later stores agree on them.
    row.cond_count = shown_count(row.cond_count, max_conditions);
    row.then_count = shown_count(row.then_count, max_then_statements);
    row.else_count = shown_count(row.else_count, max_else_statements);
    program.start_count = shown_count(program.start_count, max_start_values);

    LogicRowCells cells;
    using Kind = LogicPlace::Kind;
    cells.conditions = fill_rows<ConditionCells>(
        row.cond_count, {Kind::condition, n, 0}, cells.errors,
        [&](int k) { return condition_cells(condition_of(row, k), v); }, empty_condition_cells);
    // The three statement grids share one filler; they differ only in the slots, the count, and
    // the kind recorded on a failure.
    const auto statements = [&](const LogicStatement* slots, int count, Kind kind) {
        return fill_rows<StatementCells>(
            count, {kind, n, 0}, cells.errors, [&](int k) { return statement_cells(program, slots[k], v); },
            empty_statement_cells);
    };
    cells.then_statements = statements(row.then_statements, row.then_count, Kind::then_statement);
    cells.else_statements = statements(row.else_statements, row.else_count, Kind::else_statement);
    // The start values belong to the program, not to row n, and are filled with every row.
    cells.start_values = statements(program.start_values, program.start_count, Kind::start_value);
    return cells;
}

TimerRelayCells logic_timer_cells(LogicProgram& program, const LogicVocabulary& v)
{
    program.relay_count = shown_count(program.relay_count, max_timer_relays);
    TimerRelayCells cells;
    std::vector<LogicRangeError> errors;
    cells.rows = fill_rows<RelayCells>(
        program.relay_count, {LogicPlace::Kind::timer_relay, 0, 0}, errors,
        [&](int i) {
            const LogicTimerRelay relay = program.relays[i];
            const std::int32_t time = relay.time;
            return RelayCells{relay_cell(v, VocabularyListId::timer_types, relay.type),
                              relay_cell(v, VocabularyListId::arguments, relay.input),
                              relay_cell(v, VocabularyListId::arguments, relay.reset),
                              relay_cell(v, VocabularyListId::results, relay.result), std::to_string(time)};
        },
        empty_relay_cells);
    // Only the first stopped relay is reported; the grid stops filling there anyway.
    if (!errors.empty()) cells.error = errors.front();
    return cells;
}

void store_logic_row_cells(LogicProgram& program, int n, const LogicRowInput& grids, const LogicVocabulary& v)
{
    n = std::clamp(n, 0, max_logic_rows - 1);
    LogicRow& row = program.rows[n];
    // The counts come from the grid sizes, capped at their maxima, and not from what is later
    // stored.
    row.cond_count = grid_count(grids.conditions.size(), max_conditions);
    row.then_count = grid_count(grids.then_statements.size(), max_then_statements);
    row.else_count = grid_count(grids.else_statements.size(), max_else_statements);
    program.start_count = grid_count(grids.start_values.size(), max_start_values);

    const std::size_t conditions = std::min(grids.conditions.size(), static_cast<std::size_t>(max_conditions));
    for (std::size_t k = 0; k < conditions; ++k) {
        const ConditionCells& cells = grids.conditions[k];
        LogicCondition c;
        c.arg = index16(v.condition_args_list, cells[0]);
        c.op = index16(v.comparisons_list, cells[1]);
        c.join = static_cast<std::uint8_t>(v.joiners_list.find(trimmed_cell(cells[3])));   // -1 is stored as 0xFF
        if (const int index = argument_index(v, cells[2]); index >= 0) c.value = index;
        else c.value = cell_number_value(cells[2]).value_or(0);   // neither a name nor a number: 0
        set_condition(row, static_cast<int>(k), c);
    }

    // The refusals of all three grids are gathered, so each box shows at most once per store,
    // after everything has been stored.
    StoreRefusals refused;
    store_statements(program, row.then_statements, grids.then_statements, max_then_statements, false, v, refused);
    store_statements(program, row.else_statements, grids.else_statements, max_else_statements, false, v, refused);
    store_statements(program, program.start_values, grids.start_values, max_start_values, true, v, refused);
    if (refused.text_limit) message_box(text("IDS_791"), text("IDS_4"), BoxIcon::error);
    if (refused.unscriptable) message_box(text("LogicEditor.quote_refused"), text("IDS_4"), BoxIcon::error);
}

std::vector<LogicPlace> drop_unscriptable_texts(LogicProgram& program)
{
    std::vector<LogicPlace> places;
    // Every slot up to maximum is cleared, past the shown count too, so a hidden statement cannot
    // bring the dropped text back. Only shown statements are reported.
    const auto drop = [&](LogicStatement* slots, int maximum, int shown, LogicPlace place, int ref) {
        for (int s = 0; s < maximum; ++s) {
            LogicStatement st = slots[s];
            if (st.text_ref != ref) continue;
            st.text_ref = 0;
            slots[s] = st;
            place.entry = s;
            if (s < shown) places.push_back(place);
        }
    };
    using Kind = LogicPlace::Kind;
    // Rows past row_count are still cleaned, but their shown count is taken as 0, so they report
    // nothing.
    const int rows = shown_count(program.row_count, max_logic_rows);
    // References run from 1 to max_text_reference; 0 stands for no text.
    for (int ref = 1; ref <= max_text_reference; ++ref) {
        if (script_can_hold_text(pool_text_bytes(program, ref))) continue;
        std::memset(program.texts[ref], 0, sizeof program.texts[ref]);
        drop(program.start_values, max_start_values, shown_count(program.start_count, max_start_values),
             {Kind::start_value, 0, 0}, ref);
        for (int r = 0; r < max_logic_rows; ++r) {
            LogicRow& row = program.rows[r];
            const bool in_use = r < rows;
            drop(row.then_statements, max_then_statements,
                 in_use ? shown_count(row.then_count, max_then_statements) : 0, {Kind::then_statement, r, 0}, ref);
            drop(row.else_statements, max_else_statements,
                 in_use ? shown_count(row.else_count, max_else_statements) : 0, {Kind::else_statement, r, 0}, ref);
        }
    }
    // In the order the wizard shows them: start values, then each row's statements.
    std::stable_sort(places.begin(), places.end(), [](const LogicPlace& a, const LogicPlace& b) {
        const auto key = [](const LogicPlace& p) {
            // Start values sort before every row's statements. Within the rows, places sort by
            // row, then by kind in its declared order, then by entry.
            return std::tuple(p.kind != LogicPlace::Kind::start_value, p.row, p.kind, p.entry);
        };
        return key(a) < key(b);
    });
    return places;
}

void report_dropped_texts(std::span<const LogicPlace> places)
{
    // No beep and no lines when no statement lost its text.
    if (places.empty()) return;
    error_beep();
    for (const LogicPlace& place : places)
        show_message(text("IDS_815"), fill_text(text("LogicEditor.loaded_text_dropped"), {logic_place_text(place)}),
                     false);
}

void store_timer_relay(LogicTimerRelay& relay, const RelayCells& cells, const LogicVocabulary& v)
{
    // A name not found, or one at index 255 or more, is stored as 0xFF, which shows as "----".
    relay.type = index8(v.timer_types_list, cells[0]);
    relay.input = index8(v.arguments_list, cells[1]);
    relay.reset = index8(v.arguments_list, cells[2]);
    relay.result = index8(v.results_list, cells[3]);
}

void store_logic_list(LogicProgram& program, std::span<const std::string> names)
{
    // Names past max_logic_rows are ignored, and rows past the list's length keep their old names.
    program.row_count = grid_count(names.size(), max_logic_rows);
    const std::size_t n = std::min(names.size(), static_cast<std::size_t>(max_logic_rows));
    for (std::size_t i = 0; i < n; ++i) set_row_name(program, static_cast<int>(i), names[i]);
}
