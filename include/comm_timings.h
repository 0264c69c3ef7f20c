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
    std::chrono::milliseconds status_clear{2000};          // a status text of the task stays this long
    std::chrono::milliseconds status_retry_pause{1};       // after a failed try of await_status
    std::chrono::milliseconds exit_restart_wait{4000};     // for the restart command at program end
    std::chrono::milliseconds exit_pause{1000};            // after it, without processing messages
};

// The program's timings; window thread only. A task copies them when it is created.
CommTimings& comm_timings();
