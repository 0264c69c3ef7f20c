// File dialog filters from "description|pattern" pairs.
#include <gtest/gtest.h>

#include "platform/dialog_filter.h"

TEST(DialogFilter, AppendsThePatternUnlessTheDescriptionNamesIt)
{
    struct FilterCase { const char* name; const char* pairs; std::vector<std::string> filters; };
    // Each description and pattern pair gives one filter, with the pattern added in parentheses
    // only when the description lacks it; a description with no pattern after it gives none.
    const FilterCase cases[] = {
        {"description names its pattern", "Plik konfiguracji (*.tvq)|*.tvq", {"Plik konfiguracji (*.tvq)"}},
        {"pattern appended", "Configuration file|*.tvq", {"Configuration file (*.tvq)"}},
        {"two pairs", "Tekst|*.txt|Wszystkie (*.*)|*.*", {"Tekst (*.txt)", "Wszystkie (*.*)"}},
        {"a lone description gives nothing", "Tekst", {}},
        {"empty", "", {}},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dialog_filters(c.pairs), c.filters);
    }
}
