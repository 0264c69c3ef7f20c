// panel_commands.cpp - the requests and replies of every panel command but identification and
// status, as entries of the task's command table. Task thread: each window change goes through
// run_on_window_thread, and the task receives into buffers of its own, handing them over in the
// window-thread call that also runs the views.
#include "panel/panel_commands.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/clock.h"
#include "panel/comm_task.h"
#include "platform/code_page.h"
#include "panel/comm_window.h"
#include "panel/event_log.h"
#include "link/link_block.h"
#include "link/panel_link.h"
#include "panel/panel_status.h"
#include "platform/program_settings.h"
#include "platform/report.h"
#include "image/text_field.h"
#include "platform/text_fill.h"
#include "platform/texts.h"
#include "platform/window_thread.h"

// Filled by build_clock_request with the payload of the set-clock request it builds, taken at the
// moment the request is made.
ClockPayload clock_payload{};

namespace {

using Ms = std::chrono::milliseconds;
using Builder = std::function<std::size_t(CommandStep&)>;
using Handler = std::function<ReplyResult(CommandStep&)>;

constexpr std::size_t password_size = 6;
constexpr std::size_t test_sms_field = 50;      // 49 bytes and a NUL
// Status words compared with what await_status returns. status_ok acknowledges ordinary commands,
// status_module_ok confirms module, keypad and photo steps, and status_passwords_differ refuses a
// read.
constexpr std::int32_t status_ok = 1;
constexpr std::int32_t status_module_ok = 48;
constexpr std::int32_t status_passwords_differ = 2;
constexpr std::uint32_t image_length = static_cast<std::uint32_t>(image_size);

// Buffers the task receives into before anything is handed over.
ConfigImage received_image;
// Shared receive buffer for module detection and the device list; its contents reach the window
// only inside the window-thread call of the handler that filled it.
std::array<std::uint8_t, module_list_size> received_modules;
// The configuration write between its request and its reply.
WritePlan write_in_hand;

// Which progress bar a request shows; none leaves the bars as they are.
enum class Bar { none, read_green, write_red };

void show_bar(CommandStep& step, Bar bar)
{
    Komunikacja& task = step.task;
    if (bar == Bar::read_green) run_on_window_thread([&task] { task.ShowReadProgress(); });
    if (bar == Bar::write_red) run_on_window_thread([&task] { task.ShowWriteProgress(); });
}

void hide_bar(CommandStep& step)
{
    Komunikacja& task = step.task;
    run_on_window_thread([&task] { task.HideProgress(); });
}

// The window's request texts are read inside a window-thread call, and this copy is what the task
// thread uses.
PanelRequestTexts request_texts(CommandStep& step)
{
    PanelRequestTexts texts;
    CommWindow& window = step.task.window();
    run_on_window_thread([&] { texts = window.request_texts(); });
    return texts;
}

// The text in the code page, NUL-terminated and cut to `room` - 1 bytes, then copied into
// `out` up to `room` bytes; the rest of `out` stays zero.
void put_text(const std::string& text, std::span<std::uint8_t> out, std::size_t room, std::size_t copied)
{
    // Sized for the largest field, the 160-byte console text plus its NUL. Every caller passes a
    // room and a copied count no larger than this.
    std::array<char, sms_console_text_size + 1> field{};
    // Cut worked through for the password: room 7 and copied 6 give up to 6 text bytes, and a
    // 6-byte password goes without a NUL. The test SMS uses room 50 and copied 50, so at most 49
    // text bytes plus the NUL.
    text_to_field(text, field.data(), room - 1);
    std::memcpy(out.data(), field.data(), copied);
}

// Requests -----------------------------------------------------------------------------------

Builder code_only(Bar bar = Bar::none, bool busy = false)
{
    // One-byte request made of the code alone; `busy` switches on the busy cursor and `bar` picks
    // the progress bar.
    return [bar, busy](CommandStep& step) -> std::size_t {
        if (busy) set_busy_cursor(true);
        show_bar(step, bar);
        step.message[0] = static_cast<std::uint8_t>(step.code);
        return 1;
    };
}

Builder with_argument(Bar bar = Bar::none, bool busy = false)
{
    return [bar, busy](CommandStep& step) -> std::size_t {
        if (busy) set_busy_cursor(true);
        show_bar(step, bar);
        step.message[0] = static_cast<std::uint8_t>(step.code);
        // Only the argument's low byte is sent, so an argument of 0x1203 goes out as 0x03.
        step.message[1] = static_cast<std::uint8_t>(step.argument & 0xFF);
        return 2;
    };
}

// A module request of `size` bytes, carried in the queue entry, behind the code byte.
Builder with_module_request(std::size_t size, Bar bar, bool busy)
{
    // `size` is fixed per command in add_panel_commands (10 for the radio receiver, 24 for the
    // hub, 32 for I/O nodes and keypads). The copy is capped at the bytes the queue entry holds.
    return [size, bar, busy](CommandStep& step) -> std::size_t {
        if (busy) set_busy_cursor(true);
        show_bar(step, bar);
        step.message[0] = static_cast<std::uint8_t>(step.code);
        const auto bytes = step.request.view();
        std::copy_n(bytes.begin(), std::min(size, bytes.size()), step.message.begin() + 1);
        return 1 + size;
    };
}

std::size_t build_read_request(CommandStep& step)
{
    set_busy_cursor(true);
    // The green bar is shown only on a remote link; the busy cursor is shown on every link.
    if (step.task.remote_link()) show_bar(step, Bar::read_green);
    step.message[0] = cmd_read_config;
    put_text(request_texts(step).password, step.message.subspan(1), password_size + 1, password_size);
    return 1 + password_size;
}

// The payload is taken from the clock as the request is built, so the panel receives the time as
// close to sending as possible; it is also kept in clock_payload.
std::size_t build_clock_request(CommandStep& step)
{
    set_busy_cursor(true);
    show_bar(step, Bar::write_red);
    clock_payload = make_clock_payload(current_clock().wall_time());
    step.message[0] = cmd_set_clock;
    std::copy(clock_payload.begin(), clock_payload.end(), step.message.begin() + 1);
    return 1 + clock_payload.size();
}

std::size_t build_test_sms_request(CommandStep& step)
{
    // On a remote link the request is empty (length 0). Otherwise it is the code plus the 50-byte
    // field.
    if (step.task.remote_link()) return 0;
    step.message[0] = cmd_test_sms;
    put_text(request_texts(step).test_sms, step.message.subspan(1), test_sms_field, test_sms_field);
    return 1 + test_sms_field;
}

std::size_t build_console_request(CommandStep& step)
{
    // Shows the red bar but leaves the cursor alone. The request is the code plus 160 text bytes,
    // 161 in all.
    show_bar(step, Bar::write_red);
    step.message[0] = cmd_sms_console;
    // A text of the full 160 bytes goes without its NUL.
    put_text(request_texts(step).console_text, step.message.subspan(1), sms_console_text_size + 1, sms_console_text_size);
    return 1 + sms_console_text_size;
}

std::size_t build_picture_request(CommandStep& step)
{
    // The picture comes raw over the serial port; a TCP link has no form for it.
    if (step.task.remote_link()) return 0;
    // The code byte comes from the step, so one builder serves all four picture commands.
    step.message[0] = static_cast<std::uint8_t>(step.code);
    return 1;
}

// Ends a command that shows no status text: bar hidden, default cursor.
void end_quietly(CommandStep& step)
{
    hide_bar(step);
    set_busy_cursor(false);
}

// The request is five bytes: the code, the data length low byte first, and the two CRC bytes of
// write_image. For example, a length of 0x1234 goes out as 0x34, 0x12. The plan is made on the
// window thread into write_in_hand, which handle_write_reply reads when the reply comes.
std::size_t build_write_request(CommandStep& step)
{
    set_busy_cursor(true);
    Komunikacja& task = step.task;
    // Asked on the task thread before the window-thread call, and passed into plan_config_write.
    const bool config_error = panel_reports_config_error();
    WritePlan& plan = write_in_hand;
    run_on_window_thread([&] {
        task.ShowWriteProgress();
        plan = plan_config_write(config_error);
    });
    // Only a whole or difference plan sends a request. A failed pack or an unchanged configuration
    // ends the command here with length 0, and only the unchanged case shows IDS_559 with an
    // information beep.
    switch (plan.kind) {
    case WritePlan::Kind::pack_failed:
        end_quietly(step);
        return 0;
    case WritePlan::Kind::unchanged:
        set_status(text("IDS_559"));
        info_beep();
        end_quietly(step);
        return 0;
    case WritePlan::Kind::whole:
    case WritePlan::Kind::difference:
        break;
    }
    const bool whole = plan.kind == WritePlan::Kind::whole;
    // A whole write announces image_size bytes and uses cmd_write_config; a difference write
    // announces diff_length bytes and uses cmd_write_config_diff.
    const std::uint16_t length = whole ? static_cast<std::uint16_t>(image_length) : diff_length;
    step.message[0] = static_cast<std::uint8_t>(whole ? cmd_write_config : cmd_write_config_diff);
    step.message[1] = static_cast<std::uint8_t>(length & 0xFF);
    step.message[2] = static_cast<std::uint8_t>(length >> 8);
    step.message[3] = write_image.crc[0];
    step.message[4] = write_image.crc[1];
    return 5;
}

// Replies -------------------------------------------------------------------------------------

// A reply that is one status word, and what each outcome shows.
struct StatusReply {
    // Member pointer naming which CommTimings wait await_status uses for this command.
    Ms CommTimings::*wait;
    // The status word counted as success; any other value takes the failure branch.
    std::int32_t success = status_ok;
    const char* success_key = nullptr;
    const char* failure_key = nullptr;
    bool failure_beep = false;
    bool beep_before_text = false;   // the information beep comes before the text
    bool red_bar_first = false;
    bool hide_after = false;
    bool default_cursor_after = false;
    bool factory_code = false;       // the success text ends in the panel's factory user code
};

// One handler shape for all single-status replies. For set-clock (beep_before_text, no
// failure_key), success gives a beep and then IDS_590, while failure shows nothing and does not
// beep. For clear-events, success gives IDS_600 then a beep, and failure gives IDS_601 then an
// error beep.
Handler status_reply(StatusReply r)
{
    return [r](CommandStep& step) {
        Komunikacja& task = step.task;
        if (r.red_bar_first) show_bar(step, Bar::write_red);
        if (await_status(step, task.timings().*r.wait) == r.success) {
            std::string shown = r.success_key ? text(r.success_key) : std::string();
            // Clear codes appends the configured factory user code, cut to user_code_length
            // characters, to its success text.
            if (r.factory_code) shown += factory_user_code();
            if (r.beep_before_text) info_beep();
            if (r.success_key) task.show(shown);
            if (!r.beep_before_text) info_beep();
        } else {
            if (r.failure_beep && r.beep_before_text) error_beep();
            if (r.failure_key) task.show(text(r.failure_key));
            if (r.failure_beep && !r.beep_before_text) error_beep();
        }
        if (r.hide_after) hide_bar(step);
        if (r.default_cursor_after) set_busy_cursor(false);
        return ReplyResult::handled;
    };
}

// Captures the write plan's flags before anything else. It then sends the whole image or the first
// diff_length bytes of diff_list, waits for status_ok, and, when keypads or a photo module are
// installed, waits for one further status word per module.
ReplyResult handle_write_reply(CommandStep& step)
{
    Komunikacja& task = step.task;
    const CommTimings& t = task.timings();
    const bool whole = write_in_hand.kind == WritePlan::Kind::whole;
    const bool keypads = write_in_hand.keypads_installed;
    const bool photo = write_in_hand.photo_installed;
    const bool hub = write_in_hand.hub_installed;
    task.show(text("IDS_572"));

    const std::span<const std::uint8_t> data =
        whole ? std::span<const std::uint8_t>(bytes_of(write_image)) : std::span<const std::uint8_t>(diff_list).first(diff_length);
    bool accepted = false;
    // A send returning zero or less counts as a refused write without waiting for any status.
    if (step.link.send(data) > 0) {
        // On a remote link the task sleeps for remote_write_pause before it starts waiting for the
        // status.
        if (task.remote_link()) current_clock().sleep(t.remote_write_pause);
        accepted = await_status(step, t.write_wait) == status_ok;
    }

    if (accepted) {
        run_on_window_thread([] { config_write_acknowledged(); });
        info_beep();
        task.show(text("IDS_573"));
        // The keypad and photo confirmations are awaited only on a local link. After a keypad
        // failure the task pauses for keypad_failure_pause before the photo wait.
        if (!task.remote_link()) {
            if (keypads) {
                if (await_status(step, t.keypad_wait) == status_module_ok) {
                    task.show(text("IDS_574"));
                } else {
                    task.show(text("IDS_575"));
                    error_beep();
                    current_clock().sleep(t.keypad_failure_pause);
                }
            }
            if (photo) {
                if (await_status(step, t.photo_wait) == status_module_ok) {
                    task.show(text("IDS_576"));
                } else {
                    task.show(text("IDS_577"));
                    error_beep();
                }
            }
        }
        // Hub settings are sent after any accepted write with a hub installed, on remote links
        // too.
        if (hub) {
            CommWindow& window = task.window();
            run_on_window_thread([&window] { window.send_hub_settings(); });
        }
    } else {
        task.show(text("IDS_578"));
        error_beep();
        run_on_window_thread([] { config_write_failed(); });
    }
    // After the per-step messages, the status line goes back to the task's status_text.
    task.show(task.status_text);
    hide_bar(step);
    return ReplyResult::handled;
}

// A write whose request did not go out: the panel may have taken part of it, so the next write
// is whole.
void write_not_sent(CommandStep& step)
{
    step.task.show(text("IDS_578"));
    error_beep();
    // Reports the failure to the configuration side on the window thread, as a refused write does.
    run_on_window_thread([] { config_write_failed(); });
    end_quietly(step);
}

void read_not_sent(CommandStep& step)
{
    // Same text and beep as a read whose image arrives short.
    step.task.show(text("IDS_582"));
    error_beep();
    end_quietly(step);
}

ReplyResult handle_read_reply(CommandStep& step)
{
    Komunikacja& task = step.task;
    show_bar(step, Bar::read_green);
    task.show(text("IDS_579"));
    // On a bridge or server link no password status is awaited. Elsewhere only
    // status_passwords_differ stops the read, and any other word goes on to receive the image.
    if (!task.bridge_or_server_link() &&
        await_status(step, task.timings().read_password_wait) == status_passwords_differ) {
        task.show(text("IDS_580"));
        error_beep();
        end_quietly(step);
        return ReplyResult::handled;
    }

    show_bar(step, Bar::read_green);
    const int received = step.link.receive(bytes_of(received_image));
    // Only a receive of exactly image_size bytes is handed to accept_received_image; a shorter or
    // failed receive shows IDS_582.
    if (received == static_cast<int>(image_size)) {
        bool unpacked = false;
        run_on_window_thread([&] {
            unpacked = accept_received_image(received_image);
            task.ShowModuleVersions();
            task.ShowInputNames();
        });
        // Set after every full-size receive, whether or not the image unpacked.
        task.first_frame = true;
        if (unpacked) {
            task.show(text("IDS_133"));
            info_beep();
        } else {
            task.show(text("IDS_582"));
            error_beep();
        }
    } else {
        task.show(text("IDS_582"));
        error_beep();
    }
    end_quietly(step);
    return ReplyResult::handled;
}

ReplyResult handle_events_reply(CommandStep& step)
{
    bool read = false;
    // On a bridge or server link the remote read is tried first. The plain read_event_log runs
    // when that fails or leaves event_count at 0.
    if (step.task.bridge_or_server_link()) {
        read = read_event_log_remote(step);
        if (!read || event_count == 0) read = read_event_log(step);
    } else {
        read = read_event_log(step);
    }
    if (read && event_count > 0) {
        CommWindow& window = step.task.window();
        run_on_window_thread([&window] { window.show_events(); });
    }
    hide_bar(step);
    return ReplyResult::handled;
}

ReplyResult handle_detection_reply(CommandStep& step)
{
    Komunikacja& task = step.task;
    set_busy_cursor(true);
    show_bar(step, Bar::read_green);
    task.show(text("IDS_595"));
    // Pauses for detect_pause before receiving the module list.
    current_clock().sleep(task.timings().detect_pause);
    if (step.link.receive(received_modules) == static_cast<int>(module_list_size)) {
        info_beep();
        // On success the window-thread call itself hides the bar and resets the cursor, so only
        // the failure path calls end_quietly.
        run_on_window_thread([&task] {
            // Copied on the window thread, with detected_modules_pending marking the new list for
            // whoever reads it there.
            detected_modules = received_modules;
            detected_modules_pending = true;
            task.HideProgress();
            set_busy_cursor(false);
            task.ApplyDeviceList();
            task.ShowModuleVersions();
        });
        task.show(text("IDS_596"));
    } else {
        error_beep();
        task.show(text("IDS_597"));
        end_quietly(step);
    }
    return ReplyResult::handled;
}

ReplyResult handle_device_list_reply(CommandStep& step)
{
    Komunikacja& task = step.task;
    show_bar(step, Bar::read_green);
    set_busy_cursor(true);
    if (step.link.receive(received_modules) == static_cast<int>(module_list_size)) {
        run_on_window_thread([&task] {
            accept_device_list(received_modules);
            task.ApplyDeviceList();
            task.ShowModuleVersions();
        });
        info_beep();
        task.show(text("IDS_596"));
    } else {
        error_beep();
        task.show(text("IDS_599"));
    }
    hide_bar(step);
    return ReplyResult::handled;
}

ReplyResult handle_console_reply(CommandStep& step)
{
    // One byte larger than the receive limit, and zero-filled, so a full reply without a NUL is
    // still followed by a zero byte.
    std::array<std::uint8_t, sms_reply_capacity + 1> reply{};
    const int received = step.link.receive(std::span(reply).first(sms_reply_capacity));
    // A negative receive counts as zero bytes, which gives an empty line.
    const std::size_t count = received > 0 ? static_cast<std::size_t>(received) : 0;
    // Block padding is stripped only on a non-remote link.
    const std::string line = sms_reply_text(std::span(reply).first(count), !step.task.remote_link());
    CommWindow& window = step.task.window();
    run_on_window_thread([&] { window.append_sms_reply(line); });
    return ReplyResult::handled;
}

ReplyResult handle_picture_reply(CommandStep& step)
{
    read_picture(step);
    return ReplyResult::handled;
}

} // namespace

