/*
 * Emulates a panel on the far end of a ByteTransport, served by one thread that runs run(). Each
 * request arrives either as numbered CRC-checked blocks (enciphered unless the framing is plain
 * blocks) or, on enciphered frames, as one 'S' frame. It is deciphered, recorded for the test
 * under lock_ and then answered. Replies are shaped by per-code settings from set_answer and by
 * fault_, and they read or change the emulated panel through panel() and change_panel().
 * send_message picks blocks or a frame by the framing and always waits first for the program's
 * 'C'. Tests read back requests(), codes() and unexpected_codes(), and wait_until blocks on
 * arrived_ until a condition on the codes holds.
 */
#include "support/panel_emulator.h"

#include <algorithm>
#include <string_view>

#include "image/cipher.h"
#include "platform/clock.h"
#include "image/crc16.h"
#include "panel/panel_command.h"

namespace {

// The wire format's bytes, written out here on purpose (see the header).
constexpr std::uint8_t header_64 = 0x19, header_128 = 0x01, header_1024 = 0x02;
constexpr std::uint8_t eot = 0x04, ack = 0x06, nak = 0x15, can = 0x18, ask_crc = 'C', frame_start = 'S';
constexpr std::uint8_t end_of_message = 0x1A;
constexpr int wakeup_count = 64;
constexpr int block_tries = 4;
constexpr int eot_tries = 10;

using std::chrono::milliseconds;
// Time between the 'C' bytes a receiver sends while it waits for a block header or a frame start.
constexpr milliseconds ask_interval = emulator_ask_interval;
// Wait for each single byte inside a block or frame, and for each ACK after a sent block or EOT.
constexpr milliseconds byte_wait{1000};
constexpr milliseconds start_wait{8000};    // for the program's 'C' before a reply
constexpr milliseconds later_wait{1500};    // for it before each further message of the reply
constexpr milliseconds picture_delay{75};   // after the request's EOT, before the raw picture

// Only an image of exactly this length is searched for its module section, checked for a password
// or used to replace identity bytes.
constexpr std::size_t image_length = 52412;
constexpr std::size_t max_frame_length = 65535;
// answer_write checks the CRC over every byte before this offset and stores it here, low byte
// first.
constexpr std::size_t image_crc_offset = 52408;
// Offsets in the directory and in the triples of a differential write are counted from here.
constexpr std::size_t data_area = 406;
constexpr std::size_t directory_offset = 14;
// The 28 entries of 14 bytes end exactly where the data area begins: 14 + 28 × 14 = 406.
constexpr std::size_t directory_entries = 28;
constexpr std::size_t directory_entry = 14;   // label 8, offset 2, size 2, reserved 2
constexpr std::size_t module_entry = 11;
constexpr std::size_t event_record = 16;
constexpr std::size_t records_per_chunk = 100;
// On enciphered frames a count above this skips the single message of all records and goes
// straight to the chunked form.
constexpr std::int32_t remote_event_limit = 10100;
// Status words go out as four bytes, least significant first, through word_bytes.
constexpr std::int32_t status_ok = 1, status_module_ok = 48, status_failed = 0, status_passwords_differ = 2;

// The request's length by its code: the code byte and the fixed payload behind it.
std::size_t request_length(std::uint8_t code)
{
    // run() uses this to cut the zero and 0x1A padding that blocks add to a request; frames carry
    // their exact length and are never cut. A code not listed keeps only its own byte.
    switch (code) {
    case cmd_write_config:
    case cmd_write_config_diff: return 5;
    case cmd_read_config: return 7;
    case cmd_read_events:
    case cmd_output_on:
    case cmd_output_off:
    case cmd_service_mode: return 2;
    case cmd_set_clock: return 9;
    case cmd_test_sms: return 51;
    case cmd_radio_receiver: return 11;
    case cmd_hub: return 25;
    case cmd_sms_console: return 161;
    case cmd_io_nodes:
    case cmd_keypads: return 33;
    default: return 1;
    }
}

// A code outside this set is recorded in unexpected_ and gets no reply, whatever answer was set
// for it.
bool known_code(std::uint8_t code)
{
    switch (code) {
    case cmd_identify: case cmd_write_config: case cmd_read_config: case cmd_read_events:
    case cmd_clear_events: case cmd_detect_modules: case cmd_read_devices: case cmd_set_clock:
    case cmd_diagnostic_on: case cmd_diagnostic_off: case cmd_enter_pin: case cmd_test_sms:
    case cmd_radio_receiver: case cmd_hub: case cmd_sms_console: case cmd_clear_codes:
    case cmd_open_bolt: case cmd_status: case cmd_picture1: case cmd_picture2: case cmd_picture3:
    case cmd_picture4: case cmd_io_nodes: case cmd_keypads: case cmd_output_on: case cmd_output_off:
    case cmd_restart_modem: case cmd_restart_panel: case cmd_write_config_diff: case cmd_service_mode:
        return true;
    default:
        return false;
    }
}

// Little-endian and two's complement: 1 gives 01 00 00 00, and -1 gives FF FF FF FF.
std::vector<std::uint8_t> word_bytes(std::int32_t word)
{
    const auto u = static_cast<std::uint32_t>(word);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u >> 16),
            static_cast<std::uint8_t>(u >> 24)};
}

