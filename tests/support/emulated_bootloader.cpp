/*
 * Acts as the bootloader at the far end of a ByteLink, on a thread that loops over poll. Each pass
 * reads bytes and feeds them by mode. In bootloader mode they build SOH/DLE/EOT frames;
 * handle_frame checks the CRC and answer builds a reply, which queue_reply stores with a due time
 * on the given clock. In running mode feed_firmware takes 69-byte blocks and tick_firmware sends
 * periodic 'C' bytes. write_due then writes whatever has come due outside the lock. Setters and
 * queries share lock_ with the thread, so tests can change the behaviour while it runs.
 */
#include "support/emulated_bootloader.h"

#include <algorithm>
#include <array>

#include "image/crc16.h"

namespace {
constexpr std::uint8_t soh = 0x01, eot = 0x04, dle = 0x10;
constexpr std::size_t longest_body = 1100;

// Wraps a body as SOH, the escaped body, then EOT. DLE goes before any body byte equal to SOH, EOT
// or DLE. For example, body {02, 10} becomes 01 02 10 10 04.
std::vector<std::uint8_t> frame_of(const std::vector<std::uint8_t>& body)
{
    std::vector<std::uint8_t> wire{soh};
    for (const std::uint8_t b : body) {
        if (b == soh || b == eot || b == dle)
            wire.push_back(dle);
        wire.push_back(b);
    }
    wire.push_back(eot);
    return wire;
}

// Appends crc16 low byte first. handle_frame reads a frame's last two body bytes the same way.
std::vector<std::uint8_t> with_crc(std::vector<std::uint8_t> code_and_data)
{
    const std::uint16_t crc = crc16(code_and_data);
    code_and_data.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    code_and_data.push_back(static_cast<std::uint8_t>(crc >> 8));
    return code_and_data;
}

// Reads four bytes little-endian. For example, 78 56 34 12 gives 0x12345678.
std::uint32_t le32(const std::vector<std::uint8_t>& d, std::size_t at)
{
    return static_cast<std::uint32_t>(d[at] | d[at + 1] << 8 | d[at + 2] << 16) | std::uint32_t{d[at + 3]} << 24;
}
} // namespace

EmulatedBootloader::EmulatedBootloader(ByteLink& link, UpdaterClock& clock)
    : link_(link), clock_(clock), flash_(flash_size, 0xFF)
{
}

EmulatedBootloader::~EmulatedBootloader() { stop(); }

void EmulatedBootloader::start()
{
    // stop_ is cleared before the thread starts, so a start after stop runs again. Start must not
    // be called while a thread is still joinable.
    stop_.store(false);
    thread_ = std::thread(&EmulatedBootloader::run, this);
}

void EmulatedBootloader::stop()
{
    if (!thread_.joinable())
        return;
    stop_.store(true);
    thread_.join();
}

void EmulatedBootloader::run()
{
    while (!stop_.load())
        poll();
}

void EmulatedBootloader::poll()
{
    std::array<std::uint8_t, 512> buffer{};
    // Read returns within the link's bound, so the loop sees stop_ regularly even on a silent
    // link.
    const std::size_t got = link_.Read(buffer);
    {
        std::lock_guard lock(lock_);
        for (std::size_t i = 0; i < got; ++i) {
            // The mode is checked per byte, so a byte that changes the mode (EOT into rebooting)
            // makes the rest of the same buffer take the new path.
            switch (mode_) {
            case Mode::bootloader:
                feed(buffer[i]);
                break;
            case Mode::running:
                feed_firmware(buffer[i]);
                break;
            case Mode::rebooting:
                break;
            }
        }
        tick_firmware();
    }
    // Called outside the lock, so a Write that is paced or blocks does not hold up the test's
    // queries.
    write_due();
}

