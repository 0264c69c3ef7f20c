// comm.h - the serial port to the panel: a tty device in raw 8N1 mode, single-byte reads (from
// what the port has taken from the device), byte and block writes, the count of waiting bytes,
// flush and close; every failure raised as ECommError.
// Engine code, no Qt and no thread of its own: one object is used by one thread at a time
// (the window thread before and after the communication task, the task while it runs).
#pragma once
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// Codes of ECommError; the number is also the index into comm_error_texts.
enum CommErrorCode : int {
    comm_error_general = 0,
    comm_error_baud_rate = 1,        // SetBaudRate on an open port: the rate was refused
    comm_error_port_number = 2,
    comm_error_stop_bits = 3,
    comm_error_parity = 4,
    comm_error_data_bits = 5,
    comm_error_rename_open = 6,      // SetPortName while open
    comm_error_not_open = 7,         // a byte operation on a closed port
    comm_error_open = 8,             // the device cannot be opened, or another holds it
    comm_error_write = 9,
    comm_error_read = 10,
    comm_error_close = 11,
    comm_error_purge = 12,
    comm_error_flush = 13,
    comm_error_get_state = 14,       // not a tty: no line settings to read
    comm_error_set_state = 15,       // the line settings (rate included) were refused
    comm_error_setup = 16,
    comm_error_timeouts = 17,
    comm_error_status = 18,          // the waiting count could not be read
};
inline constexpr int comm_error_count = 19;

// Language keys of the codes' texts, index = code. Codes 6 and 8 share one key.
inline constexpr std::array<std::string_view, comm_error_count> comm_error_keys = {
    "IDS_65",  "IDS_609", "IDS_69",  "IDS_73",  "IDS_74",  "IDS_80",  "IDS_900",
    "IDS_107", "IDS_900", "IDS_153", "IDS_115", "IDS_117", "IDS_620", "IDS_621",
    "IDS_622", "IDS_623", "IDS_624", "IDS_625", "IDS_626",
};

// The codes' texts in the active language: filled on the window thread at start-up and on every
// change of language, and read there only (the serial error box runs there).
extern std::array<std::string, comm_error_count> comm_error_texts;
void load_comm_error_texts();
// comm_error_texts[code], or the text of code 0 for a code outside the table.
const std::string& comm_error_text(int code);

// The serial error's caption and the words that open its line: IDS_3 holds both, split at its
// line break ("Błąd portu szeregowego" and "Rodzaj: ").
struct PortErrorTexts {
    std::string caption;
    std::string line_start;
};
PortErrorTexts port_error_texts();
// The device and the system's reason for `error` (an errno), in the active language where the
// reason is a common one; empty for error 0.
std::string port_error_reason(const std::string& device, std::uint32_t error);

// Thrown by value, caught as a constant reference.
struct ECommError {
    int code;
    std::uint32_t last_error;   // errno when the error was made

    explicit ECommError(int error_code) : ECommError(error_code, errno) {}
    ECommError(int error_code, int error_number)
        : code(error_code), last_error(static_cast<std::uint32_t>(error_number)) {}
};

enum class Parity { none, odd, even };
enum class StopBits { one, two };

struct LineSettings {
    std::uint32_t baud_rate = 9600;
    int data_bits = 8;
    Parity parity = Parity::none;
    StopBits stop_bits = StopBits::one;
};

// The five time-outs of the port, in force while it is open.
struct CommTimeouts {
    std::chrono::milliseconds read_interval{0};
    std::chrono::milliseconds read_total_per_byte{0};
    std::chrono::milliseconds read_total_constant{0};
    std::chrono::milliseconds write_total_per_byte{0};
    std::chrono::milliseconds write_total_constant{0};
};

class TCommPort {
public:
    TCommPort();
    ~TCommPort();   // closes an open port; never raises
    TCommPort(const TCommPort&) = delete;
    TCommPort& operator=(const TCommPort&) = delete;