// Little-endian; the caller must ensure that at + 1 is inside the vector. {0x34, 0x12} at 0 gives
// 0x1234.
std::uint16_t le16(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The DEV section of an image, found through its directory; empty when there is none.
std::span<const std::uint8_t> module_section(const std::vector<std::uint8_t>& image)
{
    // Images of any other length have no directory to search.
    if (image.size() != image_length) return {};
    for (std::size_t i = 0; i < directory_entries; ++i) {
        const std::size_t at = directory_offset + i * directory_entry;
        // The label is compared up to its first zero byte, and the first entry labelled DEV wins.
        if (std::string_view(reinterpret_cast<const char*>(&image[at])) != "DEV") continue;
        // The entry's offset counts from the data area; a section that would run past the image
        // gives an empty span instead.
        const std::size_t offset = data_area + le16(image, at + 8);
        const std::size_t size = le16(image, at + 10);
        if (offset + size > image.size()) return {};
        return std::span(image).subspan(offset, size);
    }
    return {};
}

// Bit 0 of byte 1 of one module entry of the section.
bool module_installed(std::span<const std::uint8_t> section, std::size_t slot)
{
    // Slots count from 0. A slot past the end of the section, or any slot of an empty section,
    // reads as not installed.
    const std::size_t at = slot * module_entry + 1;
    return at < section.size() && (section[at] & 1) != 0;
}

// `count` records of the log from record `first`, zeros past its end.
std::vector<std::uint8_t> event_records(const std::vector<std::uint8_t>& log, std::size_t first, std::size_t count)
{
    // Records past the end of the log stay zero. For a log of 150 records, first 100 and count 100
    // give 50 real records, then 50 of zeros.
    std::vector<std::uint8_t> out(count * event_record, 0);
    const std::size_t from = first * event_record;
    if (from < log.size()) std::copy_n(log.begin() + static_cast<std::ptrdiff_t>(from), std::min(out.size(), log.size() - from), out.begin());
    return out;
}

// A 4-byte status word goes in 64-byte blocks, 600 bytes in 128-byte blocks, and 1024 bytes or
// more in 1024-byte blocks.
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
    // Example: a 64-byte message fills one block exactly, so a second block follows with 0x1A
    // first. A 200-byte message in 128-byte blocks ends with 0x1A at index 72 of block 2. An empty
    // message gives one block.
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
        // Inverting all 16 bits guarantees that the receiver's CRC check fails.
        if (bad_crc) crc ^= 0xFFFF;
        // The second byte is 255 minus the number; receive_blocks tests the same pair.
        std::vector<std::uint8_t> block = {header_for(size), number, static_cast<std::uint8_t>(255 - number)};
        block.insert(block.end(), data.begin(), data.end());
        // Block CRCs go high byte first, unlike S-frames, which send the low byte first.
        block.push_back(static_cast<std::uint8_t>(crc >> 8));
        block.push_back(static_cast<std::uint8_t>(crc & 0xFF));
        blocks.push_back(std::move(block));
        if (n < size) break;
    }
    return blocks;
}

} // namespace

// The thread starts in the initializer list, so the emulator begins serving as soon as it is
// constructed.
PanelEmulator::PanelEmulator(std::shared_ptr<ByteTransport> end, EmulatorSettings settings)
    : end_(std::move(end)), settings_(std::move(settings)), thread_([this] { run(); })
{
}

PanelEmulator::~PanelEmulator() { stop(); }

