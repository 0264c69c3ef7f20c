// byte_link.h - the bootloader engine's link to the device: open, close, bounded read, write.
// One thread at a time uses a link: the engine's worker while it runs, otherwise the dialog's
// thread (handshake, the final RUN frame). Implemented by CComPortLink and by the tests' pipes.
#pragma once
#include <chrono>
#include <cstdint>
#include <span>
#include <string>

// A read returns within this bound with what has arrived, possibly nothing.
constexpr std::chrono::milliseconds link_read_bound{5};

enum class LinkOpenStatus { opened, cannot_open, cannot_set_up };

struct LinkOpenResult {
    LinkOpenStatus status = LinkOpenStatus::cannot_open;
    std::string reason;   // the system's error text when not opened

    bool opened() const { return status == LinkOpenStatus::opened; }
};

class ByteLink {
public:
    virtual ~ByteLink() = default;
    virtual LinkOpenResult Open(const std::string& device, std::uint32_t baud_rate) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Up to buffer.size() bytes; returns within link_read_bound. A closed or failed link reads 0.
    virtual std::size_t Read(std::span<std::uint8_t> buffer) = 0;
    // As Read, but returns within `bound` (at most link_read_bound). A link that cannot wait less
    // than its own bound reads as Read does.
    virtual std::size_t ReadWithin(std::span<std::uint8_t> buffer, std::chrono::microseconds bound)
    {
        (void)bound;
        return Read(buffer);
    }
    // Writes every byte or gives up silently; errors are not reported.
    virtual void Write(std::span<const std::uint8_t> bytes) = 0;
};
