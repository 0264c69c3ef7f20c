// comm_errors.cpp - the texts of the serial port's error codes, taken from the language table.
// Filled on the window thread at start-up; no Qt.
#include "link/comm.h"

#include "platform/texts.h"

std::array<std::string, comm_error_count> comm_error_texts;

void load_comm_error_texts()
{
    for (std::size_t code = 0; code < comm_error_texts.size(); ++code) comm_error_texts[code] = text(comm_error_keys[code]);
}

const std::string& comm_error_text(int code)
{
    const bool known = code >= 0 && code < comm_error_count;
    return comm_error_texts[static_cast<std::size_t>(known ? code : comm_error_general)];
}