// Every wait loop checks stopping_, so the join returns after at most one read timeout. The
// joinable test lets stop() run again from the destructor.
void PanelEmulator::stop()
{
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
}

// A fault that ends serving requests (a silent panel, a dropped line).
bool PanelEmulator::serving_stopped() const
{
    // fault_ is copied once, so both comparisons see the same value.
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
        // Once closed, the emulator stays closed even if the fault is later cleared, and close_end
        // is called at most once.
        if (fault == EmulatorFault::dropped_link || closed) {
            if (!closed && settings_.close_end) settings_.close_end();
            closed = true;
            std::this_thread::sleep_for(milliseconds(10));   // nothing to serve any more
            continue;
        }
        // A silent panel reads and drops whatever comes, 100 ms at a time, and never answers.
        if (fault == EmulatorFault::silent) {
            read(milliseconds(100));
            continue;
        }
        Request request;
        // A timeout, a broken block or frame, or a stop simply goes back to asking for the next
        // request.
        if (!receive_request(request)) continue;
        request.link = settings_.framing;
        // payload starts as the enciphered bytes and is cut while still enciphered, then
        // deciphered after the cut, as receive_data does. data is deciphered whole so that its
        // first byte can give the code that sets the cut.
        request.payload = request.data;
        if (settings_.framing != EmulatorFraming::plain_blocks) crypt_buffer(request.data, settings_.key);
        const std::uint8_t code = request.data.empty() ? 0 : request.data[0];
        if (settings_.framing != EmulatorFraming::enciphered_frames && request.payload.size() > request_length(code))
            request.payload.resize(request_length(code));
        if (settings_.framing != EmulatorFraming::plain_blocks) crypt_buffer(request.payload, settings_.key);
        // For both writes, payload bytes 1 and 2 give the length of the data message that follows.
        // The request is recorded only after that message has arrived, or after receive_data has
        // failed.
        if ((code == cmd_write_config || code == cmd_write_config_diff) && request.payload.size() == 5)
            receive_data(request.written, le16(request.payload, 1));
        request.tick = current_clock().tick_ms();
        {
            std::lock_guard l(lock_);
            // The request is recorded before it is answered, so a test waiting on it sees it
            // before the reply goes out on the line.
            requests_.push_back(request);
        }
        arrived_.notify_all();
        answer(request);
    }
}

// The data message behind a request, cut to `length` on blocks and deciphered after the cut.
bool PanelEmulator::receive_data(std::vector<std::uint8_t>& data, std::size_t length)
{
    // The data message uses the same framing as the request. On failure, data is left unchanged.
    Request message;
    if (!receive_request(message)) return false;
    data = std::move(message.data);
    if (settings_.framing != EmulatorFraming::enciphered_frames && data.size() > length) data.resize(length);
    if (settings_.framing != EmulatorFraming::plain_blocks) crypt_buffer(data, settings_.key);
    return true;
}

// One message as it came, still enciphered on TCP links.
bool PanelEmulator::receive_request(Request& request)
{
    return settings_.framing == EmulatorFraming::enciphered_frames ? receive_frame(request) : receive_blocks(request);
}

bool PanelEmulator::receive_blocks(Request& request)
{
    int header = -1;
    // Sends one 'C' per ask_interval until a header byte arrives; any other byte read in between
    // is dropped.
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
        // After the header come the number, its complement, the data and two CRC bytes: size + 4
        // bytes. A timeout leaves the block incomplete, and it is NAKed.
        for (std::size_t i = 0; i < size + 4 && complete; ++i) {
            const int b = read(byte_wait);
            complete = b >= 0;
            if (complete) block.push_back(static_cast<std::uint8_t>(b));
        }
        request.wire.insert(request.wire.end(), block.begin(), block.end());
        // An incomplete block fails here before its CRC bytes are indexed.
        bool good = complete && block[1] == 255 - block[2];
        if (good) {
            const std::span<const std::uint8_t> data(block.data() + 3, size);
            const std::uint16_t crc = static_cast<std::uint16_t>(block[3 + size] << 8 | block[4 + size]);
            good = crc16(data) == crc;
            // Only the expected number is appended. A repeat of the previous block, sent again
            // after a lost ACK, is ACKed but not kept. Any other number is NAKed. expected is a
            // byte and wraps after 255.
            if (good && block[1] == expected) {
                request.data.insert(request.data.end(), data.begin(), data.end());
                ++expected;
            } else if (good && block[1] != static_cast<std::uint8_t>(expected - 1)) {
                good = false;
            }
        }
        write(good ? ack : nak);

        header = -1;
        // Up to ten byte_waits for the next header or EOT.
        for (int tries = 0; tries < 10 && header < 0; ++tries) {
            if (stopping_) return false;
            header = read(byte_wait);
        }
        if (header == eot) {
            request.wire.push_back(eot);
            write(ack);
            // A transfer ended without any accepted data counts as no request at all.
            return !request.data.empty();
        }
        // Any other byte abandons the whole message.
        if (header != header_64 && header != header_128 && header != header_1024) return false;
    }
}

