// logic_vocabulary.h - the word lists of the logic wizard: what a grid cell may choose and what
// the generator copies into the script. Entry k of a list is what an index k in LogicProgram
// means, so the order of the shipped files is stored format. Engine code, no Qt; window thread.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// True when the texts are equal with ASCII letters compared without case; other bytes exactly.
bool same_ignoring_case(std::string_view a, std::string_view b);

class VocabularyList {
public:
    VocabularyList() = default;
    explicit VocabularyList(std::vector<std::string> entries) : entries_(std::move(entries)) {}

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::vector<std::string>& entries() const { return entries_; }

    // Entry k; nothing when the list does not hold it (the list's range error).
    std::optional<std::string_view> at(std::size_t k) const;
    // The index of the first entry equal to `name` ignoring ASCII case, or -1.
    int find(std::string_view name) const;

private:
    std::vector<std::string> entries_;
};

// Which list an index belongs to; named in reports.
enum class VocabularyListId {
    results, arguments, functions, comparisons, condition_args, joiners, timer_types,
};
std::string_view list_name(VocabularyListId id);   // the file name, "----/lub/i" for the joiners

struct LogicVocabulary {
    VocabularyList results_list;          // data/wynik.txt
    VocabularyList arguments_list;        // data/arg.txt
    VocabularyList functions_list;        // data/fun.txt
    VocabularyList comparisons_list;      // data/war.txt
    VocabularyList condition_args_list;   // data/argif.txt
    VocabularyList joiners_list = VocabularyList({"----", "lub", "i"});
    VocabularyList timer_types_list;      // data/logictimers.txt

    const VocabularyList& list(VocabularyListId id) const;
};

// The program's lists, replaced by every init_logic_editor.
extern LogicVocabulary logic_vocabulary;

// Words of the generated script that the lists work with.
inline constexpr std::string_view always_condition = "Zawsze";
inline constexpr std::string_view joiner_or = "lub";
inline constexpr std::string_view joiner_and = "i";
inline constexpr std::string_view rising_edge = "__|";
inline constexpr std::string_view falling_edge = "--|";
