// comm_timings.h - every pause, wait and limit of the communication task and of opening and
// closing a link, with the panel's values. Tests replace them or run them on a virtual Clock.
#pragma once
#include <chrono>

struct CommTimings {
    std::chrono::milliseconds start_pause{1000};           // before the task's first purge
    std::chrono::milliseconds identify_retry_pause{100};   // after a failed identification
    int remote_identify_limit = 20;                        // a remote link gives up above it
    std::chrono::milliseconds command_pause{800};          // after a command, cable and direct LAN
    std::chrono::milliseconds idle_poll{50};               // nothing queued or not connected
    int cable_failure_limit = 2;                           // unsent requests tolerated in a row
    int remote_failure_limit = 8;
    std::chrono::milliseconds lost_link_pause{2500};       // between a drop and its message
    std::chrono::milliseconds close_wait{2000};            // for the restart command at a close
    std::chrono::milliseconds close_settle{500};           // after the controls were restored
    std::chrono::milliseconds remote_stop_wait{8000};      // for the restart command of a TCP link
    std::chrono::milliseconds stop_check_interval{1000};   // between checks whether the task ended
    int stop_checks = 10;                                  // then the link is cut off under the task
    std::chrono::milliseconds status_clear{2000};          // a status text of the task stays this long
    std::chrono::milliseconds status_retry_pause{1};       // after a failed try of await_status
    std::chrono::milliseconds exit_restart_wait{4000};     // for the restart command at program end
    std::chrono::milliseconds exit_pause{1000};            // after it, without processing messages
    std::chrono::milliseconds updater_pause{2000};         // the port settles before the updater takes it

    // Status-word waits of the commands.
    std::chrono::milliseconds restart_wait{1000};          // 47
    std::chrono::milliseconds set_clock_wait{2000};        // 13
    std::chrono::milliseconds clear_codes_wait{2000};      // 30
    std::chrono::milliseconds clear_events_wait{3000};     // 5
    std::chrono::milliseconds diagnostic_wait{3000};       // 16, 17
    std::chrono::milliseconds pin_wait{10000};             // 18
    std::chrono::milliseconds module_request_wait{10000};  // 21, 24, 42
    std::chrono::milliseconds restart_modem_wait{10000};   // 46
    std::chrono::milliseconds test_sms_wait{20000};        // 19
    std::chrono::milliseconds read_password_wait{10000};   // 3, before the image
    std::chrono::milliseconds write_wait{15000};           // 2, 48: the panel's acknowledgement
    std::chrono::milliseconds keypad_wait{15000};          // the keypads' acknowledgement
    std::chrono::milliseconds photo_wait{10000};           // the photo module's acknowledgement
    // Pauses of the commands.
    std::chrono::milliseconds detect_pause{1000};          // before the detected modules arrive
    std::chrono::milliseconds remote_write_pause{3000};    // a TCP link, before the write status
    std::chrono::milliseconds keypad_failure_pause{1000};  // after the keypads failed
    // The camera picture, read raw from the serial port.
    std::chrono::milliseconds picture_size_wait{5000};
    std::chrono::milliseconds picture_poll{1};
    int picture_empty_poll_limit = 2000;                   // in all; above it the picture failed
};

// The program's timings; window thread only. A task copies them when it is created.
CommTimings& comm_timings();
