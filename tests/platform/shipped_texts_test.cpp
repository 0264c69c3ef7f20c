// The shipped language file as a whole: every key in seven languages with the Polish text's
// placeholders, blanks and line breaks; the keys that are one text in every language are the ones
// its header names; every key that the sources name is in it; the built-in copy is the same file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "platform/text_fill.h"
#include "platform/texts.h"
#include "support/temp_program_folder.h"

namespace {

const std::string& shipped_content()
{
    static const std::string content = read_file_bytes(source_dir() / "data" / "lang_strings.sil");
    return content;
}

const LanguageFileRows& shipped_rows()
{
    static const LanguageFileRows rows = read_language_rows(shipped_content());
    return rows;
}

std::map<std::string, std::vector<std::string>> shipped_texts()
{
    std::map<std::string, std::vector<std::string>> texts;
    for (const LanguageFileRow& row : shipped_rows().rows) texts.emplace(row.key, row.texts);
    return texts;
}

// The keys of the header's "# same:" lines.
std::set<std::string> keys_kept_alike()
{
    std::set<std::string> keys;
    std::istringstream lines(shipped_content());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("# same:", 0) != 0) continue;
        std::istringstream words(line.substr(7));
        for (std::string key; words >> key;) keys.insert(key);
    }
    return keys;
}

// Blanks at the start and at the end of the text and of each of its lines.
std::vector<std::pair<std::size_t, std::size_t>> edge_blanks(const std::string& text)
{
    std::vector<std::pair<std::size_t, std::size_t>> edges;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string part = text.substr(start, end - start);
        const std::size_t first = part.find_first_not_of(' ');
        const std::size_t last = part.find_last_not_of(' ');
        edges.emplace_back(first == std::string::npos ? part.size() : first,
                           last == std::string::npos ? part.size() : part.size() - 1 - last);
        if (end == text.size()) return edges;
        start = end + 1;
    }
}

std::string control_characters(const std::string& text)
{
    std::string found;
    for (const char c : text)
        if (c == '\n' || c == '\t') found += c;
    return found;
}

struct SourceLiteral {
    std::string value;
    std::string before;   // up to 40 characters of code before it
    std::string after;    // up to 8 after it
};

// The plain string literals of a C++ source, outside comments; raw strings are passed over.
std::vector<SourceLiteral> string_literals(const std::string& code)
{
    std::vector<SourceLiteral> found;
    std::size_t i = 0;
    while (i < code.size()) {
        if (code.compare(i, 2, "//") == 0) {
            i = std::min(code.find('\n', i), code.size());
        } else if (code.compare(i, 2, "/*") == 0) {
            i = std::min(code.find("*/", i + 2), code.size()) + 2;
        } else if (code[i] == '\'' && i > 0 && std::isalnum(static_cast<unsigned char>(code[i - 1]))) {
            ++i;   // a digit separator (10'000)
        } else if (code[i] == '\'') {
            for (++i; i < code.size() && code[i] != '\''; ++i)
                if (code[i] == '\\') ++i;
            ++i;
        } else if (code[i] == 'R' && code.compare(i + 1, 1, "\"") == 0) {
            const std::size_t open = code.find('(', i);
            const std::string close = ")" + code.substr(i + 2, open - i - 2) + "\"";
            i = std::min(code.find(close, open), code.size()) + close.size();
        } else if (code[i] == '"') {
            const std::size_t start = i + 1;
            for (++i; i < code.size() && code[i] != '"' && code[i] != '\n'; ++i)
                if (code[i] == '\\') ++i;
            const std::size_t from = start > 41 ? start - 41 : 0;
            found.push_back({code.substr(start, i - start), code.substr(from, start - 1 - from), code.substr(i + 1, 8)});
            ++i;
        } else {
            ++i;
        }
    }
    return found;
}

} // namespace

TEST(ShippedTexts, FileIsWellFormedAndEveryKeyIsDefinedOnce)
{
    EXPECT_THAT(shipped_rows().bad_lines, testing::IsEmpty());
    std::map<std::string, int> first_line;
    for (const LanguageFileRow& row : shipped_rows().rows) {
        const auto [it, added] = first_line.emplace(row.key, row.line);
        EXPECT_TRUE(added) << row.key << " on line " << row.line << " is already defined on line " << it->second;
    }
    EXPECT_GT(first_line.size(), 1000u);
}

// What a translation keeps of its Polish text: the placeholders in their order, the blanks at the
// ends and around line breaks, and the line breaks and tabs.
TEST(ShippedTexts, EveryKeyHasSevenTextsThatKeepThePolishForm)
{
    for (const LanguageFileRow& row : shipped_rows().rows) {
        SCOPED_TRACE(row.key + " (line " + std::to_string(row.line) + ")");
        ASSERT_EQ(row.texts.size(), static_cast<std::size_t>(language_count));
        const std::string& polish = row.texts[0];
        for (std::size_t l = 0; l < row.texts.size(); ++l) {
            const std::string& t = row.texts[l];
            SCOPED_TRACE("language " + std::to_string(l + 1) + ": \"" + t + "\"");
            EXPECT_FALSE(t.empty());
            EXPECT_EQ(text_placeholders(t), text_placeholders(polish));
            EXPECT_EQ(edge_blanks(t), edge_blanks(polish));
            EXPECT_EQ(control_characters(t), control_characters(polish));
        }
    }
}

