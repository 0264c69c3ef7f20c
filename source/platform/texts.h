// texts.h - user-visible texts by key in the active language.
// The table comes from data/lang_strings.sil (UTF-8, tab-separated, header
// "key pl en it de cs sv sk", escapes \t \n \\, '#' comment lines); the Polish and English texts
// are also built in.
// A text missing in a language falls back to English, then Polish, then the key itself.
// Reads are thread-safe; loading and switching language happen on the window thread.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

enum Language : int {
    language_polish = 1, language_english = 2, language_italian = 3, language_german = 4,
    language_czech = 5, language_swedish = 6, language_slovak = 7,
};
constexpr int language_count = 7;

std::string text(std::string_view key);                       // active language
std::string text_in(int language, std::string_view key);      // a window that keeps its language

// Every key that has a text, built in or loaded.
std::vector<std::string> text_keys();

int active_language();
void set_active_language(int language);   // outside 1..7 means 1

struct LanguageFileResult {
    bool loaded = false;        // false: the file could not be read; the built-in texts stand
    int lines_skipped = 0;      // lines with too few columns or a bad escape
};
// Replaces the loaded texts by the file's; the built-in texts stay underneath (parsed again from
// the program when a lookup needs them).
LanguageFileResult load_language_file(const std::filesystem::path& path);
// Parses one language file's content into the loaded table (load_language_file, and tests).
LanguageFileResult load_language_text(std::string_view content);

// One text line of a language file: its key and its texts, unescaped, Polish first (as many as the
// line holds). Lines starting with '#', blank lines and the header line are not rows.
struct LanguageFileRow {
    int line = 0;   // counted from 1
    std::string key;
    std::vector<std::string> texts;
};
struct LanguageFileRows {
    std::vector<LanguageFileRow> rows;   // in file order; a key defined twice is here twice
    std::vector<int> bad_lines;          // no key, no text, more texts than languages or a bad escape
};
LanguageFileRows read_language_rows(std::string_view content);
void reset_texts_to_builtin();
// Whether the built-in table is parsed and held now; it is parsed only when a lookup needs it.
bool builtin_texts_held();
