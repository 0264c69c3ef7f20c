// whole_file.cpp - reading a file whole into memory. POSIX reads, so that a read error (a folder
// given as the file, an I/O fault) is told apart from an empty file.
#include "platform/whole_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

std::optional<std::string> read_whole_file(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string content;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            content.append(chunk, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return content;
}
