// texts.cpp - the text catalogue: built-in Polish and English texts under the loaded language file.
// Engine side, no Qt. Reads take a shared lock; loading takes it exclusively.
// The built-in table is parsed only when a lookup reaches it (no file loaded, or a text the file
// lacks) and dropped when a file loads, so a complete file is not held twice.
#include "platform/texts.h"

#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

#include "platform/whole_file.h"

namespace lumexa_builtin {
extern const char* const language_file_text;
}

namespace {

using Row = std::array<std::string, language_count>;   // index language - 1; empty: missing
using Table = std::unordered_map<std::string, Row>;

std::shared_mutex table_lock;
constexpr int builtin_language_count = 2;   // Polish and English
Table builtin_table;     // Polish and English only; parsed when first needed
Table loaded_table;      // everything the language file had
bool builtin_ready = false;
std::atomic<int> current_language{language_polish};

// Undoes \t \n \\ ; any other backslash sequence makes the line bad.
std::optional<std::string> unescape(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        if (++i == field.size()) return std::nullopt;
        switch (field[i]) {
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case '\\': out += '\\'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

std::vector<std::string_view> split_tabs(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// Fills `table` from the file content; returns the number of bad lines.
int parse_language_file(std::string_view content, Table& table, int keep_languages)
{
    LanguageFileRows read = read_language_rows(content);
    for (LanguageFileRow& r : read.rows) {
        Row row;
        for (std::size_t i = 0; i < r.texts.size() && i < static_cast<std::size_t>(keep_languages); ++i)
            row[i] = std::move(r.texts[i]);
        table[std::move(r.key)] = std::move(row);
    }
    return static_cast<int>(read.bad_lines.size());
}

void ensure_builtin_locked()
{
    if (builtin_ready) return;
    parse_language_file(lumexa_builtin::language_file_text, builtin_table, builtin_language_count);
    builtin_ready = true;
}

void drop_builtin_locked()
{
    Table().swap(builtin_table);   // gives the memory back, not only the entries
    builtin_ready = false;
}

const std::string* find_in(const Table& table, std::string_view key, int language)
{
    const auto it = table.find(std::string(key));
    if (it == table.end()) return nullptr;
    const std::string& value = it->second[static_cast<std::size_t>(language - 1)];
    return value.empty() ? nullptr : &value;
}

enum class Lookup { found, missing, needs_builtin };

// The language, then English, then Polish; at each step the loaded file before the built-in
// table, which is asked only for the two languages it holds. needs_builtin: the answer depends on
// the built-in table and it is not parsed yet.
Lookup find_text_locked(std::string_view key, int language, const std::string*& found)
{
    for (const int lang : {language, int{language_english}, int{language_polish}}) {
        if ((found = find_in(loaded_table, key, lang))) return Lookup::found;
        if (lang > builtin_language_count) continue;
        if (!builtin_ready) return Lookup::needs_builtin;
        if ((found = find_in(builtin_table, key, lang))) return Lookup::found;
    }
    return Lookup::missing;
}

} // namespace

LanguageFileRows read_language_rows(std::string_view content)
{
    LanguageFileRows read;
    bool header = true;   // the first line that is not a comment may be the header
    int number = 0;
    std::size_t pos = 0;
    if (content.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
    while (pos < content.size()) {
        std::size_t end = content.find('\n', pos);
        if (end == std::string_view::npos) end = content.size();
        std::string_view line = content.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        if (header) {
            header = false;
            if (line.substr(0, 4) == "key\t") continue;
        }
        const std::vector<std::string_view> fields = split_tabs(line);
        if (fields.size() < 2 || fields.size() > language_count + 1 || fields[0].empty()) {
            read.bad_lines.push_back(number);
            continue;
        }
        LanguageFileRow row{number, std::string(fields[0]), {}};
        for (std::size_t i = 1; i < fields.size(); ++i) {
            std::optional<std::string> value = unescape(fields[i]);
            if (!value) break;
            row.texts.push_back(std::move(*value));
        }
        if (row.texts.size() + 1 != fields.size()) {
            read.bad_lines.push_back(number);
            continue;
        }
        read.rows.push_back(std::move(row));
    }
    return read;
}

std::string text_in(int language, std::string_view key)
{
    if (language < 1 || language > language_count) language = language_polish;
    {
        std::shared_lock lock(table_lock);
        const std::string* found = nullptr;
        switch (find_text_locked(key, language, found)) {
        case Lookup::found: return *found;
        case Lookup::missing: return std::string(key);
        case Lookup::needs_builtin: break;
        }
    }
    std::unique_lock lock(table_lock);
    ensure_builtin_locked();
    const std::string* found = nullptr;
    return find_text_locked(key, language, found) == Lookup::found ? *found : std::string(key);
}

std::string text(std::string_view key) { return text_in(current_language.load(), key); }

std::vector<std::string> text_keys()
{
    std::unique_lock lock(table_lock);
    ensure_builtin_locked();
    std::vector<std::string> keys;
    keys.reserve(builtin_table.size() + loaded_table.size());
    for (const auto& [key, row] : builtin_table) keys.push_back(key);
    for (const auto& [key, row] : loaded_table)
        if (!builtin_table.contains(key)) keys.push_back(key);
    return keys;
}

int active_language() { return current_language.load(); }

void set_active_language(int language)
{
    current_language.store(language >= 1 && language <= language_count ? language : int{language_polish});
}

LanguageFileResult load_language_text(std::string_view content)
{
    Table table;
    LanguageFileResult result;
    result.lines_skipped = parse_language_file(content, table, language_count);
    result.loaded = true;
    std::unique_lock lock(table_lock);
    loaded_table = std::move(table);
    drop_builtin_locked();
    return result;
}

LanguageFileResult load_language_file(const std::filesystem::path& path)
{
    const std::optional<std::string> content = read_whole_file(path);
    if (!content) return {};
    return load_language_text(*content);
}

void reset_texts_to_builtin()
{
    std::unique_lock lock(table_lock);
    loaded_table.clear();
}

bool builtin_texts_held()
{
    std::shared_lock lock(table_lock);
    return builtin_ready;
}
