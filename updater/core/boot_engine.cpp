// boot_engine.cpp - arming, sending, resending and dispatching bootloader commands.
// The worker copies the armed frame under the lock and writes it outside; it never holds the lock
// across a read, a write or a sleep, and reports to BootEvents after letting the lock go.
#include "updater/core/boot_engine.h"

#include <algorithm>

CBootEngine::CBootEngine(std::unique_ptr<ByteLink> link, UpdaterClock& clock, BootEngineTimings timings)
    : link_(std::move(link)), clock_(clock), timings_(timings)
{
}

CBootEngine::~CBootEngine()
{
    StopWorker();
    CloseLink();
    std::lock_guard lock(armed_lock_);
    reader_.Close();
}

bool CBootEngine::BuildCommand(std::uint8_t code, std::uint16_t tries, std::uint16_t timeout_ms)
{
    std::lock_guard lock(armed_lock_);
    return build_command_locked(code, tries, timeout_ms);
}

bool CBootEngine::build_command_locked(std::uint8_t code, std::uint16_t tries, std::uint16_t timeout_ms)
{
    if (code < BOOT_CMD_INFO || code > BOOT_CMD_RUN)
        return false;
    std::vector<std::uint8_t> assembled{code};
    switch (code) {
    case BOOT_CMD_PROGRAM:
        if (rewind_before_program_ && !reader_.Rewind())
            return false;
        if (!append_program_chunk(assembled))
            return false;
        break;
    case BOOT_CMD_CRC: {
        FlshImageRange range;
        if (!reader_.BuildImageCrc(range))
            return false;
        for (const std::uint32_t value : {range.start, range.length})
            for (int shift = 0; shift < 32; shift += 8)
                assembled.push_back(static_cast<std::uint8_t>(value >> shift));
        assembled.push_back(static_cast<std::uint8_t>(range.crc & 0xFF));
        assembled.push_back(static_cast<std::uint8_t>(range.crc >> 8));
        break;
    }
    case BOOT_CMD_RUN:
        tries = timings_.run.tries;
        timeout_ms = timings_.run.timeout_ms;
        break;
    default:
        break;
    }
    if (assembled.size() + 2 > boot_command_buffer_size)
        return false;
    const std::vector<std::uint8_t> frame = encode_boot_frame(assembled);
    if (frame.size() > tx_frame_.size())
        return false;

    std::copy(frame.begin(), frame.end(), tx_frame_.begin());
    tx_length_ = frame.size();
    tries_left_ = tries;
    total_tries_ = tries;
    timeout_ms_ = timeout_ms;
    current_command_ = code;
    given_up_ = false;
    return true;
}

// Up to chunk_records lines; a record that would take the assembled command past its limit opens
// the next chunk instead. Lines that are not records are used up and add nothing. False when the
// first line is not a record: programming is over.
bool CBootEngine::append_program_chunk(std::vector<std::uint8_t>& assembled)
{
    if (reader_.ReadRecord(assembled) == 0)
        return false;
    for (std::size_t i = 1; i < timings_.chunk_records; ++i) {
        const std::size_t next = reader_.NextRecordSize();
        if (next > 0 && assembled.size() + next + 2 > timings_.chunk_assembled_limit)
            break;
        reader_.ReadRecord(assembled);
    }
    return true;
}

void CBootEngine::StartWorker(BootEvents* events)
{
    events_.store(events);
    if (worker_.joinable())
        return;
    stop_requested_.store(false);
    worker_ = std::thread(&CBootEngine::ReceiveThreadProc, this);
}

void CBootEngine::StopWorker()
{
    if (!worker_.joinable())
        return;
    stop_requested_.store(true);
    worker_.join();
    std::lock_guard lock(armed_lock_);
    tries_left_ = 0;
    tx_state_ = TxState::idle;
    no_reply_ = false;
    decoder_.reset();
}

void CBootEngine::ReceiveThreadProc()
{
    // One cycle is bounded by the link's read bound and the sleep, so a stop is seen within a few
    // milliseconds.
    while (!stop_requested_.load()) {
        ReceiveStep();
        TransmitStep();
        clock_.sleep(timings_.cycle_sleep);
    }
}

LinkOpenResult CBootEngine::OpenLink(const std::string& device, std::uint32_t baud_rate)
{
    return link_->Open(device, baud_rate);
}

void CBootEngine::CloseLink()
{
    if (link_->IsOpen())
        link_->Close();
}

bool CBootEngine::IsLinkOpen() const { return link_->IsOpen(); }

void CBootEngine::WriteLink(std::span<const std::uint8_t> bytes) { link_->Write(bytes); }

