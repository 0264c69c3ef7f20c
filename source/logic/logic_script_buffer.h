// logic_script_buffer.h - logic_script (section LOGTXT, 4096 bytes: NUL-terminated code-page text,
// lines ended by CR) filled from a generation or from the text editor, shown in the editor, and
// the check that a generated script holds no unfinished rule. Engine code, no Qt; window thread.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/section_structures.h"
#include "logic/logic_generator.h"

inline constexpr std::size_t max_script_length = 4095;
inline constexpr std::size_t max_script_line_length = 255;
using ScriptBuffer = std::span<char, 4096>;

// The generator's work lists of the last generation (edge memories, used variables).
extern std::vector<std::string> edge_memory_list;
extern std::vector<std::string> used_variables_list;

// The first 4095 characters of the text and a NUL.
void copy_script(std::string_view text, ScriptBuffer buffer);

// What a generation leaves behind: the script in the buffer, relay_count and the work lists.
void keep_generation(const LogicGeneration& generation, LogicProgram& program, ScriptBuffer buffer);

// False after the IDS_679 box when the text still holds "----".
bool script_is_complete(std::string_view script);

// A generated script declares one global for each of its used variables, and no run can declare
// more than max_global_variables: the line that refuses a script using more, naming both counts;
// nothing when they fit.
std::optional<std::string> variable_limit_refusal(std::size_t used_variables);
// False after a box with that line when the script uses more variables than a run can declare.
bool script_variables_fit(std::size_t used_variables);

// The editor's lines (UTF-8, split on CR, LF or CR LF; a line end at the very end makes no
// further line) as a script: each line in the code page, cut to 255 characters and ended by CR;
// the whole cut at 4095 characters, and then no further line is taken.
struct TextModeScript {
    std::string bytes;
    bool cut = false;   // the text passed 4095 characters
};
TextModeScript text_mode_script(std::string_view editor_text);

// The lines of a text, split on CR, LF or CR LF.
std::vector<std::string_view> script_lines(std::string_view text);

// The buffer as the editor shows it: up to its NUL, never more than 4095 characters, in UTF-8,
// each line followed by LF, so that text_mode_script gives the same lines back.
std::string script_editor_text(std::span<const char, 4096> buffer);
