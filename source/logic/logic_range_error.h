// logic_range_error.h - an index of LogicProgram that its vocabulary list does not hold, with
// the place where it stands, as shows and generations report it. Engine code, no Qt.
#pragma once
#include <string>

#include "logic/logic_vocabulary.h"

struct LogicPlace {
    enum class Kind { start_value, condition, then_statement, else_statement, timer_relay };
    Kind kind = Kind::start_value;
    int row = 0;      // logic row, 0-based (not used for start values and relays)
    int entry = 0;    // condition, statement or relay, 0-based
};

struct LogicRangeError {
    LogicPlace place;
    VocabularyListId list = VocabularyListId::arguments;
};

// "Row 2, condition 1", counted from 1, in the active language.
std::string logic_place_text(const LogicPlace& place);

// "Row 2, condition 1: an entry outside the list argif.txt", counted from 1, in the active
// language.
std::string range_error_text(const LogicRangeError& error);
