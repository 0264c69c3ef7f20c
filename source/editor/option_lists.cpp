// option_lists.cpp - storage and contents of the option lists. The item order is the order of
// the stored values, so items are never sorted or removed.
#include "editor/option_lists.h"

#include <initializer_list>

#include "platform/qt/qt_platform.h"
#include "platform/texts.h"

QStringList input_wiring_types;
QStringList input_reaction_types;
QStringList output_polarity_types;
QStringList output_mode_types;
QStringList camera_channels;
QStringList addable_modules;

SmsCentreTable sms_centres;

namespace {

// Items beginning with "IDS_" are texts by key; the rest stand as written.
QStringList items_of(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* item : items) {
        const std::string s = item;
        list << qstr(s.rfind("IDS_", 0) == 0 ? text(s) : s);
    }
    return list;
}

} // namespace

void create_option_lists()
{
    for (QStringList* list : {&input_wiring_types, &input_reaction_types, &output_polarity_types, &output_mode_types,
                              &camera_channels, &addable_modules})
        list->clear();
}

void fill_option_lists()
{
    input_wiring_types = items_of({"NO", "NC", "EOL", "2EOL/NC", "2EOL/NO", "IDS_662", "IDS_181"});
    input_reaction_types = items_of({"IDS_124", "IDS_343", "IDS_344", "IDS_665", "IDS_345", "IDS_346", "IDS_348",
                                     "IDS_2", "IDS_666", "IDS_667", "IDS_668"});
    output_polarity_types = items_of({"NO", "NC"});
    output_mode_types = items_of({"MONO", "BI"});
    camera_channels = items_of({"IDS_186", "IDS_637", "IDS_644", "IDS_649", "IDS_650"});
}
