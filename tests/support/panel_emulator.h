// panel_emulator.h - a panel for tests: a thread that plays the panel over a ByteTransport, in
// plain link blocks (cable), enciphered blocks (direct LAN) or enciphered S-frames (bridge,
// server). Its framing is written from the wire format here, not borrowed from the link room, so
// a fault there is not mirrored. It answers cmd_identify with its identity, cmd_status with an
// 1100-byte frame of zeros or the reply a test set, cmd_restart_panel with status word 1 (then,
// if set, a quiet time) and every other command of the panel from the state it holds
// (EmulatorPanel), records every request and any code it does not know, and has named fault
// modes and an answer per command.
// Its own thread; the accessors are thread-safe. Joined when it is destroyed.
#pragma once
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "link/byte_transport.h"
#include "link/link_state.h"
#include "support/fake_panel_link.h"

enum class EmulatorFraming { plain_blocks, enciphered_blocks, enciphered_frames };

enum class EmulatorFault {
    none,
    silent,         // reads everything, answers nothing, never asks with 'C'
    garbled,        // replies with a bad CRC, and cancels after four NAKs as a sender does
    dropped_link,   // closes its end (through the close function it was given)
    wrong_password, // answers every configuration read with status word 2
    endless_blocks, // answers cmd_status (plain blocks) with good blocks that never end
};

// How the emulator answers one command code.
enum class EmulatorAnswer {
    normal,
    failure,    // the failure status word: 0 (2 for the configuration read); data commands as cut_short
    silence,    // no reply at all; it goes back to waiting for the next request
    cut_short,  // data cut to its first half (on blocks short of the reply's size even with the
                // padding): the image, a module list, the last event chunk, the event message,
                // the picture stream; the SMS reply without its last byte
    bad_crc,    // the data message (the image, a module list, the event count) with a wrong CRC
};

// What the emulated panel holds. Set by the test (change_panel), read back (panel()).
struct EmulatorPanel {
    std::vector<std::uint8_t> image;               // 52412 bytes; empty: no configuration yet
    std::vector<std::uint8_t> events;              // the event log, 16 bytes a record
    std::optional<std::int32_t> event_count;       // sent instead of the log's record count
    std::array<std::uint8_t, 198> modules{};       // the device list (cmd_read_devices)
    std::array<std::uint8_t, 198> detected{};      // what a detection finds (cmd_detect_modules)
    std::vector<std::uint8_t> console_reply = {'O', 'K', 0};   // the SMS console's answer
    std::vector<std::uint8_t> picture;             // the camera picture (38..41, cable only)
    std::optional<std::uint32_t> picture_size;     // sent instead of the picture's size
    bool check_write_crc = true;                   // a write whose CRC differs is answered 0
    // Changed by the requests.
    std::array<std::uint8_t, 8> clock{};           // the last clock request's payload
    bool diagnostic = false;
    bool service = false;                          // the last service-mode flag
    std::vector<std::uint8_t> outputs_on;          // output indexes switched on, in order
    int bolt_openings = 0;
    int code_resets = 0;
    std::vector<std::uint8_t> sms_texts;           // the last test SMS, 50 bytes
    std::vector<std::vector<std::uint8_t>> hub_requests;   // the 24 bytes of each wireless hub command
};

// Between two 'C' while the emulator waits for a request (a panel's own repeat interval).
inline constexpr std::chrono::milliseconds emulator_ask_interval{400};

// The image offset of the communication password a configuration read must carry.
inline constexpr std::size_t emulator_password_offset = 16121;

// The answer to cmd_status: the frame, then, when not empty, a second message behind it.
struct StatusReply {
    std::vector<std::uint8_t> frame = std::vector<std::uint8_t>(1100, 0);
    std::vector<std::uint8_t> second;
};

struct EmulatorSettings {
    EmulatorFraming framing = EmulatorFraming::plain_blocks;
    LinkKey key{};                                        // the TCP/IP key of enciphered framings
    std::array<std::uint8_t, 12> identity = default_identity_reply;
    std::chrono::milliseconds quiet_after_restart{0};
    std::function<void()> close_end;                      // how dropped_link closes the line
};