// A key whose texts are one text in all seven languages is either named in the header (panel
// data, codes, names) or has not been translated.
TEST(ShippedTexts, KeysAlikeInEveryLanguageAreTheOnesTheHeaderNames)
{
    const auto texts = shipped_texts();
    const std::set<std::string> named = keys_kept_alike();
    EXPECT_THAT(named, testing::IsSupersetOf({"IDS_481", "IDS_482", "IDS_431", "Tokno.Polish", "Tokno.czech"}));
    for (const std::string& key : named) {
        SCOPED_TRACE(key);
        ASSERT_EQ(texts.count(key), 1u) << "named in the header, not defined";
        EXPECT_EQ(std::set<std::string>(texts.at(key).begin(), texts.at(key).end()).size(), 1u);
    }
    for (const auto& [key, row] : texts) {
        const bool alike = std::set<std::string>(row.begin(), row.end()).size() == 1;
        EXPECT_TRUE(!alike || named.contains(key)) << key << " is \"" << row[0] << "\" in every language";
    }
}

// The language menu shows the names as given, whatever the language.
TEST(ShippedTexts, LanguageMenuNamesAreTheGivenOnes)
{
    const auto texts = shipped_texts();
    const std::pair<const char*, const char*> names[] = {
        {"Tokno.Polish", "Polski"},   {"Tokno.Italian", "Italian"}, {"Tokno.English", "English"},
        {"Tokno.Deutsch", "Deutsch"}, {"Tokno.szwed", "Swedish"},   {"Tokno.czech", "Česky"},
        {"Tokno.Slovak", "Slovak"},
    };
    for (const auto& [key, name] : names) {
        ASSERT_EQ(texts.count(key), 1u) << key;
        EXPECT_THAT(texts.at(key), testing::Each(testing::Eq(name))) << key;
    }
}

// Every key that a source file spells out: a literal that is a whole key (IDS_..., or a
// dotted key of a prefix the file uses or of a window class), and a literal that is the whole
// argument of text(), text_in() or key_text(); not a literal that code joins to more. Keys made from a control's name are checked where
// the windows are built (the editor's declared-keys test).
TEST(ShippedTexts, EveryKeyTheSourcesNameIsInTheFile)
{
    const auto texts = shipped_texts();
    std::set<std::string> prefixes;
    for (const auto& [key, row] : texts)
        if (const std::size_t dot = key.find('.'); dot != std::string::npos) prefixes.insert(key.substr(0, dot));

    const std::regex whole_key(R"re(^(IDS_\w+|([A-Za-z_]\w*)\.[\w.]*\w)$)re");
    const std::regex argument_of_lookup(R"re((\b(text|key_text)\s*\(|\btext_in\s*\([^,()]*,)\s*(QStringLiteral\s*\(\s*)?$)re");
    const std::regex ends_the_call(R"re(^\s*\)?\s*\))re");
    const std::regex part_of_a_key(R"re((\bnumbered_keys\s*\(\s*(QStringLiteral\s*\(\s*)?|\+\s*(QStringLiteral\s*\(\s*)?)$)re");
    const std::regex joined_after(R"re(^\s*\)?\s*\+)re");
    std::map<std::string, std::string> named;   // key -> a file that names it
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source_dir() / "source")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        ++files;
        const std::string where = entry.path().lexically_relative(source_dir()).string();
        for (const SourceLiteral& l : string_literals(read_file_bytes(entry.path()))) {
            if (l.value.empty() || l.value.size() > 80) continue;
            if (std::regex_search(l.before, part_of_a_key) || std::regex_search(l.after, joined_after)) continue;
            std::smatch k;
            bool key = std::regex_search(l.before, argument_of_lookup) && std::regex_search(l.after, ends_the_call);
            if (!key && std::regex_match(l.value, k, whole_key)) {
                const std::string prefix = k[2];
                key = !k[2].matched || prefixes.contains(prefix) || prefix.front() == 'T';
            }
            if (key) named.emplace(l.value, where);
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(named.contains("IDS_616") && named.contains("settings_missing") && named.contains("Tokno.dialoglog"));
    // A literal that names the first part of numbered keys ("Tokno.logiclist" for
    // "Tokno.logiclist.0" ...) is answered by them.
    const auto defined = [&texts](const std::string& key) {
        return texts.contains(key) || texts.lower_bound(key + ".") != texts.lower_bound(key + "/");   // '/' follows '.'
    };
    for (const auto& [key, where] : named) EXPECT_TRUE(defined(key)) << key << " named in " << where;
}

// The program's built-in texts are the shipped file's Polish and English: every key and no
// comment line of it.
TEST(ShippedTexts, BuiltInCopyHoldsEveryKeyOfTheFile)
{
    reset_texts_to_builtin();
    const std::vector<std::string> built_in = text_keys();
    std::set<std::string> file_keys;
    for (const LanguageFileRow& row : shipped_rows().rows) file_keys.insert(row.key);
    EXPECT_EQ(std::set<std::string>(built_in.begin(), built_in.end()), file_keys);
    for (const LanguageFileRow& row : shipped_rows().rows) {
        ASSERT_EQ(text_in(language_polish, row.key), row.texts[0]) << row.key;
        if (row.texts.size() > 1) {
            ASSERT_EQ(text_in(language_english, row.key), row.texts[1]) << row.key;
        }
    }
}
