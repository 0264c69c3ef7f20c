#include "support/panel_emulator.h"

#include <algorithm>

#include "cipher.h"
#include "clock.h"
#include "crc16.h"
#include "panel_command.h"

namespace {

// The wire format's bytes, written out here on purpose (see the header).
constexpr std::uint8_t header_64 = 0x19, header_128 = 0x01, header_1024 = 0x02;
constexpr std::uint8_t eot = 0x04, ack = 0x06, nak = 0x15, can = 0x18, ask_crc = 'C', frame_start = 'S';
constexpr std::uint8_t end_of_message = 0x1A;
constexpr int wakeup_count = 64;
constexpr int block_tries = 4;
constexpr int eot_tries = 10;

using std::chrono::milliseconds;
constexpr milliseconds ask_interval{400};   // between two 'C' while waiting for a request
constexpr milliseconds byte_wait{1000};
constexpr milliseconds start_wait{8000};    // for the program's 'C' before a reply

std::size_t block_size_for(std::size_t length)
{
    if (length <= 64) return 64;
    if (length < 1024) return 128;
    return 1024;
}

std::uint8_t header_for(std::size_t size)
{
    return size == 64 ? header_64 : size == 128 ? header_128 : header_1024;
}

// The blocks of one message: number, complement, data with 0x1A and zeros after the end, and an
// extra block when the message fills its blocks exactly (an empty message included).
std::vector<std::vector<std::uint8_t>> make_blocks(const std::vector<std::uint8_t>& message, bool bad_crc)
{
    const std::size_t size = block_size_for(message.size());
    std::vector<std::vector<std::uint8_t>> blocks;
    std::uint8_t number = 1;
    for (std::size_t at = 0;; at += size, ++number) {
        if (at > message.size()) break;
        std::vector<std::uint8_t> data(size, 0);
        const std::size_t n = std::min(size, message.size() - at);
        std::copy_n(message.begin() + static_cast<std::ptrdiff_t>(at), n, data.begin());
        if (n < size) data[n] = end_of_message;
        std::uint16_t crc = crc16(data);
        if (bad_crc) crc ^= 0xFFFF;
        std::vector<std::uint8_t> block = {header_for(size), number, static_cast<std::uint8_t>(255 - number)};
        block.insert(block.end(), data.begin(), data.end());
        block.push_back(static_cast<std::uint8_t>(crc >> 8));
        block.push_back(static_cast<std::uint8_t>(crc & 0xFF));
        blocks.push_back(std::move(block));
        if (n < size) break;
    }
    return blocks;
}

} // namespace

PanelEmulator::PanelEmulator(std::shared_ptr<ByteTransport> end, EmulatorSettings settings)
    : end_(std::move(end)), settings_(std::move(settings)), thread_([this] { run(); })
{
}

PanelEmulator::~PanelEmulator() { stop(); }

void PanelEmulator::stop()
{
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
}

// A fault that ends serving requests (a silent panel, a dropped line).
bool PanelEmulator::serving_stopped() const
{
    const EmulatorFault fault = fault_;
    return fault == EmulatorFault::silent || fault == EmulatorFault::dropped_link;
}

int PanelEmulator::read(milliseconds timeout) { return end_->read_byte(timeout); }

void PanelEmulator::write(std::uint8_t byte) { end_->write_byte(byte); }

void PanelEmulator::run()
{
    bool closed = false;
    while (!stopping_) {
        const EmulatorFault fault = fault_;
        if (fault == EmulatorFault::dropped_link || closed) {
            if (!closed && settings_.close_end) settings_.close_end();
            closed = true;
            std::this_thread::sleep_for(milliseconds(10));   // nothing to serve any more
            continue;
        }
        if (fault == EmulatorFault::silent) {
            read(milliseconds(100));
            continue;
        }
        Request request;
        if (!receive_request(request)) continue;
        request.tick = current_clock().tick_ms();
        const std::uint8_t code = request.data.empty() ? 0 : request.data[0];
        {
            std::lock_guard l(lock_);
            requests_.push_back(std::move(request));
        }
        arrived_.notify_all();
        answer(code);
    }
}

bool PanelEmulator::receive_request(Request& request)
{
    const bool ok = settings_.framing == EmulatorFraming::enciphered_frames ? receive_frame(request)
                                                                            : receive_blocks(request);
    if (ok && settings_.framing != EmulatorFraming::plain_blocks && !request.data.empty())
        crypt_buffer(request.data, settings_.key);
    return ok;
}

bool PanelEmulator::receive_blocks(Request& request)
{
    int header = -1;
    while (header != header_64 && header != header_128 && header != header_1024) {
        if (stopping_ || serving_stopped()) return false;
        write(ask_crc);
        header = read(ask_interval);
    }
    std::uint8_t expected = 1;
    for (;;) {
        const std::size_t size = header == header_64 ? 64 : header == header_128 ? 128 : 1024;
        std::vector<std::uint8_t> block = {static_cast<std::uint8_t>(header)};
        bool complete = true;
        for (std::size_t i = 0; i < size + 4 && complete; ++i) {
            const int b = read(byte_wait);
            complete = b >= 0;
            if (complete) block.push_back(static_cast<std::uint8_t>(b));
        }
        request.wire.insert(request.wire.end(), block.begin(), block.end());
        bool good = complete && block[1] == 255 - block[2];
        if (good) {
            const std::span<const std::uint8_t> data(block.data() + 3, size);
            const std::uint16_t crc = static_cast<std::uint16_t>(block[3 + size] << 8 | block[4 + size]);
            good = crc16(data) == crc;
            if (good && block[1] == expected) {
                request.data.insert(request.data.end(), data.begin(), data.end());
                ++expected;
            } else if (good && block[1] != static_cast<std::uint8_t>(expected - 1)) {
                good = false;
            }
        }
        write(good ? ack : nak);

        header = -1;
        for (int tries = 0; tries < 10 && header < 0; ++tries) {
            if (stopping_) return false;
            header = read(byte_wait);
        }
        if (header == eot) {
            request.wire.push_back(eot);
            write(ack);
            return !request.data.empty();
        }
        if (header != header_64 && header != header_128 && header != header_1024) return false;
    }
}

