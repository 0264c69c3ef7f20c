// boot_engine.h - CBootEngine: arms bootloader commands with tries and a time-out, sends them from
// its worker thread, decodes the replies and runs the programming chain by itself.
// The dialog's thread calls everything but the worker steps. One mutex guards the armed command
// and the reader; the decoder, the send state and the deadline belong to the worker alone.
// The worker never waits for the dialog: BootEvents only post.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "updater/core/boot_frame.h"
#include "updater/core/byte_link.h"
#include "updater/core/flsh_reader.h"
#include "updater/core/updater_clock.h"

// Receives the engine's reports, on the worker's thread (or the thread that steps the engine).
class BootEvents {
public:
    virtual ~BootEvents() = default;
    // A reply of code 1, 2 or 4, or code 3 once the last chunk has been answered.
    virtual void on_boot_response(const BootReply& reply) = 0;
    // The tries of command 1 to 4 ran out.
    virtual void on_boot_no_response(std::uint8_t code) = 0;
};

// Tries and time-out a command is armed with.
struct CommandArming {
    std::uint16_t tries;
    std::uint16_t timeout_ms;
};

// The arming values the updater uses; tests pass smaller ones.
struct BootArmings {
    CommandArming info{30, 1000};
    CommandArming erase{3, 5000};
    CommandArming program{3, 500};
    CommandArming crc{3, 5000};
};

// The engine's own limits and pacing; tests may shrink them.
struct BootEngineTimings {
    std::size_t read_size = 245;                // bytes asked of the link per worker cycle
    std::chrono::milliseconds cycle_sleep{1};   // after each receive and transmit step
    CommandArming run{1, 10};                   // BOOT_CMD_RUN, whatever the caller passes
    std::size_t chunk_records = 11;             // records per programming chunk at most
    std::size_t chunk_assembled_limit = 499;    // code, records and CRC: escaped, at most 1000
};

class CBootEngine {
public:
    explicit CBootEngine(std::unique_ptr<ByteLink> link, UpdaterClock& clock = steady_updater_clock(),
                         BootEngineTimings timings = {});
    ~CBootEngine();
    CBootEngine(const CBootEngine&) = delete;
    CBootEngine& operator=(const CBootEngine&) = delete;

    // Assembles and encodes the command, then arms it. False, leaving the armed command as it
    // was, for a code outside 1-5, PROGRAM without a further record, CRC without a file.
    bool BuildCommand(std::uint8_t code, std::uint16_t tries, std::uint16_t timeout_ms);
    // Sets the event target and starts the worker when none runs.
    void StartWorker(BootEvents* events);
    // Stops and joins the worker, then leaves nothing armed, so nothing armed before the stop can
    // go out after the next start. No effect without a worker.
    void StopWorker();
    bool WorkerRunning() const { return worker_.joinable(); }
    // The event target alone, for stepping the engine without its worker.
    void SetEventTarget(BootEvents* events) { events_.store(events); }

    // The link; used by the dialog's thread only while the worker is stopped, except IsLinkOpen.
    LinkOpenResult OpenLink(const std::string& device, std::uint32_t baud_rate);
    void CloseLink();
    bool IsLinkOpen() const;
    void WriteLink(std::span<const std::uint8_t> bytes);
    ByteLink& link() { return *link_; }

    // PROGRAM: records read as the position, the file's lines as the range; 1, 2, 4, 5: tries
    // used of the tries armed. After a give-up the position is 0 and the range unchanged. Before
    // any command the outputs stay unchanged.
    void GetProgress(int& position, int& range) const;
    std::uint8_t GetProductId() const { return product_id_.load(); }
    void SetProductId(std::uint8_t id) { product_id_.store(id); }
    std::uint16_t GetFileCrc() const;

    // The firmware file, read by the reader under the engine's lock.
    FlshLoadResult LoadFile(const std::filesystem::path& path);
    std::filesystem::path FilePath() const;
    std::string FileVersionText() const;
    int FileProductId() const;

    // The worker's steps, public so that tests can run them one at a time without the thread.
    void ParseReceivedBytes(std::span<const std::uint8_t> bytes);
    void ReceiveStep();
    void TransmitStep();

private:
    void ReceiveThreadProc();
    bool build_command_locked(std::uint8_t code, std::uint16_t tries, std::uint16_t timeout_ms);
    bool append_program_chunk(std::vector<std::uint8_t>& assembled);
    std::optional<BootReply> DispatchResponse(const BootReply& reply);

    std::unique_ptr<ByteLink> link_;
    UpdaterClock& clock_;
    const BootEngineTimings timings_;
    std::thread worker_;
    std::atomic<bool> stop_requested_{false};
    std::atomic<BootEvents*> events_{nullptr};
    std::atomic<std::uint8_t> product_id_{0};

    // The armed command and the reader, under armed_lock_.
    mutable std::mutex armed_lock_;
    std::array<std::uint8_t, boot_tx_frame_size> tx_frame_{};
    std::size_t tx_length_ = 0;
    std::uint16_t tries_left_ = 0;
    std::uint16_t total_tries_ = 0;
    std::uint16_t timeout_ms_ = 0;
    std::uint8_t current_command_ = 0;
    bool rewind_before_program_ = true;
    bool given_up_ = false;   // replies are dropped from a give-up until the next command is armed
    CFlshReader reader_;

    // The worker's own.
    BootFrameDecoder decoder_;
    enum class TxState { idle, waiting };   // waiting: sent, the reply not yet in
    TxState tx_state_ = TxState::idle;
    bool no_reply_ = false;
    std::uint32_t deadline_ = 0;
};
