// program_output.h - runs a program that no one here wrote (sha256sum, openssl) by its absolute
// path, without a shell, in a chosen folder, and gives what it wrote to its standard output.
// posix_spawn, so it is also safe in a test program whose threads run (no fork).
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Nothing when it cannot start or does not exit with 0; its standard error goes to the test's.
std::optional<std::string> program_output(std::vector<std::string> argv, const std::filesystem::path& folder);
