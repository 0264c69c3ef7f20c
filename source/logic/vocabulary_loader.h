// vocabulary_loader.h - reads the six vocabulary files of the logic wizard from the program's
// data folder (never the current folder) and checks every entry before it can reach a script
// that the panel runs. Engine code, no Qt; window thread.
//
// Files are UTF-8, one entry a line, at most 64 KiB; a CR before an LF is dropped, trailing empty
// lines are ignored, line 1 is "----". Names are 1-6 ASCII characters (a letter, then letters and
// digits), no word of the script language and no function name; I and O names are I1..I48 and
// O1..O32. A failing file is not used: it ends the loading, and the lists after it stay empty.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "logic/logic_vocabulary.h"

enum class VocabularyRule {
    unreadable,        // missing, not a file, or a read failed
    too_large,
    not_utf8,
    gap,               // an empty line before a further entry
    no_placeholder,    // line 1 is not "----"
    bad_name,
    reserved_name,     // a keyword, builtin, function name or "main"
    io_name,           // begins with I or O but is no input I1..I48 or output O1..O32
    edge_name,         // ends in p while its base is an entry: it would be an edge memory
    duplicate,
    too_many,          // more than 1000 arguments
    not_an_argument,   // a result or condition argument that arg.txt does not hold
    bad_function,
    bad_comparison,
    bad_timer,
};

struct VocabularyFailure {
    std::string file;            // "data/arg.txt"
    int line = 0;                // 1-based; 0 for the file as a whole
    VocabularyRule rule = VocabularyRule::unreadable;
};

struct VocabularyLoad {
    LogicVocabulary vocabulary;  // the lists of the files before a failing one
    std::optional<VocabularyFailure> failure;
};

inline constexpr std::size_t max_vocabulary_file_size = 64 * 1024;
inline constexpr std::size_t max_argument_entries = 1000;   // index 999 is the last one a value holds

// The files in the order of init_logic_editor: logictimers, wynik, arg, fun, war, argif. A file
// that another one is checked against (arg.txt and fun.txt) is checked first; its failure is
// reported at the first file that needs it.
VocabularyLoad load_logic_vocabulary();

// The line that names the file, the line and the rule, in the active language.
std::string failure_text(const VocabularyFailure& failure);
