// default_settings.h - the defaults of a new configuration for the basic sections.
// Engine code, window thread (it may show a message box). Shows nothing on the pages.
#pragma once
#include "image/section_structures.h"

// Writes the defaults of a new configuration into the five structures. COMM gets a fresh
// TCP/IP key, the default passwords of the program settings and option bits 0 and 1; its other
// bytes are kept. When no key can be made the old key stays, the rest is still written and the
// user is told in a message box.
void fill_default_settings(TestSettings& test, CounterSettings& counter, TimeSettings& time,
                           GeneralOptions& options, CommSettings& comm);