bool PanelEmulator::receive_frame(Request& request)
{
    // One burst of 'C' per time-out or per burst of the program's own bytes, never one per
    // byte: two receivers asking each other must not flood the line.
    int b = -1;
    int unanswered = wakeup_count;
    while (b != frame_start) {
        if (stopping_ || serving_stopped()) return false;
        // A burst is sent on the first pass, since unanswered starts at the limit, then after each
        // silent interval, and after every 64 bytes of the program's that were not 'S'.
        if (b < 0 || unanswered >= wakeup_count) {
            for (int i = 0; i < wakeup_count; ++i) write(ask_crc);
            end_->flush();
            unanswered = 0;
        }
        b = read(ask_interval);
        if (b >= 0) ++unanswered;
    }
    request.wire.push_back(frame_start);
    std::array<int, 2> length_bytes{read(byte_wait), read(byte_wait)};
    if (length_bytes[0] < 0 || length_bytes[1] < 0) return false;
    // Length is little-endian; length data bytes and then two CRC bytes follow.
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
    // A bad CRC drops the frame without any reply; frames have no NAK.
    if (crc16(data) != crc) return false;
    request.data = std::move(data);
    return true;
}

void PanelEmulator::answer(Request& request)
{
    // The per-code answer is read under lock_ anew for every request, so set_answer takes effect
    // on the next request of that code.
    const std::uint8_t code = request.payload.empty() ? 0 : request.payload[0];
    Answer how;
    {
        std::lock_guard l(lock_);
        how = answers_[code];
    }
    // Any delay is spent reading and dropping input, so nothing sent meanwhile is left over for
    // the reply.
    if (how.delay.count() > 0) keep_quiet(how.delay);
    switch (code) {
    case cmd_identify: {
        std::array<std::uint8_t, 12> identity = settings_.identity;
        {
            // An emulator holding an image is the panel that image came from.
            std::lock_guard l(lock_);
            // Identity bytes 1, 2 and 3 take image bytes 5, 9 and 4, in that order.
            if (panel_.image.size() == image_length) {
                identity[1] = panel_.image[5];
                identity[2] = panel_.image[9];
                identity[3] = panel_.image[4];
            }
        }
        send_message({identity.begin(), identity.end()});
        return;
    }
    case cmd_status: {
        // The endless_blocks fault replaces any status reply that was set.
        if (fault_ == EmulatorFault::endless_blocks) {
            send_endless_blocks();
            return;
        }
        StatusReply reply;
        {
            std::lock_guard l(lock_);
            reply = status_reply_;
        }
        // The second message is sent only if the first went through, and it waits only later_wait
        // for its 'C'.
        if (send_message(reply.frame) && !reply.second.empty()) send_message(reply.second, Turn::later);
        return;
    }
    default:
        break;
    }
    // Identify and status were answered above whatever answer was set; every other code reaches
    // the silence check only if it is known.
    if (!known_code(code)) {
        std::lock_guard l(lock_);
        unexpected_.push_back(code);
        return;
    }
    if (how.how == EmulatorAnswer::silence) return;
    answer_command(request, how.how);
}

