// net_module.cpp - defaults and flag bytes of the internet module QX-NET. Engine code, no Qt.
#include "settings/net_module.h"

#include <array>
#include <cstring>

#include "image/text_field.h"
#include "platform/program_settings.h"
#include "platform/report.h"
#include "platform/text_fill.h"
#include "platform/texts.h"

namespace {

// Bytes 67..70 of the record, one per check box, in byte order.
constexpr std::array flag_bytes{
    FlagByte{"qxnet_resetcheck", 67},
    FlagByte{"qxnetfail_nointernet", 68},
    FlagByte{"qxnetfail_nowifi", 69},
    FlagByte{"qxnetfail_noeth", 70},
};

constexpr std::uint8_t access_point_mode = 1;
constexpr std::uint8_t gsm_modem_first = 1;

} // namespace

const std::span<const FlagByte> net_module_flag_bytes{flag_bytes};

void net_module_set_defaults(NetModuleSettings& record)
{
    // The whole record is zeroed first, so every field not set below stays 0.
    std::memset(&record, 0, sizeof record);
    record.manager_config = 1;
    record.wifi_mode = access_point_mode;
    record.send_priority = gsm_modem_first;
    record.reset_without_internet = 0;
    text_to_full_field("qxnet", record.ssid);
    text_to_full_field(program_settings().default_wifi_passphrase, record.passphrase);
}

void report_missing_wifi_passphrase()
{
    // Only an empty passphrase setting is reported; the message fills in the setting's key, never
    // a value.
    if (!program_settings().default_wifi_passphrase.empty()) return;
    message_box(fill_text(text("settings_missing"), {wifi_passphrase_setting}), text("IDS_4"), BoxIcon::error);
}
