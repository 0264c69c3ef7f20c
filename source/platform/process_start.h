// process_start.h - starting another program by absolute path with an argument list, no shell
// and no search path.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

enum class StartResult { started, not_found, failed };

StartResult start_program(const std::filesystem::path& program, const std::vector<std::string>& arguments);
// True when `program` is a regular file that this user may run, so a start is worth trying.
bool can_start_program(const std::filesystem::path& program);