void PanelEmulator::answer_command(Request& request, EmulatorAnswer how)
{
    const std::uint8_t code = request.payload[0];
    // Any answer but normal makes the simple commands reply with status 0; bad_crc does not break
    // their CRC.
    const bool ok = how == EmulatorAnswer::normal;
    const std::int32_t word = ok ? status_ok : status_failed;
    // The first payload byte after the code, or 0 when the payload has none.
    const auto argument = [&request] { return request.payload.size() > 1 ? request.payload[1] : std::uint8_t{0}; };
    const auto change = [this](const std::function<void(EmulatorPanel&)>& f) { change_panel(f); };
    switch (code) {
    case cmd_write_config:
    case cmd_write_config_diff:
        answer_write(request, how);
        return;
    case cmd_read_config:
        answer_read(request, how);
        return;
    case cmd_read_events:
        answer_events(how);
        return;
    case cmd_clear_events:
        if (ok) change([](EmulatorPanel& p) { p.events.clear(); });
        send_status(word);
        return;
    case cmd_detect_modules:
    case cmd_read_devices: {
        const EmulatorPanel p = panel();
        std::vector<std::uint8_t> list = code == cmd_detect_modules ? std::vector<std::uint8_t>(p.detected.begin(), p.detected.end())
                                                                    : std::vector<std::uint8_t>(p.modules.begin(), p.modules.end());
        // cut_short and failure halve the list; bad_crc sends the whole list with a broken CRC.
        if (how == EmulatorAnswer::cut_short || how == EmulatorAnswer::failure) list.resize(list.size() / 2);
        send_message(list, Turn::first, how == EmulatorAnswer::bad_crc);
        return;
    }
    case cmd_set_clock:
        // Takes p.clock.size() bytes right after the code from the payload.
        if (ok) change([&request](EmulatorPanel& p) { std::copy_n(request.payload.begin() + 1, p.clock.size(), p.clock.begin()); });
        send_status(word);
        return;
    case cmd_diagnostic_on:
    case cmd_diagnostic_off:
        if (ok) change([code](EmulatorPanel& p) { p.diagnostic = code == cmd_diagnostic_on; });
        send_status(word);
        return;
    case cmd_test_sms:
        // The SMS text is stored even when the answer is not normal; only the status word differs.
        change([&request](EmulatorPanel& p) { p.sms_texts.assign(request.payload.begin() + 1, request.payload.end()); });
        send_status(word);
        return;
    case cmd_hub:
        // Every hub request is kept, in order, whatever the answer.
        change([&request](EmulatorPanel& p) { p.hub_requests.emplace_back(request.payload.begin() + 1, request.payload.end()); });
        send_status(ok ? status_module_ok : status_failed);
        return;
    case cmd_radio_receiver:
    case cmd_io_nodes:
        send_status(ok ? status_module_ok : status_failed);
        return;
    case cmd_sms_console: {
        std::vector<std::uint8_t> reply = panel().console_reply;
        // Any answer but normal drops the last byte of the console reply.
        if (how != EmulatorAnswer::normal && !reply.empty()) reply.pop_back();
        send_message(reply);
        return;
    }
    case cmd_clear_codes:
        if (ok) change([](EmulatorPanel& p) { ++p.code_resets; });
        send_status(word);
        return;
    case cmd_open_bolt:
        // Opening the bolt, the outputs and service mode change the panel and send no reply at
        // all.
        change([](EmulatorPanel& p) { ++p.bolt_openings; });
        return;
    case cmd_picture1:
    case cmd_picture2:
    case cmd_picture3:
    case cmd_picture4:
        // Pictures are answered only on plain blocks; on other framings the request goes
        // unanswered.
        if (settings_.framing == EmulatorFraming::plain_blocks) answer_picture(how);
        return;
    case cmd_output_on:
        change([&](EmulatorPanel& p) { p.outputs_on.push_back(argument()); });
        return;
    case cmd_output_off:
        // std::erase removes every copy of that output number.
        change([&](EmulatorPanel& p) { std::erase(p.outputs_on, argument()); });
        return;
    case cmd_service_mode:
        change([&](EmulatorPanel& p) { p.service = argument() != 0; });
        return;
    case cmd_restart_modem:
    case cmd_enter_pin:
        send_status(word);
        return;
    case cmd_restart_panel:
        send_status(word);
        // After the restart status, the panel reads and drops input for quiet_after_restart.
        keep_quiet(settings_.quiet_after_restart);
        return;
    default:
        return;
    }
}

