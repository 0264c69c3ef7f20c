// logic_range_error.cpp - the line that names where a list index failed.
#include "logic/logic_range_error.h"

#include "platform/text_fill.h"
#include "platform/texts.h"

std::string range_error_text(const LogicRangeError& error)
{
    const LogicPlace& p = error.place;
    const std::string row = std::to_string(p.row + 1);
    const std::string entry = std::to_string(p.entry + 1);
    std::string place;
    switch (p.kind) {
    case LogicPlace::Kind::start_value: place = fill_text(text("LogicPlace.start_value"), {entry}); break;
    case LogicPlace::Kind::condition: place = fill_text(text("LogicPlace.condition"), {row, entry}); break;
    case LogicPlace::Kind::then_statement: place = fill_text(text("LogicPlace.then_statement"), {row, entry}); break;
    case LogicPlace::Kind::else_statement: place = fill_text(text("LogicPlace.else_statement"), {row, entry}); break;
    case LogicPlace::Kind::timer_relay: place = fill_text(text("LogicPlace.timer_relay"), {entry}); break;
    }
    return fill_text(text("LogicPlace.outside_list"), {place, list_name(error.list)});
}
