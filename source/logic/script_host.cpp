// script_host.cpp - the host's default log and the builtin-table search.
#include "logic/script_host.h"

#include "platform/report.h"

void ScriptHost::log(std::string_view line) { log_message(line); }

const BuiltinEntry* find_builtin_in(std::span<const BuiltinEntry> table, std::string_view name)
{
    for (const BuiltinEntry& entry : table) {
        if (entry.name.empty()) break;
        if (entry.name == name) return &entry;
    }
    return nullptr;
}
