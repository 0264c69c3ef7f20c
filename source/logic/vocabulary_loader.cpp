// vocabulary_loader.cpp - reading and checking the wizard's vocabulary files.
// The entries are copied verbatim into the script, so a check that lets a blank, a semicolon or
// a keyword through lets a file inject statements; keep every rule strict.
#include "logic/vocabulary_loader.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>

#include "logic/script_tokens.h"
#include "platform/program_folder.h"
#include "platform/text_fill.h"
#include "platform/texts.h"

namespace {

constexpr std::size_t max_vocabulary_name_length = 6;            // with its edge "p" a script name has 7
constexpr std::size_t max_call_name_length = 7;
constexpr int input_count = 48;
constexpr int output_count = 32;

// Names the simulator's builtins and the script's own function take; keywords come from the
// interpreter's table.
constexpr std::array<std::string_view, 16> builtin_words = {
    "print", "ibox", "geti", "getai", "gett", "geto", "seto", "gbenv",
    "tond", "blnk", "pons", "mtod", "tofd", "tonr", "wait", "main",
};
// Compared exactly, so a timer line must spell its builtin in lower case, while is_script_word
// compares the same words ignoring case.
constexpr std::array<std::string_view, 6> timer_builtins = {"tond", "tofd", "pons", "mtod", "blnk", "tonr"};
constexpr std::array<std::string_view, 8> comparison_forms = {"==", "!=", "<", ">", "<=", ">=", "__|", "--|"};
// These are accepted verbatim before the identifier rule, so symbols such as + and the upper-case
// forms pass although they are no identifiers.
constexpr std::array<std::string_view, 20> function_forms = {
    "=", "NOT", "AND", "OR", "NOR", "NAND", "XOR", "+", "-", "*", "/", "%",
    "WAIT", "ARMF", "ARMN", "DISARM", "PRINT", "HINT", "SMS", "IBOX",
};

// Each value indexes file_names, done_, failure_ and lines_, so the enumerators must stay in the
// order of file_names.
enum FileIndex : int { timers_file, results_file, arguments_file, functions_file, comparisons_file, conditions_file };
constexpr int file_count = 6;
constexpr std::array<std::string_view, file_count> file_names = {
    "logictimers.txt", "wynik.txt", "arg.txt", "fun.txt", "war.txt", "argif.txt",
};

using Lines = std::vector<std::string>;
using Failure = std::optional<VocabularyFailure>;

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Empty text, more than max_length characters, a first character that is no ASCII letter, or any
// later character that is neither letter nor digit fail: "T1" passes, "1T" and "T_1" do not.
bool is_identifier(std::string_view text, std::size_t max_length)
{
    return !text.empty() && text.size() <= max_length && is_letter(text.front())
           && std::all_of(text.begin(), text.end(), [](char c) { return is_letter(c) || is_digit(c); });
}

template <std::size_t N>
bool among(std::string_view word, const std::array<std::string_view, N>& words)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

// A keyword or builtin, ignoring case: the interpreter lower-cases every word it reads.
bool is_script_word(std::string_view word)
{
    // Only ASCII letters are lowered; every other byte, including the bytes of a multibyte UTF-8
    // character, stays as it is.
    std::string lower(word);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return find_keyword(lower) != ScriptKeyword::none || among(lower, builtin_words);
}

bool among_lines(std::string_view word, const Lines& lines)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return same_ignoring_case(l, word); });
}

bool valid_utf8(std::string_view text)
{
    // Each sequence is judged by its lead byte: 0xC2..0xDF starts two bytes, 0xE0..0xEF three,
    // 0xF0..0xF4 four; 0x80..0xC1 and 0xF5 upwards fail at once.
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int length = 0;
        std::uint32_t code = 0;
        if (byte < 0x80) { ++i; continue; }
        if (byte >= 0xC2 && byte <= 0xDF) { length = 2; code = byte & 0x1Fu; }
        else if (byte >= 0xE0 && byte <= 0xEF) { length = 3; code = byte & 0x0Fu; }
        else if (byte >= 0xF0 && byte <= 0xF4) { length = 4; code = byte & 0x07u; }
        else return false;
        // A sequence cut off by the end of the text fails here instead of reading past it.
        if (i + static_cast<std::size_t>(length) > text.size()) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0u) != 0x80u) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Overlong forms, values past U+10FFFF and surrogates fail: E0 80 80 decodes to 0, below
        // the 0x800 that three bytes need, while C3 A9 decodes to 0xE9, at least 0x80, and passes.
        const std::uint32_t lowest = length == 3 ? 0x800u : length == 4 ? 0x10000u : 0x80u;
        if (code < lowest || code > 0x10FFFFu || (code >= 0xD800u && code <= 0xDFFFu)) return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// I1..I48 and O1..O32, no leading zero.
