// whole_file.cpp - reading a file whole into memory. POSIX reads, so that a read error (a folder
// given as the file, an I/O fault) is told apart from an empty file.
#include "platform/whole_file.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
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
        std::string content;
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n > 0) {
                content.append(chunk, static_cast<std::size_t>(n));
                if (content.size() > limit) {
                    result.status = RegularFileRead::Status::too_large;
                    break;
                }
            } else if (n == 0) {
                result.status = RegularFileRead::Status::read;
                result.bytes = std::move(content);
                break;
            } else if (errno != EINTR) {
                result.error = errno;
                break;
            }
        }
    }
    ::close(fd);
    return result;
}
