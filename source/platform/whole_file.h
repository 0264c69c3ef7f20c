// whole_file.h - reading a file whole into memory, the counterpart of write_file_atomically.
#pragma once
#include <filesystem>
#include <cstddef>
#include <optional>
#include <string>

// The file's bytes, or nothing when it cannot be opened or a read fails.
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

// A file that must be a regular file of at most `limit` bytes: opened without blocking (a FIFO
// or a device never hangs the reader) and checked on the opened descriptor before it is read.
struct RegularFileRead {
    enum class Status { read, not_regular, too_large, failed };
    Status status = Status::failed;
    int error = 0;          // errno of a failure
    std::string bytes;      // the file's bytes when read
};
RegularFileRead read_regular_file(const std::filesystem::path& path, std::size_t limit);
