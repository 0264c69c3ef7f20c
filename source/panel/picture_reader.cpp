// picture_reader.cpp - a camera picture as the panel sends it after a picture request: raw over
// the serial port (its size as u32 LE, then the bytes), not in link blocks. Task thread; it reads
// only an open serial port, and what it shows goes through the window thread.
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "link/comm.h"
#include "panel/comm_task.h"
#include "panel/comm_window.h"
#include "link/link_io.h"
#include "link/link_state.h"
#include "panel/panel_commands.h"
#include "link/panel_link.h"
#include "platform/report.h"
#include "platform/texts.h"
#include "platform/window_thread.h"

std::array<std::uint8_t, picture_capacity> picture_buffer{};

namespace {

// Fixed on purpose: a translation must never choose where the picture is written.
constexpr const char* picture_file_name = "pict.jpg";
constexpr mode_t picture_file_mode = 0644;

enum class PictureRead { complete, no_size, stopped };

// The size, then the bytes one at a time; picture_empty_poll_limit empty polls in all end it.
PictureRead receive_picture(TCommPort& port, const CommTimings& t, std::uint32_t& size, CommWindow& window)
{
    std::array<std::uint8_t, 4> size_bytes{};
    if (!read_bytes_with_timeout(port, size_bytes, t.picture_size_wait)) return PictureRead::no_size;
    std::memcpy(&size, size_bytes.data(), sizeof size);
    if (size == 0 || size >= picture_capacity) return PictureRead::no_size;

    set_status(text("IDS_645") + std::to_string(size) + "B");
    run_on_window_thread([&window] { window.show_picture_progress(true); });
    std::size_t stored = 0;
    int empty_polls = 0;
    while (stored < size) {
        if (link_state().stop_requested()) return PictureRead::stopped;
        if (port.BytesWaiting() > 0) {
            picture_buffer[stored++] = port.ReadByte();
            continue;
        }
        current_clock().sleep(t.picture_poll);
        if (++empty_polls > t.picture_empty_poll_limit) return PictureRead::stopped;
    }
    return PictureRead::complete;
}

void save_and_show(std::span<const std::uint8_t> picture, CommWindow& window)
{
    const std::filesystem::path target = std::filesystem::absolute(picture_file_name);
    if (write_file_atomically(target, picture, picture_file_mode)) {
        set_status(text("IDS_253"));
    } else {
        error_beep();
        set_status(text("IDS_pict_save"));
    }
    std::optional<std::string> decoding_error;
    run_on_window_thread([&] { decoding_error = window.show_picture(picture); });
    if (decoding_error) {
        set_status(text("IDS_647") + *decoding_error);
        error_beep();
    }
}

} // namespace

void read_picture(CommandStep& step)
{
    TCommPort* port = link_state().comm_port.load();
    if (!port) return;
    Komunikacja& task = step.task;
    CommWindow& window = task.window();
    set_busy_cursor(true);
    try {
        std::uint32_t size = 0;
        const PictureRead read = receive_picture(*port, task.timings(), size, window);
        if (read != PictureRead::complete) {
            set_status(text("IDS_243"));
            error_beep();
        }
        run_on_window_thread([&] {
            task.HideProgress();
            window.show_picture_progress(false);
        });
        if (read == PictureRead::complete) save_and_show(std::span(picture_buffer).first(size), window);
    } catch (const ECommError& e) {
        try {
            show_serial_error_box(e.code);
        } catch (...) {   // a box that cannot be shown still leaves the port failed
        }
        link_state().port_failed = true;
    }
    step.link.purge();
    set_busy_cursor(false);
}
