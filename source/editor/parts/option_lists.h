// option_lists.h - the option lists of the settings grids and the SMS-centre table, made at
// start-up and filled again on every language change, so a list always speaks the active
// language. Window thread only.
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

// The index of `shown` among the items of `list` in any language (a cell filled before the
// language changed still holds the old text); -1 when it is no item.
int option_index(const QStringList& list, const QString& shown);