// Eight bytes: year minus 2000 (its absolute value, so 1999 gives 1), month 1 to 12, day, hour,
// minute, second, milliseconds modulo 256 (300 ms gives 44), and weekday 1 to 7 with Sunday
// (tm_wday 0) as 1.
ClockPayload make_clock_payload(std::chrono::system_clock::time_point when)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The part of `when` below the whole second, which becomes the millisecond byte.
    const auto since_second = when - std::chrono::system_clock::from_time_t(seconds);
    const auto ms = std::chrono::duration_cast<Ms>(since_second).count();
    const int year = local.tm_year + 1900 - 2000;
    return {static_cast<std::uint8_t>(year < 0 ? -year : year),
            static_cast<std::uint8_t>(local.tm_mon + 1),
            static_cast<std::uint8_t>(local.tm_mday),
            static_cast<std::uint8_t>(local.tm_hour),
            static_cast<std::uint8_t>(local.tm_min),
            static_cast<std::uint8_t>(local.tm_sec),
            static_cast<std::uint8_t>(ms % 256),
            static_cast<std::uint8_t>(local.tm_wday + 1)};
}

std::string sms_reply_text(std::span<const std::uint8_t> received, bool over_blocks)
{
    // Padding of the link blocks goes first, then the text runs up to the first NUL, or to the end
    // if there is none.
    if (over_blocks) received = without_block_padding(received);
    const auto end = std::find(received.begin(), received.end(), std::uint8_t{0});
    const std::string bytes(received.begin(), end);
    return from_code_page(bytes).bytes;
}

