// tokno_pending.cpp - main-window handlers whose work belongs to the SMS console. Each is
// connected already, so the window is complete; each moves into its own file with its feature.
#include "editor/glowny.h"

void Tokno::smssenderClick() {}
void Tokno::smsemulationClick() {}
