// fuzz_input.h - what the fuzz targets share: the fuzzer's bytes taken apart field by field, and
// a file in memory that the program's own readers open by path.
#pragma once
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

// Takes the input from the front; past its end every field is zero or empty.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : bytes_(data, size) {}
    std::uint8_t u8() { return empty() ? 0 : bytes_[at_++]; }
    std::uint16_t u16() { return static_cast<std::uint16_t>(u8() | u8() << 8); }
    // Up to `count` bytes.
    std::span<const std::uint8_t> take(std::size_t count)
    {
        const std::size_t n = std::min(count, bytes_.size() - at_);
        const auto part = bytes_.subspan(at_, n);
        at_ += n;
        return part;
    }
    std::span<const std::uint8_t> rest() { return take(bytes_.size() - at_); }
    bool empty() const { return at_ >= bytes_.size(); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

inline std::string_view as_text(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// An anonymous file in memory, opened by the readers as /proc/self/fd/N like any other path.
class MemoryFile {
public:
    MemoryFile() : fd_(::memfd_create("lumexa-fuzz", MFD_CLOEXEC))
    {
        if (fd_ < 0) throw std::runtime_error("memfd_create failed");
    }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    void set(std::span<const std::uint8_t> bytes)
    {
        if (::ftruncate(fd_, 0) != 0) throw std::runtime_error("ftruncate failed");
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            if (n <= 0) throw std::runtime_error("pwrite failed");
            done += static_cast<std::size_t>(n);
        }
    }
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};
