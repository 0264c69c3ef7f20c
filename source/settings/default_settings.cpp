// default_settings.cpp - defaults of a new configuration, step by step in their fixed order.
// The default passwords are settings of the program, never written into the source.
#include "settings/default_settings.h"

#include "settings/basic_settings.h"
#include "settings/tcp_key.h"
#include "platform/program_settings.h"
#include "platform/report.h"
#include "image/text_field.h"
#include "platform/texts.h"

namespace {

constexpr std::uint8_t comm_default_options = 0x03;   // SMS changes and remote access allowed

// Returns false when no key could be made; the old key is kept then.
bool set_comm_defaults(CommSettings& comm)
{
    const bool key_made = generate_tcp_key(comm.tcp_key);
    text_to_field(program_settings().default_comm_password, comm.comm_password);
    text_to_field(program_settings().default_service_password, comm.service_password);
    comm.options |= comm_default_options;
    return key_made;
}

} // namespace

void fill_default_settings(TestSettings& test, CounterSettings& counter, TimeSettings& time,
                           GeneralOptions& options, CommSettings& comm)
{
    fill_basic_defaults(test, counter, time, options);
    const bool key_made = set_comm_defaults(comm);
    if (!key_made) message_box(text("TcpKey.failed"), text("IDS_4"), BoxIcon::error);
}
