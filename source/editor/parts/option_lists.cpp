// option_lists.cpp - storage and contents of the option lists. The item order is the order of
// the stored values, so items are never sorted or removed.
#include "editor/parts/option_lists.h"

#include <initializer_list>
#include <string>
#include <vector>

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

struct OptionSource {
    QStringList* list;
    std::vector<std::string> items;   // items beginning with "IDS_" are texts by key
};

const std::vector<OptionSource>& option_sources()
{
    // Built on the first call and kept afterwards. addable_modules has no source here, so
    // fill_option_lists leaves it as create_option_lists left it.
    static const std::vector<OptionSource> sources = {
        {&input_wiring_types, {"NO", "NC", "EOL", "2EOL/NC", "2EOL/NO", "IDS_662", "IDS_181"}},
        {&input_reaction_types,
         {"IDS_124", "IDS_343", "IDS_344", "IDS_665", "IDS_345", "IDS_346", "IDS_348", "IDS_2", "IDS_666", "IDS_667",
          "IDS_668"}},
        {&output_polarity_types, {"NO", "NC"}},
        {&output_mode_types, {"MONO", "BI"}},
        {&camera_channels, {"IDS_186", "IDS_637", "IDS_644", "IDS_649", "IDS_650"}},
    };
    return sources;
}

// A prefix test: rfind from position 0 can match only at the start of the string.
bool is_key(const std::string& item) { return item.rfind("IDS_", 0) == 0; }

} // namespace

void create_option_lists()
{
    // Every list is emptied, addable_modules included.
    for (QStringList* list : {&input_wiring_types, &input_reaction_types, &output_polarity_types, &output_mode_types,
                              &camera_channels, &addable_modules})
        list->clear();
}

void fill_option_lists()
{
    for (const OptionSource& source : option_sources()) {
        QStringList items;
        // The new list is assembled in full and then assigned, so the old items are replaced all
        // at once.
        for (const std::string& item : source.items) items << qstr(is_key(item) ? text(item) : item);
        *source.list = items;
    }
}

int option_index(const QStringList& list, const QString& shown)
{
    // The active language is tried first. For a list with a source, each keyed item is then
    // compared in every language from 1 to language_count. Items without a key match only through
    // indexOf, and a list without a source only by its current text.
    if (const qsizetype here = list.indexOf(shown); here >= 0) return static_cast<int>(here);
    for (const OptionSource& source : option_sources()) {
        if (source.list != &list) continue;
        for (std::size_t k = 0; k < source.items.size(); ++k)
            for (int language = 1; is_key(source.items[k]) && language <= language_count; ++language)
                if (qstr(text_in(language, source.items[k])) == shown) return static_cast<int>(k);
    }
    return -1;
}
