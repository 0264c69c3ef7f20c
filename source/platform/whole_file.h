// whole_file.h - reading a file whole into memory, the counterpart of write_file_atomically.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

// The file's bytes, or nothing when it cannot be opened or a read fails.
std::optional<std::string> read_whole_file(const std::filesystem::path& path);
