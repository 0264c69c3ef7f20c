// logic_page_script.cpp - LogicPage's script tab: the preview of the wizard's script with its size,
// and the script text file. The file is the lines of programview in the code page, each ended by
// CR LF, written whole through a temporary file; a load takes only a regular file of at most
// 1 MiB. A failed save or load says so in the status line, naming the file, and programview
// keeps its text. Window thread only.
#include <QLabel>
#include <QPlainTextEdit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "logic/interpreter_task.h"
#include "logic/logic_model.h"
#include "logic/logic_script_buffer.h"
#include "logic/window/logic_page.h"
#include "platform/atomic_file.h"
#include "platform/code_page.h"
#include "platform/qt/qt_platform.h"
#include "platform/report.h"
#include "platform/text_fill.h"
#include "platform/texts.h"
#include "platform/whole_file.h"

namespace {

// Builds the wizard's script for a preview and shows its size against the script buffer, saves
// programview's text as a code-page file, and loads such a file back into programview. The preview
// stores the row being edited, generates the script into logic_script and shows the editor form of
// it. A save converts each line from UTF-8 to the code page, ends it with CR LF and hands all the
// bytes to one atomic write. A load checks the file, converts its bytes back to UTF-8 and joins
// the lines with LF. Every failed file step beeps and puts a status text naming the path and the
// reason.
constexpr std::size_t script_file_limit = 1024 * 1024;
constexpr mode_t script_file_mode = 0644;   // a script holds no secret
const QString script_file_name = QStringLiteral("logika.txt");
const QString script_suffix = QStringLiteral("txt");

QString key_text(const char* key) { return qstr(text(key)); }

QString txt_filter(const char* key) { return key_text(key) + QStringLiteral(" (*.txt)"); }

// Gives the text that std::generic_category has for an errno value, so a failed write or read can
// be reported in words.
std::string error_text(int error) { return std::error_code(error, std::generic_category()).message(); }

// The status text of key is filled with the path first and the reason second, in that order.
void report_file_failure(const char* key, const std::string& path, const std::string& reason)
{
    error_beep();
    set_status(fill_text(text(key), {path, reason}));
}

} // namespace

// Returns the script's byte size, or nullopt when generation reports a range error (shown in a
// message box), when the script is not complete, or when the used variables do not fit.
// programview is replaced only on success. store_logic_row runs first so that the row being edited
// is part of the model before the script is generated.
std::optional<std::size_t> LogicPage::build_wizard_script()
{
    store_logic_row(current_logic_row);
    const ScriptResult result = generate_logic_script(logic_script);
    if (const auto* error = std::get_if<LogicRangeError>(&result)) {
        error_beep();
        show_message(text("IDS_815"), range_error_text(*error), false);
        return std::nullopt;
    }
    const std::string& script = std::get<std::string>(result);
    if (!script_is_complete(script) || !script_variables_fit(used_variables_list.size())) return std::nullopt;
    programview->clear();
    programview->setPlainText(qstr(script_editor_text(logic_script)));
    return script.size();
}

void LogicPage::PodgladClick()
{
    // build_wizard_script rewrites logic_script, so a preview is refused while a simulation runs.
    if (simulation_running) {
        error_beep();
        set_status(text("IDS_686"));
        return;
    }
    const std::optional<std::size_t> size = build_wizard_script();
    if (!size) return;
    // The free space is sizeof logic_script minus the script size; were the buffer 4096 bytes, a
    // 1000-byte script would show 1000 used and 3096 free.
    const long long n = static_cast<long long>(*size);
    codesizelabel->setText(key_text("IDS_683") + QString::number(n) + key_text("IDS_684")
                           + QString::number(static_cast<long long>(sizeof logic_script) - n) + key_text("IDS_242"));
}

void LogicPage::savescriptClick()
{
    const QString chosen = run_file_dialog({QStringLiteral("savescriptdialog"), QString(), script_file_name,
                                            txt_filter("IDS_739"), true, script_suffix});
    if (chosen.isEmpty()) return;
    const std::string text = programview->toPlainText().toStdString();
    std::string bytes;
    // Every line that script_lines gives, the last one included, is converted to the code page and
    // followed by CR LF.
    for (const std::string_view line : script_lines(text)) {
        bytes += to_code_page(line).bytes;
        bytes += "\r\n";
    }
    const std::string path = chosen.toStdString();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // errno is read straight after the failed write, before any other call can change it; a
    // successful save shows nothing.
    if (write_file_atomically(path, {data, bytes.size()}, script_file_mode)) return;
    report_file_failure("Tokno.script_save_failed", path, error_text(errno));
}

void LogicPage::loadscriptClick()
{
    const QString chosen = run_file_dialog({QStringLiteral("loadscriptdialog"), QString(), script_file_name,
                                            txt_filter("IDS_818"), false, script_suffix});
    if (chosen.isEmpty()) return;
    const std::string path = chosen.toStdString();
    // Paths that are not regular files and files over script_file_limit (1 MiB) are refused before
    // any conversion.
    const RegularFileRead read = read_regular_file(path, script_file_limit);
    switch (read.status) {
    case RegularFileRead::Status::read: break;
    case RegularFileRead::Status::not_regular:
        report_file_failure("Tokno.script_load_failed", path, text("Tokno.script_not_a_file"));
        return;
    case RegularFileRead::Status::too_large:
        report_file_failure("Tokno.script_load_failed", path, text("Tokno.script_too_large"));
        return;
    case RegularFileRead::Status::failed:
        report_file_failure("Tokno.script_load_failed", path, error_text(read.error));
        return;
    }
    // The code-page bytes become UTF-8, and the lines are then rejoined with LF alone.
    const std::string utf8 = from_code_page(read.bytes).bytes;
    QStringList lines;
    for (const std::string_view line : script_lines(utf8)) lines << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    // programview is changed only here, after every failing case has returned.
    programview->setPlainText(lines.join(QLatin1Char('\n')));
}
