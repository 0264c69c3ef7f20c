// comm_views_pending.cpp - stand-ins for the module and status views of the communication task
// that the status-frame views will bring. Window thread. ShowInputNames already shows the
// configuration on every page, which a read relies on.
#include "comm_task.h"
#include "config_hooks.h"

void Komunikacja::ShowModuleVersions() {}

void Komunikacja::ApplyDeviceList() {}

void Komunikacja::ShowInputNames() { show_config(); }