// Fills the entries by command code. An empty handler means the command has no reply handling.
// Only the write and read entries get a third handler, for a request that did not go out. Codes
// not set here are left as the table had them.
void add_panel_commands(CommandTable& table)
{
    auto& e = table.entries;
    e[cmd_write_config] = {build_write_request, handle_write_reply, write_not_sent};
    e[cmd_read_config] = {build_read_request, handle_read_reply, read_not_sent};
    e[cmd_read_events] = {with_argument(Bar::read_green, true), handle_events_reply};
    e[cmd_clear_events] = {code_only(), status_reply({.wait = &CommTimings::clear_events_wait,
                                                      .success_key = "IDS_600",
                                                      .failure_key = "IDS_601",
                                                      .failure_beep = true})};
    e[cmd_detect_modules] = {code_only(), handle_detection_reply};
    e[cmd_read_devices] = {code_only(), handle_device_list_reply};
    e[cmd_set_clock] = {build_clock_request, status_reply({.wait = &CommTimings::set_clock_wait,
                                                          .success_key = "IDS_590",
                                                          .beep_before_text = true,
                                                          .default_cursor_after = true})};
    e[cmd_diagnostic_on] = {code_only(), status_reply({.wait = &CommTimings::diagnostic_wait, .success_key = "IDS_585"})};
    e[cmd_diagnostic_off] = {code_only(), status_reply({.wait = &CommTimings::diagnostic_wait, .success_key = "IDS_586"})};
    e[cmd_enter_pin] = {code_only(), status_reply({.wait = &CommTimings::pin_wait, .success_key = "IDS_589"})};
    e[cmd_test_sms] = {build_test_sms_request, status_reply({.wait = &CommTimings::test_sms_wait,
                                                            .success_key = "IDS_86",
                                                            .failure_key = "IDS_588",
                                                            .failure_beep = true})};
    const StatusReply module_reply{.wait = &CommTimings::module_request_wait,
                                   .success = status_module_ok,
                                   .success_key = "IDS_591",
                                   .failure_key = "IDS_592",
                                   .failure_beep = true,
                                   .beep_before_text = true,
                                   .red_bar_first = true,
                                   .hide_after = true};
    e[cmd_radio_receiver] = {with_module_request(10, Bar::write_red, true), status_reply(module_reply)};
    e[cmd_hub] = {with_module_request(24, Bar::write_red, true), status_reply(module_reply)};
    e[cmd_io_nodes] = {with_module_request(32, Bar::write_red, true), status_reply(module_reply)};
    // Keypads send their request with no bar, no busy cursor and no reply handler.
    e[cmd_keypads] = {with_module_request(32, Bar::none, false), {}};
    e[cmd_sms_console] = {build_console_request, handle_console_reply};
    e[cmd_clear_codes] = {code_only(Bar::write_red), status_reply({.wait = &CommTimings::clear_codes_wait,
                                                                  .success_key = "IDS_593",
                                                                  .failure_key = "IDS_594",
                                                                  .failure_beep = true,
                                                                  .beep_before_text = true,
                                                                  .hide_after = true,
                                                                  .factory_code = true})};
    e[cmd_open_bolt] = {code_only(), {}};
    for (const PanelCommand code : {cmd_picture1, cmd_picture2, cmd_picture3, cmd_picture4})
        e[code] = {build_picture_request, handle_picture_reply};
    e[cmd_output_on] = {with_argument(), {}};
    e[cmd_output_off] = {with_argument(), {}};
    e[cmd_restart_modem] = {code_only(), status_reply({.wait = &CommTimings::restart_modem_wait,
                                                      .success_key = "IDS_602",
                                                      .failure_beep = true})};
    e[cmd_service_mode] = {with_argument(Bar::write_red), {}};
}

