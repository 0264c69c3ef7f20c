// atomic_file.cpp - temporary file, write, fsync, rename; nothing half-written ever replaces a
// target. The temporary file is created exclusively (mkostemp: mode 0600) before its mode is set.
// A save that was killed leaves its temporary file; the next save of the same target removes it.
#include "platform/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view temporary_letters = "XXXXXX";   // mkostemp puts six letters or digits here

bool is_letter_or_digit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// ".<target>.XXXXXX" with six letters or digits: the name mkostemp gives for exactly this target
// (a name of that length and form fixes the target it was made for).
bool is_temporary_name_of(std::string_view name, std::string_view target)
{
    const std::size_t prefix = 1 + target.size() + 1;
    if (name.size() != prefix + temporary_letters.size()) return false;
    if (name.front() != '.' || name.substr(1, target.size()) != target || name[prefix - 1] != '.') return false;
    const std::string_view letters = name.substr(prefix);
    return std::all_of(letters.begin(), letters.end(), is_letter_or_digit);
}

// Last written more than `age` ago by the system's real time; a file dated ahead is never stale.
bool last_written_before(const struct stat& info, std::chrono::seconds age)
{
    timespec now{};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
    return info.st_mtim.tv_sec < now.tv_sec - age.count();
}

// Removes what killed saves of `target` left in the folder: names of our own pattern for this
// target only, regular files only (a link is neither followed nor removed, a folder never touched),
// this user's only, and only those last written long enough ago that no running save, of this or
// a second instance, still owns them. Failures are ignored; the save goes on regardless.
void remove_stale_temporaries(const std::filesystem::path& folder, std::string_view target)
{
    const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0) return;
    DIR* entries = ::fdopendir(folder_fd);
    if (!entries) {
        ::close(folder_fd);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if (!is_temporary_name_of(entry->d_name, target)) continue;
        struct stat info{};
        if (::fstatat(folder_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
        if (!last_written_before(info, stale_temporary_age)) continue;
        // unlinkat removes the name itself: should it have become a link since, what it points to
        // stays, and a folder is refused.
        ::unlinkat(folder_fd, entry->d_name, 0);
    }
    ::closedir(entries);
}

bool write_all(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void sync_folder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool write_file_atomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, mode_t mode)
{
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    const std::string name = target.filename().string();
    if (!name.empty()) remove_stale_temporaries(folder, name);
    std::string temp = (folder / ("." + name + "." + std::string(temporary_letters))).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::fchmod(fd, mode) == 0 && write_all(fd, bytes) && ::fsync(fd) == 0;
    const int saved = errno;
    const bool closed = ::close(fd) == 0;
    if (written && closed && ::rename(temp.c_str(), target.c_str()) == 0) {
        sync_folder(folder);
        return true;
    }
    const int reason = written && closed ? errno : saved;
    ::unlink(temp.c_str());
    errno = reason;
    return false;
}
