// process_start.cpp - posix_spawn of a program by absolute path; no shell, no PATH search.
// Children that have ended are reaped at the next start so none lingers as a zombie.
#include "platform/process_start.h"

#include <cerrno>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

StartResult start_program(const std::filesystem::path& program, const std::vector<std::string>& arguments)
{
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    if (!program.is_absolute()) return StartResult::failed;
    if (access(program.c_str(), F_OK) != 0) return StartResult::not_found;

    std::vector<std::string> owned;
    owned.reserve(arguments.size() + 1);
    owned.push_back(program.string());
    owned.insert(owned.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc == ENOENT) return StartResult::not_found;
    return rc == 0 ? StartResult::started : StartResult::failed;
}

bool can_start_program(const std::filesystem::path& program)
{
    struct stat info {};
    return program.is_absolute() && ::stat(program.c_str(), &info) == 0 && S_ISREG(info.st_mode)
           && access(program.c_str(), X_OK) == 0;
}
