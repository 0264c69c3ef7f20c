// logic_script_buffer.cpp - filling and showing logic_script.
#include "logic/logic_script_buffer.h"

#include <algorithm>
#include <cstring>

#include "image/program_values.h"
#include "logic/script_interpreter.h"
#include "platform/code_page.h"
#include "platform/report.h"
#include "platform/text_fill.h"
#include "platform/texts.h"

// Both lists are replaced whole by keep_generation and hold the lists of the last generation kept.
std::vector<std::string> edge_memory_list;
std::vector<std::string> used_variables_list;

void copy_script(std::string_view text, ScriptBuffer buffer)
{
    // At most 4095 bytes are copied, so the NUL at index n always falls inside the 4096-byte
    // buffer. A longer text is cut without notice.
    const std::size_t n = std::min(text.size(), max_script_length);
    std::memcpy(buffer.data(), text.data(), n);
    buffer[n] = '\0';
}

void keep_generation(const LogicGeneration& generation, LogicProgram& program, ScriptBuffer buffer)
{
    copy_script(generation.text, buffer);
    // The generation's count is narrowed to the 8 bits that relay_count stores.
    program.relay_count = static_cast<std::int8_t>(generation.relay_count);
    edge_memory_list = generation.edge_memories;
    used_variables_list = generation.used_variables;
}

bool script_is_complete(std::string_view script)
{
    // The placeholder anywhere in the script counts as an unfinished rule.
    if (script.find(placeholder_text) == std::string_view::npos) return true;
    message_box(text("IDS_679"), text("IDS_4"), BoxIcon::error);
    return false;
}

std::optional<std::string> variable_limit_refusal(std::size_t used_variables)
{
    // Exactly max_global_variables still fits, and one more is refused.
    if (used_variables <= max_global_variables) return std::nullopt;
    return fill_text(text("LogicEditor.too_many_variables"),
                     {std::to_string(used_variables), std::to_string(max_global_variables)});
}

bool script_variables_fit(std::size_t used_variables)
{
    const std::optional<std::string> refusal = variable_limit_refusal(used_variables);
    if (!refusal) return true;
    message_box(*refusal, text("IDS_4"), BoxIcon::error);
    return false;
}

std::vector<std::string_view> script_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // For "a\r\nb\n" the lines are "a" and "b": CR LF is one line end, and the final LF leaves
        // start at the end. For "a\n\nb" the empty middle line is kept.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return lines;
}

TextModeScript text_mode_script(std::string_view editor_text)
{
    TextModeScript script;
    for (std::string_view line : script_lines(editor_text)) {
        // The line is converted to the code page before it is cut, so the 255 limit counts
        // code-page bytes, and with the CR a line holds at most 256 bytes.
        std::string bytes = to_code_page(line).bytes;
        bytes.resize(std::min(bytes.size(), max_script_line_length));
        bytes += '\r';
        // The bytes never pass max_script_length, so room cannot underflow. A line that does not
        // fit is cut to room, and the loop stops.
        const std::size_t room = max_script_length - script.bytes.size();
        if (bytes.size() > room) {
            script.bytes.append(bytes, 0, room);
            script.cut = true;
            break;
        }
        script.bytes += bytes;
    }
    return script;
}

std::string script_editor_text(std::span<const char, 4096> buffer)
{
    // The search stops at 4095 bytes even when there is no NUL, so the buffer's last byte is never
    // read as text.
    const auto end = std::find(buffer.begin(), buffer.begin() + max_script_length, '\0');
    const std::string text = from_code_page(std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.begin()))).bytes;
    std::string shown;
    for (std::string_view line : script_lines(text)) {
        shown += line;
        shown += '\n';   // as text_mode_script reads it back: the last line end makes no line
    }
    return shown;
}
