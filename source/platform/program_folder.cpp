// program_folder.cpp - the executable's folder and file (from /proc/self/exe) or a test's.
#include "platform/program_folder.h"

#include <mutex>
#include <system_error>

namespace {
std::mutex folder_lock;
std::filesystem::path override_folder;
std::filesystem::path override_file;
}

std::filesystem::path program_folder()
{
    {
        std::lock_guard lock(folder_lock);
        // The override is returned under the lock, but /proc is read outside it.
        if (!override_folder.empty()) return override_folder;
    }
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An unreadable link falls back to the working folder, and to an empty path if that fails too.
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

void set_program_folder(const std::filesystem::path& folder)
{
    std::lock_guard lock(folder_lock);
    override_folder = folder;
}

std::filesystem::path data_file(const std::filesystem::path& name)
{
    return program_folder() / "data" / name;
}

std::filesystem::path program_file()
{
    // The static is set once, on the first call, and is kept even after the file is replaced; a
    // link that cannot be read leaves it empty.
    static const std::filesystem::path executable = [] {
        std::error_code ec;
        return std::filesystem::read_symlink("/proc/self/exe", ec);
    }();
    std::lock_guard lock(folder_lock);
    // This takes the same lock as the folder override, so both overrides are read and set
    // consistently.
    return override_file.empty() ? executable : override_file;
}

void set_program_file(const std::filesystem::path& file)
{
    std::lock_guard lock(folder_lock);
    override_file = file;
}
