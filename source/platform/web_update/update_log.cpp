// update_log.cpp - appending the web update's log lines. POSIX only.
#include "platform/web_update/update_log.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "platform/clock.h"

// Builds the whole line first, then opens the file afresh for each event and appends; a file that
// cannot be opened or written just loses the line.
void UpdateLog::write(std::string_view event) const
{
    if (file_.empty()) return;
    const std::time_t now = std::chrono::system_clock::to_time_t(current_clock().wall_time());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
    std::string line(stamp, length);
    // Line breaks become spaces, so one event never spreads over two log lines even when a caller
    // breaks the rule.
    for (const char c : event) line += (c == '\n' || c == '\r') ? ' ' : c;
    line += '\n';
    const int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    // Loops because write may take only part of the line: EINTR retries, while zero or any other
    // error gives up.
    for (std::size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}
