// comm_errors.cpp - the texts of the serial port's error codes and of the reasons behind them,
// taken from the language table. Filled and read on the window thread; no Qt.
#include "link/comm.h"

#include <cstring>

#include "platform/text_fill.h"
#include "platform/texts.h"

// Loads the error codes' texts from the language table by key, hands them out with a fallback to
// the general code, splits the serial error's caption text at its line break, and turns an errno
// into a reason that names the device. comm_error_text gives empty strings until
// load_comm_error_texts has run.
std::array<std::string, comm_error_count> comm_error_texts;

void load_comm_error_texts()
{
    for (std::size_t code = 0; code < comm_error_texts.size(); ++code) comm_error_texts[code] = text(comm_error_keys[code]);
}

const std::string& comm_error_text(int code)
{
    const bool known = code >= 0 && code < comm_error_count;
    // A code outside 0..18, such as -1 or 19, gets the text of code 0 instead of indexing past the
    // table.
    return comm_error_texts[static_cast<std::size_t>(known ? code : comm_error_general)];
}

PortErrorTexts port_error_texts()
{
    const std::string both = text("IDS_3");
    const std::size_t lf = both.find('\n');
    // Without a line break, the whole text becomes the caption and the line start stays empty.
    if (lf == std::string::npos) return {both, {}};
    std::string caption = both.substr(0, lf);
    while (!caption.empty() && caption.back() == ' ') caption.pop_back();
    std::string line_start = both.substr(lf + 1);
    // Adds a trailing space so the words that follow do not run into the line start.
    if (!line_start.empty() && line_start.back() != ' ') line_start += ' ';
    return {caption, line_start};
}

std::string port_error_reason(const std::string& device, std::uint32_t error)
{
    if (error == 0) return {};
    std::string reason;
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO: reason = text("TCommPort.no_device"); break;
    case EACCES:
    case EPERM: reason = text("TCommPort.no_permission"); break;
    case EBUSY: reason = text("TCommPort.busy"); break;
    case ENOTTY: reason = text("TCommPort.not_serial"); break;
    // Other errno values get the system's text from strerror, which the language table does not
    // translate.
    default: reason = std::strerror(static_cast<int>(error)); break;
    }
    return fill_text(text("TCommPort.device_reason"), {device, reason});
}
