// logic_vocabulary.cpp - lookups in the wizard's word lists.
#include "logic/logic_vocabulary.h"

#include <algorithm>

// Until the lists are loaded, only the joiner list holds entries, given by its default member
// initializer.
LogicVocabulary logic_vocabulary;

namespace {

// Only A-Z are folded, so code-page bytes above ASCII must match exactly.
char ascii_lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool same_ignoring_case(std::string_view a, std::string_view b)
{
    // The size is checked first so that std::equal never reads past the end of b. For "LUB" and
    // "lub", every byte pair matches after folding.
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

std::optional<std::string_view> VocabularyList::at(std::size_t k) const
{
    // k is unsigned, so a negative int converted to size_t becomes a huge value and is rejected
    // here as well.
    if (k >= entries_.size()) return std::nullopt;
    return std::string_view(entries_[k]);
}

int VocabularyList::find(std::string_view name) const
{
    // This is a linear scan that returns the first match, so among entries that differ only in
    // case, the lower index wins.
    for (std::size_t k = 0; k < entries_.size(); ++k)
        if (same_ignoring_case(entries_[k], name)) return static_cast<int>(k);
    return -1;
}

std::string_view list_name(VocabularyListId id)
{
    switch (id) {
    case VocabularyListId::results: return "wynik.txt";
    case VocabularyListId::arguments: return "arg.txt";
    case VocabularyListId::functions: return "fun.txt";
    case VocabularyListId::comparisons: return "war.txt";
    case VocabularyListId::condition_args: return "argif.txt";
    case VocabularyListId::joiners: return "----/lub/i";
    case VocabularyListId::timer_types: return "logictimers.txt";
    }
    return {};
}

const VocabularyList& LogicVocabulary::list(VocabularyListId id) const
{
    switch (id) {
    case VocabularyListId::results: return results_list;
    case VocabularyListId::arguments: return arguments_list;
    case VocabularyListId::functions: return functions_list;
    case VocabularyListId::comparisons: return comparisons_list;
    case VocabularyListId::condition_args: return condition_args_list;
    case VocabularyListId::joiners: return joiners_list;
    case VocabularyListId::timer_types: return timer_types_list;
    }
    // Only an id outside the enumeration reaches this line, and the joiner list is returned for
    // it.
    return joiners_list;
}
