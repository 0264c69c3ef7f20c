// data_files_fuzz.cpp - libFuzzer entry point: the files the program reads at start-up, each
// through its own reader and then used as the program uses it. The first byte chooses the file:
// data/lang_strings.sil, data/smscenter.txt, data/mmscdata.txt, LumexaGSMManager.ini or one of
// the six logic vocabulary files (the others stay as shipped); the rest is the file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "image/section_structures.h"
#include "image/settings_file.h"
#include "logic/vocabulary_loader.h"
#include "platform/program_settings.h"
#include "platform/texts.h"
#include "settings/basic_settings.h"
#include "settings/mms_centres.h"
#include "settings/sms_centres.h"
#include "support/temp_program_folder.h"

namespace {

// The kind byte's values 4 to 9 pick these in order, so kind 4 is logictimers.txt and kind 9 is
// argif.txt; data_file_seeds lists them in the same order after the first four files.
constexpr std::array<std::string_view, 6> vocabulary_files = {
    "logictimers.txt", "wynik.txt", "arg.txt", "fun.txt", "war.txt", "argif.txt",
};

// A function-local static, so one folder is built on first use and shared by every input;
// vocabulary_file changes one of its files and writes the shipped bytes back before it returns.
TempProgramFolder& folder()
{
    static TempProgramFolder f;
    return f;
}

// Every key is read in each language from 1 to language_count, so each loaded string is looked up;
// texts and the active language are shared state, so the built-in texts and Polish are restored
// for the next input.
void language_file(const std::string& path)
{
    (void)load_language_file(path);
    for (int language = 1; language <= language_count; ++language) {
        set_active_language(language);
        for (const std::string& key : text_keys()) (void)text(key);
    }
    reset_texts_to_builtin();
    set_active_language(language_polish);
}

void sms_centre_file(const std::string& path)
{
    const auto table = read_sms_centres(path);
    if (!table) return;
    // Runs from one below the first item to one past the last, so 3 items give -1, 0, 1, 2 and 3
    // and the out-of-range lookups run too; each number found is then mapped back to an item.
    for (int item = -1; item <= static_cast<int>(table->items.size()); ++item) {
        const std::string number = sms_centre_number(*table, item);
        (void)sms_centre_item_for(*table, number);
    }
}

void mms_centre_file(const std::string& path)
{
    const auto table = read_mms_centres(path);
    if (!table) return;
    for (int item = -1; item <= static_cast<int>(table->items.size()); ++item) {
        GeneralOptions options{};
        (void)store_mms_centre(*table, item, options);
        (void)mms_centre_item_for(*table, options);
    }
}

void program_settings_file(const std::string& path)
{
    const ProgramSettingsResult result = read_program_settings(path);
    (void)unusable_key_settings(result.settings);
    for (const auto& [key, value] : result.settings.values) (void)result.settings.value(key);
    install_program_settings(result.settings);
    (void)settings_file_key();
    // Default settings go back in so that the next input does not see this one's.
    install_program_settings(ProgramSettings{});
}

void vocabulary_file(std::string_view name, std::string_view bytes)
{
    const std::string shipped = read_file_bytes(source_dir() / "data" / name);
    folder().write(std::filesystem::path("data") / name, bytes);
    const VocabularyLoad load = load_logic_vocabulary();
    if (load.failure) (void)failure_text(*load.failure);
    folder().write(std::filesystem::path("data") / name, shipped);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    folder().copy_shipped_data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile file;
    FuzzInput input(data, size);
    // Ten kinds, the first byte modulo 10: 13 gives 3, the settings file, and 7 gives fun.txt; an
    // empty input reads as 0, the language file.
    const std::uint8_t kind = input.u8() % (4 + vocabulary_files.size());
    const auto content = input.rest();
    if (kind >= 4) {
        vocabulary_file(vocabulary_files[kind - 4], as_text(content));
        return 0;
    }
    // set truncates the shared memory file first, so no bytes of a longer earlier input remain
    // after this one's.
    file.set(content);
    switch (kind) {
    case 0: language_file(file.path()); break;
    case 1: sms_centre_file(file.path()); break;
    case 2: mms_centre_file(file.path()); break;
    default: program_settings_file(file.path()); break;
    }
    return 0;
}
