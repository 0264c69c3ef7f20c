// logic_generator_fuzz.cpp - libFuzzer entry point: a LOGBIN section as a settings file or the
// panel brings it, shown in the wizard's cells as the logic page shows it, generated into the
// script with the shipped vocabulary, kept in the script buffer, and the script run by the
// interpreter on the test host (bounded as in script_interpreter_fuzz, with fewer checks: the
// generated script loops for ever). The input is the section's bytes; what it lacks stays zero.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "image/section_structures.h"
#include "logic/logic_cells.h"
#include "logic/logic_generator.h"
#include "logic/logic_model.h"
#include "logic/logic_script_buffer.h"
#include "logic/script_interpreter.h"
#include "logic/vocabulary_loader.h"
#include "platform/program_folder.h"
#include "support/fake_script_host.h"
#include "support/temp_program_folder.h"

namespace {

constexpr int checks_per_run = 500;

void run_script(const char* script)
{
    FakeScriptHost host;
    host.set_env_names({"tk1", "tk2", "tk3", "tk4", "ail"});
    host.queue_geti({0, 1, 1, 0, 1});
    host.stop_after_checks(checks_per_run);
    host.end_after_yields(checks_per_run);
    ScriptInterpreter interpreter(host);
    interpreter.run_script(std::string_view(script, std::strlen(script) + 1));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    set_program_folder(source_dir());
    logic_vocabulary = load_logic_vocabulary().vocabulary;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LogicProgram& program = logic_program;
    std::memset(&program, 0, sizeof program);
    std::memcpy(&program, data, std::min(size, sizeof program));

    const int rows = used_count(program.row_count, max_logic_rows);
    for (int row = 0; row < std::max(rows, 1); ++row) (void)logic_row_cells(program, row, logic_vocabulary);
    const TimerRelayCells relays = logic_timer_cells(program, logic_vocabulary);
    const LogicGenerationResult result = build_logic_script({program, rows, relays.rows, logic_vocabulary});
    const auto* generation = std::get_if<LogicGeneration>(&result);
    if (!generation) return 0;
    static char script[4096];
    keep_generation(*generation, program, script);
    if (script_is_complete(script)) run_script(script);
    return 0;
}
