// atomic_file.h - the one way the program writes a file: whole, into a temporary file of a unique
// name in the target's folder, synced, then renamed over the target. A failed write removes the
// temporary file and leaves the old target as it was. Any thread; POSIX only.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <sys/types.h>

// A save killed midway leaves its temporary file ".<name>.XXXXXX" beside the target. Each save
// first removes those of its own target (regular files of this user) last written more than this
// long ago; a save in progress, here or in a second instance, writes its file within seconds.
inline constexpr std::chrono::seconds stale_temporary_age{60};

// `mode` is applied exactly, whatever the umask (0600 for files that hold passwords).
// False when the file could not be written; errno tells why.
bool write_file_atomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, mode_t mode);
