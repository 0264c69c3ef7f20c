// atomic_file.h - the one way the program writes a file: whole, into a temporary file of a unique
// name in the target's folder, synced, then renamed over the target. A failed write removes the
// temporary file and leaves the old target as it was. Any thread; POSIX only.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <sys/types.h>

// `mode` is applied exactly, whatever the umask (0600 for files that hold passwords).
// False when the file could not be written; errno tells why.
bool write_file_atomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, mode_t mode);
