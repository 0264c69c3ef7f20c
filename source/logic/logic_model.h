// logic_model.h - rules over the logic wizard's stored form (LogicProgram in image/): argument
// values, the condition accessor, count limits, the text pool and its references, and the
// editor's program-wide state. Engine code, no Qt; window thread only.
// Counts and references come from settings files and the panel: every reader here clamps them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "image/section_structures.h"

inline constexpr int max_logic_rows = 20;
inline constexpr int max_conditions = 4;
inline constexpr int max_then_statements = 8;
inline constexpr int max_else_statements = 4;
inline constexpr int max_start_values = 8;
inline constexpr int max_timer_relays = 20;
inline constexpr int max_statement_args = 8;
inline constexpr int max_text_reference = 19;      // references 1..19; slot 0 is never used
inline constexpr std::size_t pool_text_length = 30;
inline constexpr std::size_t row_name_length = 20;
inline constexpr int max_argument_index = 999;     // the highest index an argument value holds

// Editor state. current_logic_row is the row the wizard grids show; script_creation_mode is 0
// (wizard) or 1 (text editor) and travels as GeneralOptions::script_mode.
extern int current_logic_row;
extern int script_creation_mode;
int script_mode_of(const GeneralOptions& options);   // anything but 1 counts as 0

// One argument value (LogicStatement::args, LogicRow::cond_value) decoded.
struct ArgumentValue {
    enum class Kind { nothing, index, number };
    Kind kind = Kind::nothing;
    std::int64_t value = 0;     // the index or the number
};
// 0 nothing; 1..999 an index; v >= 1000 the number v - 1000; v < 0 the number v + 1000.
ArgumentValue decode_value(std::int32_t stored);
// n >= 0 is stored as n + 1000, n < 0 as n - 1000; nothing when that does not fit 32 bits.
std::optional<std::int32_t> encode_number(std::int64_t n);
// A cell without the blanks and tabs around it, as cells are matched and parsed.
std::string_view trimmed_cell(std::string_view cell);
// A cell as a stored number: blanks around it removed, an optional sign and decimal digits whose
// encoded form fits; an empty cell is the number 0. Nothing for any other text.
std::optional<std::int32_t> cell_number_value(std::string_view cell);

// Entry k (0..3) of the four condition columns of a row, copied out and in.
struct LogicCondition {
    std::uint16_t arg = 0;
    std::int32_t value = 0;
    std::uint16_t op = 0;
    std::uint8_t join = 0;
};
LogicCondition condition_of(const LogicRow& row, int k);
void set_condition(LogicRow& row, int k, const LogicCondition& condition);

// A count as the generator reads it: 0 or less gives no entries, above the maximum the maximum.
int used_count(int count, int maximum);
// A count as a show writes it back: 1 .. maximum.
std::int8_t shown_count(int count, int maximum);

// The text pool. A reference outside 1..19 is no text; a slot is read at most 30 characters,
// up to its NUL.
bool is_text_reference(int ref);
std::string pool_text_bytes(const LogicProgram& program, int ref);   // code page, "" for no text
std::string pool_text(const LogicProgram& program, int ref);         // UTF-8
// Writes the text into slot ref through text_to_field (code page, cut to 30). False when a
// character became '?'.
bool write_pool_text(LogicProgram& program, int ref, std::string_view utf8);
// True when a double-quoted string of the script can hold the text: no double quote (it ends
// the string), no CR (it ends the string and the line), no LF (script lines end with CR alone,
// and the editor splits lines on LF) and no NUL (it ends the script). The one rule for typed
// cells, loaded pool texts and the generator. All four are ASCII, so the bytes may be UTF-8 or
// the code page.
bool script_can_hold_text(std::string_view text);
// text_count as used: 0..19.
int handed_out_texts(const LogicProgram& program);
// A reference for a new text: the lowest free one above text_count while there is one, then the
// lowest one 1..19 that no statement within its grid's count uses; text_count follows. Nothing
// when all 19 are in use.
std::optional<int> new_text_reference(LogicProgram& program);

// Row names: 20 characters at most, read without relying on the NUL.
std::string row_name(const LogicProgram& program, int row);
void set_row_name(LogicProgram& program, int row, std::string_view utf8);

// The wizard's logic rows move under "+" and "-" of logiclist: insert_logic_row moves rows
// index.. up by one (the last one drops out) and leaves a new rule at index (every byte cleared,
// one condition and one statement in each grid); remove_logic_row moves the rows behind index
// down by one and leaves a new rule in the last place. An index outside 0..19 changes nothing.
void insert_logic_row(LogicProgram& program, int index);
void remove_logic_row(LogicProgram& program, int index);

// A new configuration's wizard: every byte cleared, one condition and one statement in each
// grid of every row, one start value and one relay, no row counted yet.
void clear_logic_program(LogicProgram& program);