bool PanelEmulator::receive_frame(Request& request)
{
    int b = -1;
    while (b != frame_start) {
        if (stopping_ || serving_stopped()) return false;
        for (int i = 0; i < wakeup_count; ++i) write(ask_crc);
        end_->flush();
        b = read(ask_interval);
    }
    request.wire.push_back(frame_start);
    std::array<int, 2> length_bytes{read(byte_wait), read(byte_wait)};
    if (length_bytes[0] < 0 || length_bytes[1] < 0) return false;
    const std::size_t length = static_cast<std::size_t>(length_bytes[0] | length_bytes[1] << 8);
    request.wire.push_back(static_cast<std::uint8_t>(length_bytes[0]));
    request.wire.push_back(static_cast<std::uint8_t>(length_bytes[1]));
    std::vector<std::uint8_t> data;
    for (std::size_t i = 0; i < length + 2; ++i) {
        b = read(byte_wait);
        if (b < 0) return false;
        request.wire.push_back(static_cast<std::uint8_t>(b));
        if (i < length) data.push_back(static_cast<std::uint8_t>(b));
    }
    const std::uint16_t crc = static_cast<std::uint16_t>(request.wire[request.wire.size() - 2] |
                                                         request.wire.back() << 8);
    if (crc16(data) != crc) return false;
    request.data = std::move(data);
    return true;
}

void PanelEmulator::answer(std::uint8_t code)
{
    switch (code) {
    case cmd_identify:
        send_message({settings_.identity.begin(), settings_.identity.end()});
        return;
    case cmd_status:
        send_message(std::vector<std::uint8_t>(1100, 0));
        return;
    case cmd_restart_panel:
        send_message({1, 0, 0, 0});
        keep_quiet(settings_.quiet_after_restart);
        return;
    default: {
        std::lock_guard l(lock_);
        unexpected_.push_back(code);
    }
    }
}

void PanelEmulator::send_message(std::vector<std::uint8_t> message)
{
    if (settings_.framing != EmulatorFraming::plain_blocks) crypt_buffer(message, settings_.key);
    if (settings_.framing == EmulatorFraming::enciphered_frames)
        send_frame(message);
    else
        send_blocks(message);
}

bool PanelEmulator::await_c(milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until && !stopping_)
        if (read(milliseconds(100)) == ask_crc) return true;
    return false;
}

void PanelEmulator::send_blocks(const std::vector<std::uint8_t>& message)
{
    if (!await_c(start_wait)) return;
    end_->purge_input();
    const bool garbled = fault_ == EmulatorFault::garbled;
    for (const std::vector<std::uint8_t>& block : make_blocks(message, garbled)) {
        int refused = 0;
        for (;;) {
            for (const std::uint8_t b : block) write(b);
            if (read(byte_wait) == ack) break;
            if (++refused == block_tries) {
                for (int i = 0; i < 3; ++i) write(can);
                return;
            }
        }
    }
    for (int i = 0; i < eot_tries; ++i) {
        write(eot);
        if (read(byte_wait) == ack) return;
    }
}

void PanelEmulator::send_frame(const std::vector<std::uint8_t>& message)
{
    if (!await_c(start_wait)) return;
    end_->purge_input();
    std::uint16_t crc = crc16(message);
    if (fault_ == EmulatorFault::garbled) crc ^= 0xFFFF;
    write(frame_start);
    write(static_cast<std::uint8_t>(message.size() & 0xFF));
    write(static_cast<std::uint8_t>(message.size() >> 8));
    for (const std::uint8_t b : message) write(b);
    write(static_cast<std::uint8_t>(crc & 0xFF));
    write(static_cast<std::uint8_t>(crc >> 8));
    end_->flush();
}

void PanelEmulator::keep_quiet(milliseconds duration)
{
    const auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until && !stopping_) read(milliseconds(50));
}

std::vector<PanelEmulator::Request> PanelEmulator::requests() const
{
    std::lock_guard l(lock_);
    return requests_;
}

std::vector<std::uint8_t> PanelEmulator::codes() const
{
    std::vector<std::uint8_t> out;
    for (const Request& r : requests()) out.push_back(r.data.empty() ? 0 : r.data[0]);
    return out;
}

std::size_t PanelEmulator::count_of(std::uint8_t code) const
{
    const std::vector<std::uint8_t> all = codes();
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), code));
}

std::vector<std::uint8_t> PanelEmulator::unexpected_codes() const
{
    std::lock_guard l(lock_);
    return unexpected_;
}

bool PanelEmulator::wait_until(const std::function<bool(const std::vector<std::uint8_t>&)>& done,
                               milliseconds limit) const
{
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (done(codes())) return true;
        std::unique_lock l(lock_);
        if (arrived_.wait_until(l, until) == std::cv_status::timeout) {
            l.unlock();
            return done(codes());
        }
    }
}
