// program_folder.cpp - the executable's folder (from /proc/self/exe) or a test's folder.
#include "platform/program_folder.h"

#include <mutex>
#include <system_error>

namespace {
std::mutex folder_lock;
std::filesystem::path override_folder;
}

std::filesystem::path program_folder()
{
    {
        std::lock_guard lock(folder_lock);
        if (!override_folder.empty()) return override_folder;
    }
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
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