void EmulatedBootloader::feed(std::uint8_t byte)
{
    // rx_wire_ keeps the raw bytes, escapes included. The byte is stored before the switch, so an
    // SOH inside a frame and the closing EOT land in it too.
    if (in_frame_)
        rx_wire_.push_back(byte);
    if (escaped_) {
        escaped_ = false;
        // An escaped byte is always data, even if it equals SOH, EOT or DLE. Bytes past
        // longest_body are dropped, but the frame still ends at its EOT.
        if (in_frame_ && rx_body_.size() < longest_body)
            rx_body_.push_back(byte);
        return;
    }
    switch (byte) {
    case soh:
        // An SOH seen while already in a frame drops the partial frame and starts over.
        in_frame_ = true;
        rx_body_.clear();
        rx_wire_.assign(1, soh);
        break;
    case eot:
        if (in_frame_) {
            in_frame_ = false;
            handle_frame(rx_body_, rx_wire_);
        }
        break;
    case dle:
        escaped_ = true;
        break;
    default:
        if (in_frame_ && rx_body_.size() < longest_body)
            rx_body_.push_back(byte);
        break;
    }
}

void EmulatedBootloader::handle_frame(const std::vector<std::uint8_t>& body, std::vector<std::uint8_t> wire)
{
    ReceivedFrame frame;
    frame.time_ms = clock_.now_ms();
    frame.wire = std::move(wire);
    // The last two body bytes are the CRC over everything before them. A body under 3 bytes is
    // recorded with the ReceivedFrame defaults for crc_ok and code.
    if (body.size() >= 3) {
        const std::size_t covered = body.size() - 2;
        const std::uint16_t received = static_cast<std::uint16_t>(body[covered] | body[covered + 1] << 8);
        frame.crc_ok = crc16(std::span(body.data(), covered)) == received;
        frame.code = body[0];
        frame.data.assign(body.begin() + 1, body.begin() + static_cast<std::ptrdiff_t>(covered));
    }
    frames_.push_back(frame);
    if (!frame.crc_ok)
        return;
    // A positive count swallows that many more valid frames of this code, and a negative count
    // swallows them for good. For example, set_silent(3, 2) leaves the next two code-3 frames
    // unanswered.
    if (auto silent = silent_.find(frame.code); silent != silent_.end() && silent->second != 0) {
        if (silent->second > 0)
            --silent->second;
        return;
    }
    if (const auto reply = answer(frame.code, frame.data))
        queue_reply(*reply);
}

