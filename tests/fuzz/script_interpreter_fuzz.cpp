// script_interpreter_fuzz.cpp - libFuzzer entry point: one script run on the input, cut to the
// simulator's 4095 bytes and ended by a NUL, on the test host with its builtins. Bounded by
// construction: the host stops the run after a fixed number of checks and yields, the
// interpreter's nesting limit bounds its recursion, and nothing sleeps.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "logic/script_interpreter.h"
#include "support/fake_script_host.h"

namespace {

constexpr std::size_t script_buffer = 4096;
constexpr int checks_per_run = 10000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::size_t length = size < script_buffer - 1 ? size : script_buffer - 1;
    std::vector<char> text(data, data + length);
    text.push_back('\0');

    FakeScriptHost host;
    host.set_env_names({"tk1", "tk2", "tk3", "tk4", "ail"});
    host.set_env_flag(0, 1);
    host.queue_geti({0, 1, 1, 0, 1});
    host.stop_after_checks(checks_per_run);
    host.end_after_yields(checks_per_run);
    ScriptInterpreter interpreter(host);
    interpreter.run_script(std::string_view(text.data(), text.size()));
    return 0;
}
