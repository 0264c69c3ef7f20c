// comm_session.h - opening and closing the panel link, and starting and stopping the
// communication task: the bodies of the main window's MainWindow::opencomm, MainWindow::RunCommTask and
// MainWindow::StopCommTask, and stop_comm_task. Window thread only. Every wait processes window
// messages, so the task's window-thread calls go on while the window thread waits for it.
#pragma once
#include <memory>

#include "link/comm.h"

// The serial port of the cable link; null while the cable link is closed. It is released only
// after the task that used it has been joined.
extern std::unique_ptr<TCommPort> comm_port;

// Opens the cable link when the task does not run, closes it otherwise (`close_port` is handed
// to stop_comm_task). Does nothing while a close or a stop is in progress.
void open_or_close_cable_link(bool close_port);
// Starts the task on an established TCP link; nothing while the task runs or a stop is in
// progress.
void start_remote_comm_task();
// Ends the task of a TCP link, restarting the panel first while it is identified and the port
// works; nothing while the task does not run or a stop is in progress.
void end_remote_comm_task();
// Asks the task to stop and checks every stop_check_interval, at most stop_checks times, whether
// it has ended; a task still running then is cut off from its link (LinkState::cut_off), and it
// ends at once. Then joins and releases it, and with `close_port` releases comm_port. Entered again while it waits (from a
// window message), it waits for the same end; the join and the release happen once.
void stop_comm_task(bool close_port);
// A close of the link or a stop of the task is in progress.
bool comm_stop_in_progress();