namespace {

// The length of the prefix of `utf8` that holds at most `characters` characters.
std::size_t prefix_of_characters(std::string_view utf8, std::size_t characters)
{
    // Counts lead bytes, meaning every byte that is not 10xxxxxx, and stops at the lead byte after
    // `characters` of them. For "äbc" with 2 characters, the bytes C3 A4 62 63 stop at index 3,
    // giving "äb". A shorter text returns its full size.
    std::size_t at = 0;
    for (std::size_t seen = 0; at < utf8.size(); ++at) {
        const bool starts_character = (static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80;
        if (starts_character && seen++ == characters) break;
    }
    return at;
}

} // namespace

std::string factory_user_code()
{
    const std::string code = program_settings().value(factory_user_code_setting);
    // The configured code cut to user_code_length characters, never in the middle of a UTF-8
    // character.
    return code.substr(0, prefix_of_characters(code, user_code_length));
}

void report_unusable_factory_user_code()
{
    const std::string code = program_settings().value(factory_user_code_setting);
    const char* const name = "[Defaults] FactoryUserCode";
    // An empty setting is reported as missing, and a setting longer than user_code_length
    // characters as too long; otherwise nothing is shown.
    if (code.empty())
        message_box(fill_text(text("settings_missing"), {name}), text("IDS_4"), BoxIcon::error);
    else if (prefix_of_characters(code, user_code_length) < code.size())
        message_box(fill_text(text("settings_user_code_too_long"), {name, std::to_string(user_code_length)}),
                    text("IDS_4"), BoxIcon::error);
}