bool is_io_name(std::string_view name)
{
    const std::string_view digits = name.substr(1);
    if (digits.empty() || digits.size() > 2 || digits.front() == '0'
        || !std::all_of(digits.begin(), digits.end(), is_digit))
        return false;
    const int number = std::stoi(std::string(digits));
    return number <= (name.front() == 'I' ? input_count : output_count);
}

// The rules every name of wynik.txt, arg.txt and argif.txt obeys on its own.
std::optional<VocabularyRule> name_rule(std::string_view name, const Lines& functions)
{
    // The order fixes which rule is reported: a name that is too long is bad_name even when it is
    // also a keyword.
    if (!is_identifier(name, max_vocabulary_name_length)) return VocabularyRule::bad_name;
    if (is_script_word(name) || among_lines(name, functions)) return VocabularyRule::reserved_name;
    if ((name.front() == 'I' || name.front() == 'O') && !is_io_name(name)) return VocabularyRule::io_name;
    return std::nullopt;
}

std::optional<VocabularyRule> function_rule(std::string_view entry)
{
    if (among(entry, function_forms)) return std::nullopt;
    if (!is_identifier(entry, max_call_name_length) || is_script_word(entry))
        return VocabularyRule::bad_function;
    return std::nullopt;
}

std::optional<VocabularyRule> timer_rule(std::string_view entry)
{
    // A line is the builtin, one blank and a description, as in "tond delay"; a second leading
    // blank, an empty description or a control character such as a tab fails.
    const std::size_t blank = entry.find(' ');
    if (blank == std::string_view::npos || !among(entry.substr(0, blank), timer_builtins))
        return VocabularyRule::bad_timer;
    const std::string_view description = entry.substr(blank + 1);
    const bool control = std::any_of(description.begin(), description.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (description.empty() || description.front() == ' ' || control) return VocabularyRule::bad_timer;
    return std::nullopt;
}

class Loader {
public:
    Failure validate(FileIndex file);
    const Lines& lines(FileIndex file) const { return lines_[file]; }

private:
    VocabularyFailure failure_at(FileIndex file, int line, VocabularyRule rule) const
    {
        return {"data/" + std::string(file_names[file]), line, rule};
    }
    Failure read(FileIndex file);
    Failure check_entries(FileIndex file) const;
    Failure check_arguments() const;
    Failure check_names_in_arguments(FileIndex file) const;

    // done_ and failure_ memoise validate, so each file is read and checked once even when several
    // files need it.
    std::array<bool, file_count> done_{};
    std::array<Failure, file_count> failure_{};
    std::array<Lines, file_count> lines_{};
};

Failure Loader::read(FileIndex file)
{
    const std::filesystem::path path = data_file(file_names[file]);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return failure_at(file, 0, VocabularyRule::unreadable);
    std::ifstream in(path, std::ios::binary);
    // One byte more than the limit is asked for: a file of exactly 64 KiB fits, while one of 65537
    // bytes gives gcount 65537 and is reported too large without reading the rest.
    std::string content(max_vocabulary_file_size + 1, '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    // A short read sets both eof and fail, which is the normal end of a smaller file; fail without
    // eof, or bad, means the read itself failed.
    if (in.bad() || (!in && !in.eof())) return failure_at(file, 0, VocabularyRule::unreadable);
    content.resize(static_cast<std::size_t>(in.gcount()));
    if (content.size() > max_vocabulary_file_size) return failure_at(file, 0, VocabularyRule::too_large);
    if (!valid_utf8(content)) return failure_at(file, 0, VocabularyRule::not_utf8);

    Lines& lines = lines_[file];
    std::size_t start = 0;
    // Splits on LF only; entry index i is reported as line i + 1.
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(start, end - start);
        // A CR is dropped only when an LF follows, so a last line ending in CR without LF keeps
        // it.
        if (end < content.size() && !line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].empty()) return failure_at(file, static_cast<int>(i) + 1, VocabularyRule::gap);
    if (lines.empty() || lines.front() != "----") return failure_at(file, 1, VocabularyRule::no_placeholder);
    return std::nullopt;
}

Failure Loader::check_arguments() const
{
    const Lines& lines = lines_[arguments_file];
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const int line = static_cast<int>(i) + 1;
        if (i >= max_argument_entries) return failure_at(arguments_file, line, VocabularyRule::too_many);
        const std::string& name = lines[i];
        if (const auto rule = name_rule(name, lines_[functions_file])) return failure_at(arguments_file, line, *rule);
        const auto first = std::find_if(lines.begin() + 1, lines.end(),
                                        [&](const std::string& l) { return same_ignoring_case(l, name); });
        if (first != lines.begin() + static_cast<std::ptrdiff_t>(i))
            return failure_at(arguments_file, line, VocabularyRule::duplicate);
        const char last = name.back();
        // With "Door" listed, "Doorp" or "DoorP" is refused as edge_name wherever it stands in the
        // file.
        if ((last == 'p' || last == 'P') && name.size() > 1
            && among_lines(std::string_view(name).substr(0, name.size() - 1), lines))
            return failure_at(arguments_file, line, VocabularyRule::edge_name);
    }
    return std::nullopt;
}