std::optional<std::vector<std::uint8_t>> EmulatedBootloader::answer(std::uint8_t code, const std::vector<std::uint8_t>& data)
{
    switch (code) {
    case 1:
        if (short_info_)
            return std::vector<std::uint8_t>{1, major_, minor_};
        return std::vector<std::uint8_t>{1, major_, minor_, product_};
    case 2:
        std::fill(flash_.begin(), flash_.end(), 0xFF);
        boot_flash_.clear();
        chunks_answered_ = 0;
        address_base_ = 0;
        return std::vector<std::uint8_t>{2};
    case 3:
        // Only the chunk whose index equals chunks_answered_ is withheld. When the count reaches
        // zero, the next reply is held back by late_by. With chunk 2, times 1 and 300 ms, the
        // first try of the third chunk gets no answer, and the next reply comes 300 ms late.
        if (silent_chunk_ == chunks_answered_ && silent_chunk_times_ != 0) {
            if (silent_chunk_times_ > 0)
                --silent_chunk_times_;
            if (silent_chunk_times_ == 0)
                next_reply_delay_ = silent_chunk_late_by_;
            return std::nullopt;
        }
        // A chunk with any bad record gets no reply and does not count as answered.
        if (!program(data))
            return std::nullopt;
        ++chunks_answered_;
        return std::vector<std::uint8_t>{3};
    case 4: {
        if (data.size() != 10)
            return std::nullopt;
        // The top three address bits are masked off. The CRC stays 0 unless the whole range lies
        // inside the emulated flash.
        const std::uint32_t start = le32(data, 0) & 0x1FFFFFFF;
        const std::uint32_t length = le32(data, 4);
        std::uint16_t crc = 0;
        if (start >= flash_base && std::uint64_t{start} + length <= std::uint64_t{flash_base} + flash_size)
            crc = crc16(std::span(flash_).subspan(start - flash_base, length));
        if (fixed_crc_)
            crc = *fixed_crc_;
        return std::vector<std::uint8_t>{4, static_cast<std::uint8_t>(crc & 0xFF), static_cast<std::uint8_t>(crc >> 8)};
    }
    case 5:
        started_ = true;
        // Without running firmware this only sets started_. In both cases no reply is sent.
        if (firmware_) {
            mode_ = Mode::running;
            next_c_ms_ = clock_.now_ms() + static_cast<std::uint32_t>(firmware_->c_delay.count());
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Records back to back: count, address (high first), type, data, checksum.
bool EmulatedBootloader::program(const std::vector<std::uint8_t>& records)
{
    std::uint32_t& base = address_base_;
    std::size_t at = 0;
    while (at < records.size()) {
        // A record is count + 5 bytes: count, two address bytes, type, data and checksum. A count
        // of 2 gives 7.
        const std::size_t length = std::size_t{records[at]} + 5;
        if (at + length > records.size()) {
            ++bad_records_;
            return false;
        }
        unsigned sum = 0;
        for (std::size_t i = 0; i < length; ++i)
            sum += records[at + i];
        // All bytes of a valid record, checksum included, add up to a multiple of 256.
        if (sum % 256 != 0) {
            ++bad_records_;
            return false;
        }
        const std::uint8_t count = records[at];
        const std::uint32_t offset = static_cast<std::uint32_t>(records[at + 1] << 8 | records[at + 2]);
        const std::uint8_t type = records[at + 3];
        const std::uint8_t* data = &records[at + 4];
        switch (type) {
        case 0x00:
            for (std::uint32_t i = 0; i < count; ++i) {
                // Each data byte lands in flash_, in boot_flash_ if it lies at or above
                // boot_flash_base, or otherwise counts as bad. The record still succeeds.
                const std::uint32_t physical = (base + offset + i) & 0x1FFFFFFF;
                if (physical >= flash_base && physical < flash_base + flash_size)
                    flash_[physical - flash_base] = data[i];
                else if (physical >= boot_flash_base)
                    boot_flash_[physical] = data[i];
                else
                    ++bad_records_;
            }
            break;
        case 0x02:
            // A segment record sets the base to the value times 16. For example, 12 34 gives
            // 0x12340.
            base = static_cast<std::uint32_t>(data[0] << 8 | data[1]) * 16;
            break;
        case 0x04:
            // An extended linear record sets the upper 16 bits. For example, 1D 00 gives
            // 0x1D000000.
            base = static_cast<std::uint32_t>(data[0] << 8 | data[1]) << 16;
            break;
        default:
            break;   // 01 end of file, 05 start address
        }
        at += length;
    }
    return true;
}

void EmulatedBootloader::queue_reply(std::vector<std::uint8_t> body)
{
    // reply_code_ replaces the code of every reply after it is set.
    if (reply_code_)
        body[0] = *reply_code_;
    std::vector<std::uint8_t> with_check = with_crc(std::move(body));
    // Only the reply whose running index equals swapped_crc_reply_ has its two CRC bytes swapped.
    if (swapped_crc_reply_ == replies_)
        std::swap(with_check[with_check.size() - 2], with_check[with_check.size() - 1]);
    ++replies_;
    // Noise goes before the frame, and the optional extra frame goes after it, in the same write.
    std::vector<std::uint8_t> bytes = noise_;
    const std::vector<std::uint8_t> frame = frame_of(with_check);
    bytes.insert(bytes.end(), frame.begin(), frame.end());
    if (extra_frame_) {
        const std::vector<std::uint8_t> extra = frame_of(with_crc({4, 0xAA, 0x55}));
        bytes.insert(bytes.end(), extra.begin(), extra.end());
    }
    const std::uint32_t due = clock_.now_ms() + static_cast<std::uint32_t>((reply_delay_ + next_reply_delay_).count());
    // next_reply_delay_ applies to one reply only, while reply_delay_ applies to every reply.
    next_reply_delay_ = std::chrono::milliseconds{0};
    const auto first_dle = std::find(bytes.begin(), bytes.end(), dle);
    // The first DLE may sit in the noise. The two halves share one due time but go out in two
    // separate Writes.
    if (split_after_dle_ && first_dle != bytes.end()) {
        const auto split = first_dle + 1;
        pending_.push_back({due, std::vector<std::uint8_t>(bytes.begin(), split)});
        pending_.push_back({due, std::vector<std::uint8_t>(split, bytes.end())});
        return;
    }
    pending_.push_back({due, std::move(bytes)});
}

void EmulatedBootloader::write_due()
{
    std::vector<std::vector<std::uint8_t>> due;
    {
        std::lock_guard lock(lock_);
        const std::uint32_t now = clock_.now_ms();
        auto it = pending_.begin();
        // Entries are taken from the front in queue order. The first one for which
        // tick_passed(due, now) holds stops the scan, so a later entry never overtakes it.
        while (it != pending_.end() && !tick_passed(it->due_ms, now)) {
            due.push_back(std::move(it->bytes));
            ++it;
        }
        pending_.erase(pending_.begin(), it);
    }
    for (const auto& bytes : due)
        link_.Write(bytes);
    if (!due.empty()) {
        std::lock_guard lock(lock_);
        // Counts write calls. Each half of a split reply, each firmware ACK or NAK, and each 'C'
        // counts as one.
        replies_written_ += due.size();
    }
}

void EmulatedBootloader::feed_firmware(std::uint8_t byte)
{
    firmware_received_.push_back(byte);
    constexpr std::uint8_t block_header = 0x19, ack = 0x06, nak = 0x15;
    // Outside a block, any byte other than 0x19 is ignored, except an EOT after an acknowledged
    // block. That EOT is acknowledged at once and starts a reboot of reboot_delay.
    if (block_.empty() && byte != block_header) {
        if (byte == eot && block_acked_) {
            pending_.push_back({clock_.now_ms(), {ack}});
            mode_ = Mode::rebooting;
            reboot_done_ms_ = clock_.now_ms() + static_cast<std::uint32_t>(firmware_->reboot_delay.count());
        }
        return;
    }
    block_.push_back(byte);
    if (block_.size() < 69)
        return;
    ReceivedFrame frame;
    frame.handshake_block = true;
    frame.time_ms = clock_.now_ms();
    frame.wire = block_;
    // The block CRC covers bytes 3 to 66 and is stored high byte first at 67 and 68. Bootloader
    // frames store theirs low byte first.
    const std::uint16_t crc = crc16(std::span(block_).subspan(3, 64));
    frame.crc_ok = block_[1] == 1 && block_[2] == 0xFE && block_[3] == 0x1F && block_[67] == (crc >> 8) &&
                   block_[68] == (crc & 0xFF);
    frames_.push_back(frame);
    block_.clear();
    using Answer = RunningFirmware::Answer;
    if (!frame.crc_ok || firmware_->answer == Answer::nak) {
        pending_.push_back({clock_.now_ms(), {nak}});
        return;
    }
    // Answers other than ack and nak leave a good block unanswered.
    if (firmware_->answer == Answer::ack) {
        block_acked_ = true;
        pending_.push_back({clock_.now_ms(), {ack}});
    }
}

void EmulatedBootloader::tick_firmware()
{
    const std::uint32_t now = clock_.now_ms();
    // While running, a 'C' goes out each time next_c_ms_ comes due, and the next is then
    // c_interval later.
    if (mode_ == Mode::running && !tick_passed(next_c_ms_, now)) {
        pending_.push_back({now, {'C'}});
        next_c_ms_ = now + static_cast<std::uint32_t>(firmware_->c_interval.count());
    }
    if (mode_ == Mode::rebooting && !tick_passed(reboot_done_ms_, now)) {
        mode_ = Mode::bootloader;
        // Framing state is cleared on return to the bootloader, so bytes left over from before the
        // reboot do not open or escape a frame.
        block_acked_ = false;
        in_frame_ = false;
        escaped_ = false;
    }
}

void EmulatedBootloader::set_running_firmware(RunningFirmware firmware)
{
    std::lock_guard lock(lock_);
    firmware_ = firmware;
    mode_ = Mode::running;
    next_c_ms_ = clock_.now_ms() + static_cast<std::uint32_t>(firmware.c_delay.count());
}

std::vector<std::uint8_t> EmulatedBootloader::firmware_received() const
{
    std::lock_guard lock(lock_);
    return firmware_received_;
}

bool EmulatedBootloader::in_bootloader() const
{
    std::lock_guard lock(lock_);
    return mode_ == Mode::bootloader;
}

void EmulatedBootloader::set_info(std::uint8_t major, std::uint8_t minor, std::uint8_t product)
{
    std::lock_guard lock(lock_);
    major_ = major;
    minor_ = minor;
    product_ = product;
}

void EmulatedBootloader::set_silent(std::uint8_t code, int times)
{
    std::lock_guard lock(lock_);
    silent_[code] = times;
}

void EmulatedBootloader::set_silent_chunk(std::size_t chunk, int times, std::chrono::milliseconds late_by)
{
    std::lock_guard lock(lock_);
    silent_chunk_ = chunk;
    silent_chunk_times_ = times;
    silent_chunk_late_by_ = late_by;
}

void EmulatedBootloader::set_swapped_crc_reply(std::size_t reply_index)
{
    std::lock_guard lock(lock_);
    swapped_crc_reply_ = reply_index;
}

void EmulatedBootloader::set_short_info(bool on)
{
    std::lock_guard lock(lock_);
    short_info_ = on;
}

void EmulatedBootloader::set_fixed_crc(std::uint16_t crc)
{
    std::lock_guard lock(lock_);
    fixed_crc_ = crc;
}

void EmulatedBootloader::set_reply_code(std::uint8_t code)
{
    std::lock_guard lock(lock_);
    reply_code_ = code;
}

void EmulatedBootloader::set_noise_before_replies(std::vector<std::uint8_t> noise)
{
    std::lock_guard lock(lock_);
    noise_ = std::move(noise);
}

void EmulatedBootloader::set_extra_frame_after_replies(bool on)
{
    std::lock_guard lock(lock_);
    extra_frame_ = on;
}

void EmulatedBootloader::set_split_after_dle(bool on)
{
    std::lock_guard lock(lock_);
    split_after_dle_ = on;
}

void EmulatedBootloader::set_reply_delay(std::chrono::milliseconds delay)
{
    std::lock_guard lock(lock_);
    reply_delay_ = delay;
}

std::vector<EmulatedBootloader::ReceivedFrame> EmulatedBootloader::frames() const
{
    std::lock_guard lock(lock_);
    return frames_;
}

std::vector<std::uint8_t> EmulatedBootloader::frames_codes() const
{
    std::lock_guard lock(lock_);
    std::vector<std::uint8_t> codes;
    for (const ReceivedFrame& frame : frames_)
        codes.push_back(frame.code);
    return codes;
}

bool EmulatedBootloader::flash_equals(const std::vector<std::uint8_t>& image, std::uint32_t offset) const
{
    std::lock_guard lock(lock_);
    // Returns false instead of comparing when image would run past the end of flash_.
    return offset + image.size() <= flash_.size() &&
           std::equal(image.begin(), image.end(), flash_.begin() + offset);
}

std::vector<std::uint8_t> EmulatedBootloader::flash_bytes(std::uint32_t offset, std::size_t count) const
{
    std::lock_guard lock(lock_);
    return {flash_.begin() + offset, flash_.begin() + offset + static_cast<std::ptrdiff_t>(count)};
}

std::map<std::uint32_t, std::uint8_t> EmulatedBootloader::boot_flash() const
{
    std::lock_guard lock(lock_);
    return boot_flash_;
}

std::size_t EmulatedBootloader::bad_records() const
{
    std::lock_guard lock(lock_);
    return bad_records_;
}

bool EmulatedBootloader::started() const
{
    std::lock_guard lock(lock_);
    return started_;
}

std::size_t EmulatedBootloader::chunks_answered() const
{
    std::lock_guard lock(lock_);
    return chunks_answered_;
}

std::size_t EmulatedBootloader::replies_written() const
{
    std::lock_guard lock(lock_);
    return replies_written_;
}