void CBootEngine::GetProgress(int& position, int& range) const
{
    std::lock_guard lock(armed_lock_);
    if (given_up_) {
        // A command that got no answer did none of its work: the bar shows empty, not the tries.
        position = 0;
        return;
    }
    switch (current_command_) {
    case BOOT_CMD_PROGRAM:
        position = reader_.records_read();
        range = reader_.line_count();
        break;
    case BOOT_CMD_INFO:
    case BOOT_CMD_ERASE:
    case BOOT_CMD_CRC:
    case BOOT_CMD_RUN:
        position = total_tries_ - tries_left_;
        range = total_tries_;
        break;
    default:
        break;
    }
}

std::uint16_t CBootEngine::GetFileCrc() const
{
    std::lock_guard lock(armed_lock_);
    return reader_.expected_crc();
}

FlshLoadResult CBootEngine::LoadFile(const std::filesystem::path& path)
{
    std::lock_guard lock(armed_lock_);
    return reader_.Load(path);
}

std::filesystem::path CBootEngine::FilePath() const
{
    std::lock_guard lock(armed_lock_);
    return reader_.path();
}

std::string CBootEngine::FileVersionText() const
{
    std::lock_guard lock(armed_lock_);
    return reader_.version_text();
}

int CBootEngine::FileProductId() const
{
    std::lock_guard lock(armed_lock_);
    return reader_.product_id();
}

void CBootEngine::ParseReceivedBytes(std::span<const std::uint8_t> bytes) { decoder_.parse(bytes); }

// One read of the link; while it ends inside a frame, the rest of that frame is read at once,
// within the read bound of the whole step, rather than a cycle later.
void CBootEngine::ReceiveStep()
{
    std::array<std::uint8_t, 256> buffer{};
    const std::span<std::uint8_t> room = std::span(buffer).first(std::min(timings_.read_size, buffer.size()));
    const auto bound_end = std::chrono::steady_clock::now() + link_read_bound;
    std::size_t got = link_->Read(room);
    ParseReceivedBytes(room.first(got));
    while (got > 0 && decoder_.inside_frame() && !decoder_.frame_complete()) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(bound_end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        got = link_->ReadWithin(room, left);
        ParseReceivedBytes(room.first(got));
    }

    std::optional<BootReply> response;
    std::optional<std::uint8_t> no_response;
    {
        std::lock_guard lock(armed_lock_);
        const bool answered = decoder_.frame_complete() && !given_up_;
        if (decoder_.frame_complete()) {
            const BootReply reply = decoder_.take_reply();
            if (answered) {
                tx_state_ = TxState::idle;
                tries_left_ = 0;
                no_reply_ = false;
                response = DispatchResponse(reply);
            }
        }
        if (!answered && no_reply_) {
            no_reply_ = false;
            if (current_command_ >= BOOT_CMD_INFO && current_command_ <= BOOT_CMD_CRC)
                no_response = current_command_;
        }
    }
    BootEvents* events = events_.load();
    if (events == nullptr)
        return;
    if (response)
        events->on_boot_response(*response);
    if (no_response)
        events->on_boot_no_response(*no_response);
}

// A reply's code is not compared with the command sent: a reply of code 2 while INFO waits is
// reported as code 2.
std::optional<BootReply> CBootEngine::DispatchResponse(const BootReply& reply)
{
    switch (reply.code) {
    case BOOT_CMD_INFO:
    case BOOT_CMD_ERASE:
    case BOOT_CMD_CRC:
        return reply;
    case BOOT_CMD_PROGRAM: {
        rewind_before_program_ = false;
        const bool next_chunk = build_command_locked(BOOT_CMD_PROGRAM, total_tries_, timeout_ms_);
        rewind_before_program_ = true;
        if (next_chunk)
            return std::nullopt;
        return reply;
    }
    default:
        return std::nullopt;
    }
}

// N tries with time-out T give N sends, T apart; the command is given up one cycle after the N-th
// send, about (N - 1) x T after the first, not N x T.
void CBootEngine::TransmitStep()
{
    std::array<std::uint8_t, boot_tx_frame_size> frame;
    std::size_t length = 0;
    {
        std::lock_guard lock(armed_lock_);
        const std::uint32_t now = clock_.now_ms();
        switch (tx_state_) {
        case TxState::idle:
            if (tries_left_ > 0) {
                length = tx_length_;
                tx_state_ = TxState::waiting;
                --tries_left_;
                deadline_ = now + timeout_ms_;
            }
            break;
        case TxState::waiting:
            if (tries_left_ == 0) {
                no_reply_ = true;
                tx_state_ = TxState::idle;
                given_up_ = true;
            } else if (tick_passed(now, deadline_)) {
                deadline_ = now + timeout_ms_;
                length = tx_length_;
                --tries_left_;
            }
            break;
        }
        std::copy_n(tx_frame_.begin(), length, frame.begin());
    }
    if (length > 0)
        link_->Write(std::span(frame).first(length));
}
