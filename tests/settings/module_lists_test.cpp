// module_lists_test.cpp - the names offered for adding, the picks that may be added, the module
// tree built from the stored table and the names of a detection.
#include "settings/module_lists.h"

#include <gtest/gtest.h>
#include <set>

#include "image/module_catalogue.h"
#include "platform/texts.h"
#include "support/configuration_state.h"
#include "settings/keypad_rules.h"
#include "support/module_table_builder.h"
#include "support/temp_program_folder.h"

namespace {

class ModuleLists : public ::testing::Test {
protected:
    ModuleLists() { fetch_module_names(); }
    ~ModuleLists() override { reset_texts_to_builtin(); }

    ConfigurationState state_;
};

ModuleNames names_of(std::initializer_list<int> entries)
{
    ModuleNames names;
    for (int e : entries) names.push_back(module_name(e));
    return names;
}

} // namespace

TEST_F(ModuleLists, StartUpOffersEntriesOneToSeventeenInOrder)
{
    EXPECT_EQ(addable_module_names(), names_of({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
}

TEST_F(ModuleLists, OnlyAnOfferedPickIsAdded)
{
    const ModuleNames addable = names_of({5, 7});
    struct Case { const char* picked; bool added; };
    const Case cases[] = {
        {"Tovra-xx", true}, {"0", false}, {"", false}, {"Rovan-A-W:1", false}, {"tovra-xx", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked);
        EXPECT_EQ(pick_is_addable(addable, c.picked), c.added);
    }
}

TEST_F(ModuleLists, ADeletedNameIsOfferedAgainAtTheEnd)
{
    ModuleNames addable = names_of({1, 3, 4});
    EXPECT_TRUE(take_name(addable, module_name(3)));
    EXPECT_FALSE(take_name(addable, module_name(3)));
    offer_name(addable, module_name(3));
    offer_name(addable, module_name(3));   // never twice
    offer_name(addable, "");               // slot 0 is never offered
    EXPECT_EQ(addable, names_of({1, 4, 3}));
}

TEST_F(ModuleLists, TreeListsInstalledSlotsAndOffersTheRest)
{
    stored_module_table = ModuleTableBuilder().install(2).install(4).install(8).detect(9).table();
    // A list from earlier adds and deletes, in the user's order, with an installed name in it.
    const ModuleTreePlan plan = plan_module_tree(stored_module_table, names_of({9, 2, 1}));
    EXPECT_EQ(plan.nodes, names_of({2, 4, 8}));
    EXPECT_EQ(plan.first, module_name(2));
    EXPECT_EQ(plan.keypad, 3);   // the last keypad found
    EXPECT_EQ(plan.addable, names_of({9, 1, 3, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17}));
}

TEST_F(ModuleLists, EmptyTreeOffersEverything)
{
    const ModuleTreePlan plan = plan_module_tree(ModuleTable{}, {});
    EXPECT_TRUE(plan.nodes.empty());
    EXPECT_EQ(plan.first, "");
    EXPECT_EQ(plan.keypad, -1);
    EXPECT_EQ(plan.addable, addable_module_names());
}

// Slot 0 "never offered": installed anyway, it is a node with the empty name.
TEST_F(ModuleLists, SlotZeroInstalledIsANodeWithTheEmptyName)
{
    const ModuleTreePlan plan = plan_module_tree(ModuleTableBuilder().install(0).install(5).table(), {});
    EXPECT_EQ(plan.nodes, (ModuleNames{"", module_name(5)}));
    EXPECT_EQ(plan.first, "");
    EXPECT_EQ(plan.addable.size(), 16u);
}

// Names come from a language file: equal names and keypads without their tag follow the
// first-match rules.
TEST_F(ModuleLists, LanguageFileNamesAreComparedAsTheyAre)
{
    load_language_text("key\tpl\nIDS_452\tPanel\nIDS_454\tPanel\n");
    fetch_module_names();
    const ModuleTreePlan plan = plan_module_tree(ModuleTableBuilder().install(1).table(), {});
    EXPECT_EQ(plan.nodes, ModuleNames{"Panel"});
    EXPECT_EQ(plan.keypad, -1);
    EXPECT_EQ(plan.addable.front(), "Panel");   // entry 2's name, equal to entry 1's
}

TEST_F(ModuleLists, DetectedNamesAreTheSlotsWithTheDetectedBit)
{
    const auto detected = ModuleTableBuilder().flags(1, 0x02).flags(5, 0x01).flags(15, 0x07).flags(17, 0x02).device_list();
    EXPECT_EQ(detected_module_names(detected), names_of({1, 15, 17}));
    EXPECT_TRUE(detected_module_names(ModuleTableBuilder().device_list()).empty());
}

// Names are the keys of adding, deleting, the sheet lookup and "Zapisz zmiany": in every
// language of the shipped file they are filled and distinct, and only the keypads carry a tag.
TEST_F(ModuleLists, ShippedNamesAreDistinctKeysInEveryLanguage)
{
    ASSERT_TRUE(load_language_file(source_dir() / "data" / "lang_strings.sil").loaded);
    for (int language = 1; language <= language_count; ++language) {
        SCOPED_TRACE("language " + std::to_string(language));
        set_active_language(language);
        fetch_module_names();
        std::set<std::string> names;
        for (int entry = 1; entry < module_catalogue_size; ++entry) {
            EXPECT_FALSE(module_name(entry).empty()) << entry;
            names.insert(module_name(entry));
            EXPECT_EQ(parse_keypad_tag(module_name(entry)), entry <= 4 ? entry - 1 : -1) << module_name(entry);
        }
        EXPECT_EQ(names.size(), 18u);
    }
    set_active_language(language_polish);
}