// Stores the whole image or applies the triples, checks the request's CRC against the image it
// would hold, answers 1 (0 on a mismatch or a failure) and, on the cable, one 48 for the keypads
// and one for the photo module when its DEV section has them installed.
void PanelEmulator::answer_write(Request& request, EmulatorAnswer how)
{
    const bool whole = request.payload[0] == cmd_write_config;
    // The expected CRC is in payload bytes 3 and 4; bytes 1 and 2 were the data length.
    const std::uint16_t crc = le16(request.payload, 3);
    EmulatorPanel p = panel();
    // This works on a copy. A differential write on a panel with no image, or a short one, starts
    // from zeros padded to full length.
    std::vector<std::uint8_t> image = p.image;
    bool good = how == EmulatorAnswer::normal;
    if (whole) {
        good = good && request.written.size() == image_length;
        if (good) image = request.written;
    } else {
        image.resize(image_length, 0);
        const std::vector<std::uint8_t>& list = request.written;
        // Each triple has a little-endian offset from the data area and then the value. {0x10,
        // 0x00, 0xAB} sets image[422] to 0xAB. An offset reaching the CRC fails the whole write.
        good = good && list.size() == le16(request.payload, 1) && list.size() % 3 == 0;
        for (std::size_t i = 0; good && i < list.size(); i += 3) {
            const std::size_t at = data_area + le16(list, i);
            good = at < image_crc_offset;
            if (good) image[at] = list[i + 2];
        }
    }
    // The CRC is checked only when the panel asks for it with check_write_crc.
    if (good && p.check_write_crc) good = crc16(std::span(image).first(image_crc_offset)) == crc;
    // A failed write leaves the held image unchanged.
    if (!good) {
        send_status(status_failed);
        return;
    }
    image[image_crc_offset] = static_cast<std::uint8_t>(crc & 0xFF);
    image[image_crc_offset + 1] = static_cast<std::uint8_t>(crc >> 8);
    change_panel([&image](EmulatorPanel& held) { held.image = image; });
    // Module status words are sent only on plain blocks, and only after the status 1 went through.
    if (!send_status(status_ok) || settings_.framing != EmulatorFraming::plain_blocks) return;
    const std::span<const std::uint8_t> modules = module_section(image);
    const bool keypads = module_installed(modules, 1) || module_installed(modules, 2) ||
                         module_installed(modules, 3) || module_installed(modules, 4);
    if (keypads && !send_status(status_module_ok, Turn::later)) return;
    if (module_installed(modules, 8)) send_status(status_module_ok, Turn::later);
}

// On blocks the status word (1, or 2 when the password differs) and then the image; on
// S-frames the image alone, and nothing when the password differs.
void PanelEmulator::answer_read(const Request& request, EmulatorAnswer how)
{
    const EmulatorPanel p = panel();
    // The failure answer, the wrong_password fault or a missing full image all make the password
    // check fail.
    bool password_ok = how != EmulatorAnswer::failure && fault_ != EmulatorFault::wrong_password &&
                       p.image.size() == image_length;
    for (std::size_t i = 0; password_ok && i < 6; ++i)
        password_ok = request.payload[1 + i] == p.image[emulator_password_offset + i];
    Turn turn = Turn::first;
    // Both block framings send the status first, so the image then takes the later turn.
    if (settings_.framing != EmulatorFraming::enciphered_frames) {
        if (!send_status(password_ok ? status_ok : status_passwords_differ)) return;
        turn = Turn::later;
    }
    if (!password_ok) return;
    std::vector<std::uint8_t> image = p.image;
    // cut_short halves the image. failure never gets here, since it already failed the password
    // check.
    if (how == EmulatorAnswer::cut_short) image.resize(image.size() / 2);
    send_message(image, turn, how == EmulatorAnswer::bad_crc);
}

// The count, then the chunks of 100 records on blocks; on S-frames the count and one message of
// all records, followed by the chunked form where the program's remote reader fails or finds
// nothing (a count out of its range, no events, a short message).
void PanelEmulator::answer_events(EmulatorAnswer how)
{
    const EmulatorPanel p = panel();
    // event_count lets a test report a count that differs from the records held; by default it is
    // the number of records in the log.
    const std::int32_t count = p.event_count.value_or(static_cast<std::int32_t>(p.events.size() / event_record));
    const bool cut = how == EmulatorAnswer::cut_short || how == EmulatorAnswer::failure;
    const auto chunked = [&](Turn turn) {
        if (!send_message(word_bytes(count), turn, how == EmulatorAnswer::bad_crc)) return;
        // count / 100 + 1 chunks: 250 gives 3, the last with 50 records and then zeros; 200 also
        // gives 3, the last all zeros; a negative count gives 1.
        const std::int32_t chunks = count >= 0 ? count / static_cast<std::int32_t>(records_per_chunk) + 1 : 1;
        for (std::int32_t i = 0; i < chunks; ++i) {
            std::vector<std::uint8_t> chunk = event_records(p.events, static_cast<std::size_t>(i) * records_per_chunk, records_per_chunk);
            // Only the last chunk is halved.
            if (cut && i == chunks - 1) chunk.resize(chunk.size() / 2);
            if (!send_message(chunk, Turn::later)) return;
        }
    };
    if (settings_.framing != EmulatorFraming::enciphered_frames) {
        chunked(Turn::first);
        return;
    }
    if (!send_message(word_bytes(count), Turn::first, how == EmulatorAnswer::bad_crc)) return;
    // A positive count in range sends the count and then all records, and is done. A count of 0
    // sends an empty message, then the count again with its chunks. A cut reply or an out-of-range
    // count also ends with the chunked form.
    const bool in_range = count >= 0 && count <= remote_event_limit;
    if (in_range) {
        std::vector<std::uint8_t> all = event_records(p.events, 0, static_cast<std::size_t>(count));
        if (cut) all.resize(all.size() / 2);
        if (!send_message(all, Turn::later)) return;
        if (count > 0 && !cut) return;
    }
    chunked(Turn::later);
}

