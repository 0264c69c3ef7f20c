// logic_range_error.cpp - the lines that name a place of the wizard and where a list index failed.
#include "logic/logic_range_error.h"

#include "platform/text_fill.h"
#include "platform/texts.h"

// Builds the place line from a template in the active language, filled with 1-based numbers. Start
// values and relays take only the entry, and the other kinds take the row and the entry. For a
// condition with row 1 and entry 0, the fillers are "2" and "1".
std::string logic_place_text(const LogicPlace& p)
{
    const std::string row = std::to_string(p.row + 1);
    const std::string entry = std::to_string(p.entry + 1);
    switch (p.kind) {
    case LogicPlace::Kind::start_value: return fill_text(text("LogicPlace.start_value"), {entry});
    case LogicPlace::Kind::condition: return fill_text(text("LogicPlace.condition"), {row, entry});
    case LogicPlace::Kind::then_statement: return fill_text(text("LogicPlace.then_statement"), {row, entry});
    case LogicPlace::Kind::else_statement: return fill_text(text("LogicPlace.else_statement"), {row, entry});
    case LogicPlace::Kind::timer_relay: return fill_text(text("LogicPlace.timer_relay"), {entry});
    }
    // Only a kind outside the enumeration gets here, and the caller then receives an empty line.
    return {};
}

std::string range_error_text(const LogicRangeError& error)
{
    // The place line is the first filler and the list's name is the second.
    return fill_text(text("LogicPlace.outside_list"), {logic_place_text(error.place), list_name(error.list)});
}