// wynik.txt and argif.txt hold names of arg.txt, spelt as there, so that the generator's
// output writes and reads find them; argif.txt also "Zawsze".
Failure Loader::check_names_in_arguments(FileIndex file) const
{
    const Lines& lines = lines_[file];
    const Lines& arguments = lines_[arguments_file];
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // The match is exact, not case-insensitive, so a result or condition must be spelt as in
        // arg.txt; always_condition is skipped only in argif.txt.
        if (file == conditions_file && lines[i] == always_condition) continue;
        if (std::find(arguments.begin() + 1, arguments.end(), lines[i]) == arguments.end())
            return failure_at(file, static_cast<int>(i) + 1, VocabularyRule::not_an_argument);
    }
    return std::nullopt;
}

Failure Loader::check_entries(FileIndex file) const
{
    const auto each_line = [&](const std::function<std::optional<VocabularyRule>(std::string_view)>& rule) -> Failure {
        const Lines& lines = lines_[file];
        for (std::size_t i = 1; i < lines.size(); ++i)
            if (const auto broken = rule(lines[i])) return failure_at(file, static_cast<int>(i) + 1, *broken);
        return std::nullopt;
    };
    switch (file) {
    case timers_file: return each_line(timer_rule);
    case functions_file: return each_line(function_rule);
    case comparisons_file:
        return each_line([](std::string_view e) -> std::optional<VocabularyRule> {
            if (among(e, comparison_forms)) return std::nullopt;
            return VocabularyRule::bad_comparison;
        });
    case arguments_file: return check_arguments();
    case results_file:
    case conditions_file: return check_names_in_arguments(file);
    }
    return std::nullopt;
}

Failure Loader::validate(FileIndex file)
{
    // done_ is set before the dependencies are visited, so a repeated call returns the stored
    // result at once.
    if (done_[file]) return failure_[file];
    done_[file] = true;
    // Per file, the files it is checked against: wynik.txt and argif.txt need fun.txt and arg.txt,
    // and arg.txt needs fun.txt.
    static const std::array<std::vector<FileIndex>, file_count> needs = {{
        {}, {functions_file, arguments_file}, {functions_file}, {}, {}, {functions_file, arguments_file},
    }};
    for (FileIndex other : needs[file])
        if (const Failure f = validate(other)) return failure_[file] = f;
    if (Failure f = read(file)) return failure_[file] = std::move(f);
    return failure_[file] = check_entries(file);
}

} // namespace

VocabularyLoad load_logic_vocabulary()
{
    VocabularyLoad result;
    Loader loader;
    LogicVocabulary& v = result.vocabulary;
    // Files are validated in this order and each list is filled only after its file passes; at the
    // first failure the loop stops, so the failing file's list and those after it keep their
    // defaults.
    const std::array<std::pair<FileIndex, VocabularyList*>, file_count> order = {{
        {timers_file, &v.timer_types_list}, {results_file, &v.results_list}, {arguments_file, &v.arguments_list},
        {functions_file, &v.functions_list}, {comparisons_file, &v.comparisons_list},
        {conditions_file, &v.condition_args_list},
    }};
    for (const auto& [file, list] : order) {
        if (Failure f = loader.validate(file)) {
            result.failure = std::move(f);
            break;
        }
        *list = VocabularyList(loader.lines(file));
    }
    return result;
}

std::string failure_text(const VocabularyFailure& failure)
{
    static const std::array<std::string_view, 15> rule_keys = {
        "LogicVocabulary.unreadable", "LogicVocabulary.too_large", "LogicVocabulary.not_utf8",
        "LogicVocabulary.gap", "LogicVocabulary.no_placeholder", "LogicVocabulary.bad_name",
        "LogicVocabulary.reserved_name", "LogicVocabulary.io_name", "LogicVocabulary.edge_name",
        "LogicVocabulary.duplicate", "LogicVocabulary.too_many", "LogicVocabulary.not_an_argument",
        "LogicVocabulary.bad_function", "LogicVocabulary.bad_comparison", "LogicVocabulary.bad_timer",
    };
    // rule_keys follows the enumerators of VocabularyRule one for one, so the enum's value indexes
    // it directly; a new rule needs a key at the same place.
    const std::string rule = text(rule_keys[static_cast<std::size_t>(failure.rule)]);
    if (failure.line == 0) return fill_text(text("LogicVocabulary.in_file"), {failure.file, rule});
    return fill_text(text("LogicVocabulary.in_line"), {failure.file, std::to_string(failure.line), rule});
}
