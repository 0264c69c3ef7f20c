// option_lists.h - the option lists of the settings grids and the SMS-centre table, made once at
// start-up in the language active then (a later language change does not refill them).
// Window thread only.
#pragma once
#include <QStringList>

#include "settings/sms_centres.h"

extern QStringList input_wiring_types;
extern QStringList input_reaction_types;
extern QStringList output_polarity_types;
extern QStringList output_mode_types;
extern QStringList camera_channels;
extern QStringList addable_modules;

extern SmsCentreTable sms_centres;   // sms_centres.count is the table's line count

void create_option_lists();   // empty lists
void fill_option_lists();     // their items, keyed texts in the active language