class PanelEmulator {
public:
    PanelEmulator(std::shared_ptr<ByteTransport> end, EmulatorSettings settings);
    ~PanelEmulator();
    PanelEmulator(const PanelEmulator&) = delete;
    PanelEmulator& operator=(const PanelEmulator&) = delete;

    void set_fault(EmulatorFault fault) { fault_ = fault; }
    // Answers every later cmd_status with `reply` (tests switch it between polls).
    void set_status_reply(StatusReply reply);
    void stop();

    // The answer to one code from now on, and a pause (on current_clock()) before it.
    void set_answer(std::uint8_t code, EmulatorAnswer answer, std::chrono::milliseconds delay = {});
    void change_panel(const std::function<void(EmulatorPanel&)>& change);
    EmulatorPanel panel() const;

    struct Request {
        std::uint32_t tick;              // current_clock() when it was complete
        std::vector<std::uint8_t> wire;  // every byte from the first header to EOT (frame: 'S' to CRC)
        std::vector<std::uint8_t> data;  // the message as stored, padding included, deciphered
        // The request cut to its code's fixed length (on blocks), deciphered after the cut.
        std::vector<std::uint8_t> payload;
        EmulatorFraming link = EmulatorFraming::plain_blocks;
        // The data message that follows a configuration write, cut to the request's length.
        std::vector<std::uint8_t> written;
    };
    std::vector<Request> requests() const;
    std::vector<std::uint8_t> codes() const;             // data[0] of each request
    std::size_t count_of(std::uint8_t code) const;
    std::vector<std::uint8_t> unexpected_codes() const;
    std::size_t endless_blocks_sent() const { return endless_sent_.load(); }
    // Waits (real time, bounded) until `done` holds for the requests so far.
    bool wait_until(const std::function<bool(const std::vector<std::uint8_t>& codes)>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

private:
    void run();
    bool receive_request(Request& request);
    bool receive_blocks(Request& request);
    bool receive_frame(Request& request);
    void answer(Request& request);
    void answer_command(Request& request, EmulatorAnswer how);
    void answer_write(Request& request, EmulatorAnswer how);
    void answer_read(const Request& request, EmulatorAnswer how);
    void answer_events(EmulatorAnswer how);
    void answer_picture(EmulatorAnswer how);
    bool receive_data(std::vector<std::uint8_t>& data, std::size_t length);
    // A message of the reply: the first waits long for the program's 'C', every later one only
    // briefly, and a message not asked for ends the reply (false).
    enum class Turn { first, later };
    bool send_message(std::vector<std::uint8_t> message, Turn turn = Turn::first, bool bad_crc = false);
    bool send_status(std::int32_t word, Turn turn = Turn::first);
    bool send_blocks(const std::vector<std::uint8_t>& message, std::chrono::milliseconds wait, bool bad_crc);
    bool send_frame(const std::vector<std::uint8_t>& message, std::chrono::milliseconds wait, bool bad_crc);
    bool await_c(std::chrono::milliseconds limit);
    void send_endless_blocks();
    int read(std::chrono::milliseconds timeout);
    void write(std::uint8_t byte);
    void keep_quiet(std::chrono::milliseconds duration);
    bool serving_stopped() const;

    std::shared_ptr<ByteTransport> end_;
    EmulatorSettings settings_;
    std::atomic<EmulatorFault> fault_{EmulatorFault::none};
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> endless_sent_{0};
    mutable std::mutex lock_;
    EmulatorPanel panel_;
    struct Answer { EmulatorAnswer how = EmulatorAnswer::normal; std::chrono::milliseconds delay{0}; };
    std::array<Answer, 256> answers_{};
    mutable std::condition_variable arrived_;
    std::vector<Request> requests_;
    std::vector<std::uint8_t> unexpected_;
    StatusReply status_reply_;
    std::thread thread_;
};
