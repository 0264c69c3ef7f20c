/*
 * Spawns the given program with stdin and stdout on pipes, stderr on lrzsz.log and the folder as
 * its working directory. A relay thread then copies bytes between those pipes and the
 * pseudo-terminal master, recording everything the program writes. It kills the child once the
 * deadline passes or stop_ is set. wait joins the relay, polls waitpid until the deadline and
 * closes the pipes. The destructor calls wait when nothing has reaped the child yet.
 */
#include "support/lrzsz_runner.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

LrzszRunner::LrzszRunner(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
                         int pty_master, bool space_repeated_eots, std::chrono::seconds limit)
    : deadline_(std::chrono::steady_clock::now() + limit), space_repeated_eots_(space_repeated_eots)
{
    int in_pipe[2], out_pipe[2];
    // O_CLOEXEC leaves only the dup2'd ends in the child; were our write end inherited too, the
    // child's stdin would never reach end of file.
    if (pipe2(in_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (pipe2(out_pipe, O_CLOEXEC) != 0) {
        ::close(in_pipe[0]);
        ::close(in_pipe[1]);
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in_pipe[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (folder / "lrzsz.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // posix_spawnp searches PATH for argv[0] and returns an error number instead of setting errno,
    // so strerror below takes that number.
    const int spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in_pipe[0]);
    ::close(out_pipe[1]);
    to_program_ = in_pipe[1];
    fcntl(to_program_, F_SETFL, O_NONBLOCK);   // a program that stops reading must not block the relay
    from_program_ = out_pipe[0];
    if (spawned != 0) {
        pid_ = -1;
        ::close(to_program_);
        ::close(from_program_);
        throw std::runtime_error(std::string("cannot start ") + arguments.front() + ": " + std::strerror(spawned));
    }
    // The relay is started last, once both descriptors are final, because it reads them without
    // locking.
    relay_ = std::thread([this, pty_master] { relay(pty_master); });
}

LrzszRunner::~LrzszRunner()
{
    if (!reaped_) {
        // With stop_ set, the relay kills the child within one poll turn of at most 100 ms instead
        // of waiting out the time limit.
        stop_ = true;
        wait();
    }
}

void LrzszRunner::relay(int pty_master)
{
    std::uint8_t chunk[4096];
    for (;;) {
        // left bounds the poll as well: with 250 ms left the poll waits 100 ms, with 40 ms left it
        // waits 40 ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
        if (left.count() <= 0 || stop_) {
            killed_ = true;
            ::kill(pid_, SIGKILL);
            return;
        }
        pollfd p[2] = {{from_program_, POLLIN, 0}, {pty_master, POLLIN, 0}};
        if (::poll(p, 2, static_cast<int>(std::min<long long>(left.count(), 100))) < 0) continue;
        if (p[0].revents) {
            const ssize_t n = ::read(from_program_, chunk, sizeof chunk);
            if (n <= 0) return;   // the program closed its output: it is ending
            {
                std::lock_guard l(lock_);
                sent_.insert(sent_.end(), chunk, chunk + n);
            }
            // Bytes from the program mean the next byte from our side begins a new unit, which is
            // the only place filter_to_program judges an EOT.
            at_unit_start_ = true;   // our side answers what the program said
            for (ssize_t done = 0; done < n;) {
                const ssize_t w = ::write(pty_master, chunk + done, static_cast<std::size_t>(n - done));
                if (w <= 0) return;
                done += w;
            }
        }
        if (p[1].revents & POLLIN) {
            ssize_t n = ::read(pty_master, chunk, sizeof chunk);
            if (n <= 0) return;
            n = static_cast<ssize_t>(filter_to_program(chunk, static_cast<std::size_t>(n)));
            for (ssize_t done = 0; done < n;) {
                const ssize_t w = ::write(to_program_, chunk + done, static_cast<std::size_t>(n - done));
                if (w <= 0) break;   // the program is not reading: drop the rest
                done += w;
            }
        }
    }
}

std::size_t LrzszRunner::filter_to_program(std::uint8_t* bytes, std::size_t count)
{
    constexpr std::uint8_t eot = 0x04;
    constexpr auto spacing = std::chrono::milliseconds(1500);
    if (!space_repeated_eots_) return count;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t b = bytes[i];
        if (at_unit_start_ && b == eot) {
            const auto now = std::chrono::steady_clock::now();
            // An EOT passed at 0 ms and repeated at 400 ms is dropped; one at 1600 ms passes and
            // restarts the 1.5 s window.
            if (now - last_eot_passed_ < spacing) continue;   // a repeat: dropped, the next may start a unit
            last_eot_passed_ = now;
        } else {
            at_unit_start_ = false;   // a block runs until the program answers it
        }
        bytes[kept++] = b;
    }
    return kept;
}

int LrzszRunner::wait()
{
    if (reaped_) return status_;
    // Joining first ensures the relay has stopped using both descriptors before they are closed.
    if (relay_.joinable()) relay_.join();
    ::close(to_program_);
    if (!killed_) {
        // Output closed; give the program until the deadline to exit.
        for (;;) {
            int status = 0;
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            if (stop_ || std::chrono::steady_clock::now() >= deadline_) {
                killed_ = true;
                break;
            }
            pollfd none{-1, 0, 0};
            ::poll(&none, 1, 10);
        }
    }
    // Reached when the relay or the loop above gave up; the blocking waitpid reaps the killed
    // child.
    if (killed_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        status_ = -1;
    }
    ::close(from_program_);
    // Later calls return the cached status without touching the closed descriptors.
    reaped_ = true;
    return status_;
}

std::vector<std::uint8_t> LrzszRunner::sent_by_program() const
{
    std::lock_guard l(lock_);
    return sent_;
}