    // Opens the named device exclusively (an advisory lock every opener of ours takes), in raw
    // mode with the stored rate, 8N1, no flow control, DTR and RTS raised. Nothing when open.
    // Errors: 8 cannot open or held by another, 14 not a tty, 15 settings refused. After an
    // error the port is closed and nothing is left open.
    void Open();
    // Nothing when closed. The descriptor is given up even when close() reports an error; then
    // error 11 is raised and the open flag stays set, and a later Close only clears the flag.
    void Close();
    // Stores the rate; on an open port applies it at once, and on refusal restores the previous
    // rate and raises 1. A rate the system has no speed for fails the next Open with 15.
    void SetBaudRate(std::uint32_t rate);
    // Error 6 while open. The name is the device path as it stands; it is never cut.
    void SetPortName(const std::string& name);

    // Reads up to buffer.size() bytes, the received ones the port holds first, waiting at most
    // 100 ms a byte + 15 ms in all and 250 ms between two bytes for the rest. After a short read
    // a NUL is stored right behind the bytes read. Errors: 10 (also on hang-up), 7 closed.
    int Read(std::span<std::uint8_t> buffer);
    // Reads and drops up to n bytes within the read time-outs. Errors: 10, 7 closed.
    void DiscardBytes(int n);
    // Waits until the device has sent its output, at most the write time-out of what is queued
    // (2 ms a byte + 250 ms); what is still queued then is dropped, so a line that does not take
    // its bytes never holds the caller. Errors: 13, 7 closed.
    void Flush();
    // Drops what was received and not read yet; the output is Flush's. Errors: 12, 7 closed.
    void Purge();
    // Waits at most 2 + 250 ms for the device to take the byte. Errors: 9 (also on hang-up), 7.
    void WriteByte(std::uint8_t byte);
    // The bytes back to back in as few system calls as the device takes them, within the write
    // time-out of that many bytes (2 ms a byte + 250 ms). Errors: 9 (also on hang-up), 7.
    void Write(std::span<const std::uint8_t> bytes);
    // One byte within 115 ms; callers ask BytesWaiting first. Errors: 10 (also none came), 7.
    std::uint8_t ReadByte();
    // Bytes received and not read yet. The port takes what the device holds (up to its input
    // buffer) in one read when it holds nothing itself, so a byte counted here is handed out by
    // ReadByte without another system call. Errors: 18 (also on hang-up), 7 closed.
    int BytesWaiting();

    bool is_open() const { return open_; }
    const std::string& port_name() const { return port_name_; }
    const LineSettings& line_settings() const { return line_; }
    const CommTimeouts& timeouts() const { return timeouts_; }

private:
    void require_open() const;
    int read_some(std::span<std::uint8_t> buffer);
    std::size_t take_held(std::span<std::uint8_t> buffer);
    void drop_held() { held_begin_ = held_end_ = 0; }

    int handle_ = -1;
    bool open_ = false;
    // Received from the device and not handed out yet, in arrival order.
    std::array<std::uint8_t, 4096> held_{};
    std::size_t held_begin_ = 0;
    std::size_t held_end_ = 0;
    CommTimeouts timeouts_;
    std::string port_name_ = "COM2";
    LineSettings line_;
};

// Asks `queued` (the bytes still to send) every com_poll_pause of the Clock until it is 0, for
// at most `limit`. False when bytes were still queued at the limit; what `queued` raises passes.
bool wait_until_sent(const std::function<int()>& queued, std::chrono::milliseconds limit);

// Collects buffer.size() bytes from the port. Between bytes it polls the waiting count and
// pauses 5 ms after each empty poll; it gives up once timeout / 5 empty polls have happened, so
// a slow steady stream may take longer than the time-out in all. True when every byte came;
// the bytes that came stay in the buffer either way. Error 7 on a closed port; the port's
// errors pass through.
bool read_bytes_with_timeout(TCommPort& port, std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout);
