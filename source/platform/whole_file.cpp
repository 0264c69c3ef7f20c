// whole_file.cpp - reading a file whole into memory. POSIX reads, so that a read error (a folder
// given as the file, an I/O fault) is told apart from an empty file.
#include "platform/whole_file.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads fd to its end into `content`; false when more than `limit` bytes came (the read stops
// there). errno tells a failed read: its value is set and the result is nothing.
std::optional<bool> read_to_end(int fd, std::string& content, std::size_t limit)
{
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            content.append(chunk, static_cast<std::size_t>(n));
            if (content.size() > limit) return false;
        } else if (n == 0) {
            return true;
        } else if (errno != EINTR) {
            return std::nullopt;
        }
    }
}

} // namespace

std::optional<std::string> read_whole_file(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string content;
    const std::optional<bool> read = read_to_end(fd, content, content.max_size());
    ::close(fd);
    if (!read) return std::nullopt;
    return content;
}

RegularFileRead read_regular_file(const std::filesystem::path& path, std::size_t limit)
{
    RegularFileRead result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        result.status = RegularFileRead::Status::not_regular;
    } else if (static_cast<std::uintmax_t>(info.st_size) > limit) {
        result.status = RegularFileRead::Status::too_large;
    } else {
        // The size may change while it is read: never more than the limit is taken.
        const std::optional<bool> read = read_to_end(fd, result.bytes, limit);
        if (!read) {
            result.error = errno;
            result.bytes.clear();
        } else if (!*read) {
            result.status = RegularFileRead::Status::too_large;
            result.bytes.clear();
        } else {
            result.status = RegularFileRead::Status::read;
        }
    }
    ::close(fd);
    return result;
}