// Raw on the serial line, once the program has purged after the request's EOT: the size as u32
// LE, then the bytes (none after a size of 0 or of 155000 and more).
void PanelEmulator::answer_picture(EmulatorAnswer how)
{
    const EmulatorPanel p = panel();
    // picture_size lets a test announce a size other than the picture's length.
    const std::uint32_t size = p.picture_size.value_or(static_cast<std::uint32_t>(p.picture.size()));
    // Reads and drops input for 75 ms before the size, so nothing left from the request is
    // answered.
    keep_quiet(picture_delay);
    for (const std::uint8_t b : word_bytes(static_cast<std::int32_t>(size))) write(b);
    if (size == 0 || size >= 155000) return;
    // Any answer but normal sends only half the bytes, though the size announced the whole
    // picture.
    const std::size_t sent = how == EmulatorAnswer::normal ? p.picture.size() : p.picture.size() / 2;
    for (std::size_t i = 0; i < sent && !stopping_; ++i) write(p.picture[i]);
}

bool PanelEmulator::send_status(std::int32_t word, Turn turn) { return send_message(word_bytes(word), turn); }

bool PanelEmulator::send_message(std::vector<std::uint8_t> message, Turn turn, bool bad_crc)
{
    // The whole message is enciphered before framing, so block and frame CRCs cover the enciphered
    // bytes.
    if (settings_.framing != EmulatorFraming::plain_blocks) crypt_buffer(message, settings_.key);
    // The first message of a reply waits up to 8 s for its 'C', and each later one 1.5 s.
    const milliseconds wait = turn == Turn::first ? start_wait : later_wait;
    if (settings_.framing == EmulatorFraming::enciphered_frames) return send_frame(message, wait, bad_crc);
    return send_blocks(message, wait, bad_crc);
}

// Waits are counted on current_clock(), as the program counts its own: in virtual time on a
// VirtualTimePipe, where the real time a wait takes depends on the machine's load.
bool PanelEmulator::await_c(milliseconds limit)
{
    const std::uint32_t start = current_clock().tick_ms();
    // Any byte other than 'C' is dropped while waiting.
    while (ticks_since(start) < static_cast<std::uint32_t>(limit.count()) && !stopping_)
        if (read(milliseconds(100)) == ask_crc) return true;
    return false;
}

bool PanelEmulator::send_blocks(const std::vector<std::uint8_t>& message, milliseconds wait, bool bad_crc)
{
    if (!await_c(wait)) return false;
    // The rest of a burst of 'C', or any stray byte, is dropped so that it is not read as the
    // answer to the first block.
    end_->purge_input();
    // The garbled fault breaks the CRC of every block, as bad_crc does.
    const bool garbled = bad_crc || fault_ == EmulatorFault::garbled;
    for (const std::vector<std::uint8_t>& block : make_blocks(message, garbled)) {
        int refused = 0;
        for (;;) {
            for (const std::uint8_t b : block) write(b);
            // A NAK, a timeout or any other byte counts as a refusal. After four refusals the
            // sender sends three CAN and gives up.
            if (read(byte_wait) == ack) break;
            if (++refused == block_tries) {
                for (int i = 0; i < 3; ++i) write(can);
                return false;
            }
        }
    }
    // EOT is repeated up to ten times until it is ACKed.
    for (int i = 0; i < eot_tries; ++i) {
        write(eot);
        if (read(byte_wait) == ack) return true;
    }
    return false;
}

