// logic_declarations.cpp - declarations and reads of a generated script, by plain searching.
#include "logic/logic_declarations.h"

#include <algorithm>
#include <array>

namespace {

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Sort key of one character: its class first (other 0, digit 1, letter 2), then the character,
// letters folded to lower case.
std::pair<int, int> order_key(char c)
{
    // The byte is taken unsigned, so characters above 127 sort after the ASCII ones of class 0
    // instead of before them as negative chars would.
    const auto byte = static_cast<unsigned char>(c);
    if (is_digit(c)) return {1, byte};
    // OR with 0x20 folds only ASCII letters: 'I' and 'i' both get {2, 'i'}, so letter case never
    // decides the order.
    if (is_letter(c)) return {2, byte | 0x20};
    return {0, byte};
}

bool in_list(std::string_view name, const std::vector<std::string>& list)
{
    // Matching goes through same_ignoring_case, so "I1" counts as present once "i1" is in the
    // list.
    return std::any_of(list.begin(), list.end(), [&](const std::string& e) { return same_ignoring_case(e, name); });
}

bool is_compared(std::string_view v, std::string_view text)
{
    // A name counts as compared when an operator touches it directly on either side with no blank,
    // as in "aiv>5" or "5<aiv".
    static constexpr std::array<std::string_view, 6> comparisons = {"==", ">", "<", ">=", "=<", "!="};
    const std::string name(v);
    return std::any_of(comparisons.begin(), comparisons.end(), [&](std::string_view op) {
        return text.find(name + std::string(op)) != std::string_view::npos
               || text.find(std::string(op) + name) != std::string_view::npos;
    });
}

bool is_io_pattern(std::string_view name, char letter)
{
    // A letter, then a digit, and no 'p' as third or fourth character: "I1" and "I12" match; "I1p"
    // and "I12p" (edge memories) do not; "i1" does not because case matters.
    return name.size() >= 2 && name[0] == letter && is_digit(name[1]) && (name.size() < 3 || name[2] != 'p')
           && (name.size() < 4 || name[3] != 'p');
}

} // namespace

bool name_order_less(std::string_view a, std::string_view b)
{
    // Keys are compared character by character. When one name is a prefix of the other the shorter
    // sorts first, so "I1" < "I10", and "I10" < "I1p" because '0' (class 1) precedes 'p' (class
    // 2).
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ka = order_key(a[i]);
        const auto kb = order_key(b[i]);
        if (ka != kb) return ka < kb;
    }
    return a.size() < b.size();
}

void collect_variable(std::string_view name, const VocabularyList& arguments, std::vector<std::string>& used)
{
    // Empty names, and names already collected in any case, are ignored, so the first spelling met
    // in the text is the one kept.
    if (name.empty() || in_list(name, used)) return;
    // A trailing 'p' is removed only for the lookup: "I1p" is collected when "I1" is listed, and
    // it keeps its 'p' in `used`.
    const std::string_view listed = name.back() == 'p' ? name.substr(0, name.size() - 1) : name;
    if (arguments.find(listed) >= 0) used.emplace_back(name);
}

std::string build_declarations(std::string_view text, const VocabularyList& arguments, std::vector<std::string>& used)
{
    used.clear();
    std::size_t i = 0;
    // An identifier starts with a letter and runs through letters and digits; every other
    // character, quotes included, only advances the scan.
    while (i < text.size()) {
        if (!is_letter(text[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && (is_letter(text[i]) || is_digit(text[i]))) ++i;
        collect_variable(text.substr(start, i - start), arguments, used);
    }
    // Stable, so names with equal keys keep the order in which they were first met in the text.
    std::stable_sort(used.begin(), used.end(), [](const std::string& a, const std::string& b) {
        return name_order_less(a, b);
    });
    std::string declarations;
    for (const std::string& name : used) declarations += "int " + name + ";\r";
    return declarations;
}

bool is_input_name(std::string_view name) { return is_io_pattern(name, 'I'); }
bool is_output_name(std::string_view name) { return is_io_pattern(name, 'O'); }

int io_number(std::string_view name)
{
    int number = 0;
    // At most the two characters after the letter are read, stopping at the first non-digit: "I12"
    // gives 12, "O3x" gives 3, and a name with no digit there gives 0.
    for (std::size_t i = 1; i < name.size() && i <= 2 && is_digit(name[i]); ++i) number = number * 10 + (name[i] - '0');
    return number;
}

std::string build_input_reads(std::string_view text, const std::vector<std::string>& used)
{
    static constexpr std::array<std::string_view, 4> temperatures = {"t1v", "t2v", "t3v", "t4v"};
    std::string reads;
    for (const std::string& v : used) {
        const std::string number = std::to_string(io_number(v));
        // An input gets geti only when the text passed in contains its name as a case-sensitive
        // substring.
        if (is_input_name(v) && text.find(v) != std::string_view::npos) reads += v + "=geti(" + number + ");\r";
        if (is_output_name(v)) {
            // The finished line is searched for in the reads so far, so each output name gets a
            // single geto line.
            const std::string line = v + "=geto(" + number + ");\r";
            if (reads.find(line) == std::string::npos) reads += line;   // every output the loop uses
        }
        // Analog input and temperature reads need a comparison in this text; a name that is only
        // assigned or passed gets no read.
        if (!is_compared(v, text)) continue;
        if (v == "aiv") reads += "aiv=getai(1);\r";
        // The channel is the name's second character: "t3v" gives "t3v=gett(3);\r".
        if (std::find(temperatures.begin(), temperatures.end(), v) != temperatures.end())
            reads += v + "=gett(" + v.substr(1, 1) + ");\r";
    }
    return reads;
}
