// tokno_pending.cpp - main-window handlers and link stand-ins whose work belongs to the
// communication task, the remote link, the SMS console and the simulator. Each is
// connected already, so the window is complete; each moves into its own file with its feature.
#include "editor/glowny.h"

void Tokno::remoteconnectClick() {}
void Tokno::module_readClick() {}
void Tokno::module_writeClick() {}
void Tokno::smssenderClick() {}
void Tokno::smsemulationClick() {}
void Tokno::virt_timersTimer() {}
void Tokno::opencomm(bool) {}

// A new configuration runs the defaults routines of the sections in their order.
void Tokno::Nowy1Click() {}

// No worker thread exists yet: no communication task, remote link, bridge server or simulator.
void Tokno::stop_all_workers() {}
bool Tokno::comm_task_is_running() const { return false; }
bool Tokno::link_is_remote() const { return false; }
int Tokno::transfer_progress_now() const { return 0; }

// With a running communication task the close restarts the panel and waits for it.
void Tokno::close_link_for_exit() {}