// Fresh blocks whose numbers run on without a break, whatever the program answers, until the
// emulator stops or the fault is changed.
void PanelEmulator::send_endless_blocks()
{
    if (!await_c(start_wait)) return;
    end_->purge_input();
    // 256 KiB fills 256 full 1024-byte blocks, so make_blocks adds a 257th block that starts with
    // 0x1A; the resize drops it.
    std::vector<std::vector<std::uint8_t>> blocks = make_blocks(std::vector<std::uint8_t>(256 * 1024, 0x5A), false);
    blocks.resize(256);   // numbered 1 to 255, then 0: the cycle goes on with 1
    for (std::size_t n = 0; !stopping_ && fault_ == EmulatorFault::endless_blocks; ++n) {
        for (const std::uint8_t b : blocks[n % blocks.size()]) {
            if (stopping_) return;   // a line nobody reads takes a second a byte
            write(b);
        }
        // A test can read endless_sent_ to count the blocks sent so far.
        ++endless_sent_;
        // Waits 10 ms and drops whatever came.
        read(milliseconds(10));   // the answer, whatever it is
    }
}

bool PanelEmulator::send_frame(const std::vector<std::uint8_t>& message, milliseconds wait, bool bad_crc)
{
    if (message.size() > max_frame_length) return false;   // its length would not fit
    if (!await_c(wait)) return false;
    // The rest of the program's burst of 'C', which may still be on its way: a purge now could
    // leave part of it to answer the next frame too early.
    for (int i = 1; i < wakeup_count; ++i)
        if (read(byte_wait) != ask_crc) break;
    // send_message enciphered the message before this, so the CRC is over the enciphered bytes.
    std::uint16_t crc = crc16(message);
    if (bad_crc || fault_ == EmulatorFault::garbled) crc ^= 0xFFFF;
    write(frame_start);
    // Length goes low byte first, then the high byte, matching receive_frame.
    write(static_cast<std::uint8_t>(message.size() & 0xFF));
    write(static_cast<std::uint8_t>(message.size() >> 8));
    for (const std::uint8_t b : message) write(b);
    write(static_cast<std::uint8_t>(crc & 0xFF));
    write(static_cast<std::uint8_t>(crc >> 8));
    end_->flush();
    return true;
}

// Reads and drops input for the whole duration, counted on current_clock(), and returns early on
// stop.
void PanelEmulator::keep_quiet(milliseconds duration)
{
    const std::uint32_t start = current_clock().tick_ms();
    while (ticks_since(start) < static_cast<std::uint32_t>(duration.count()) && !stopping_) read(milliseconds(50));
}

void PanelEmulator::set_answer(std::uint8_t code, EmulatorAnswer answer, milliseconds delay)
{
    std::lock_guard l(lock_);
    answers_[code] = {answer, delay};
}

// The change runs with lock_ held, the same lock every reader of the panel takes, so a reader sees
// each change whole.
void PanelEmulator::change_panel(const std::function<void(EmulatorPanel&)>& change)
{
    std::lock_guard l(lock_);
    change(panel_);
}

// Returns a copy, so the caller works on a snapshot while the emulator thread keeps changing the
// panel.
EmulatorPanel PanelEmulator::panel() const
{
    std::lock_guard l(lock_);
    return panel_;
}

void PanelEmulator::set_status_reply(StatusReply reply)
{
    std::lock_guard l(lock_);
    status_reply_ = std::move(reply);
}

std::vector<PanelEmulator::Request> PanelEmulator::requests() const
{
    std::lock_guard l(lock_);
    return requests_;
}

std::vector<std::uint8_t> PanelEmulator::codes() const
{
    std::vector<std::uint8_t> out;
    // The first deciphered byte of each recorded request, or 0 when it has no data.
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

// The limit runs on the steady clock, in real time, unlike the emulator's own waits on
// current_clock().
bool PanelEmulator::wait_until(const std::function<bool(const std::vector<std::uint8_t>&)>& done,
                               milliseconds limit) const
{
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // The condition is checked before the first wait and again after each notification from
        // run().
        if (done(codes())) return true;
        std::unique_lock l(lock_);
        // On timeout the condition is checked one last time, so a request recorded just before the
        // limit still counts.
        if (arrived_.wait_until(l, until) == std::cv_status::timeout) {
            l.unlock();
            return done(codes());
        }
    }
}
