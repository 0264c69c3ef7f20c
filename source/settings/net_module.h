// net_module.h - the rules of the internet module's sheet without windows: the defaults of the
// WIFI section with the configured Wi-Fi passphrase, which byte each check box holds, the texts'
// lengths, and the start-up report of a missing passphrase setting. Engine code, window thread
// only; no Qt. The passphrase, the SSID and the camera paths are never reported or logged.
#pragma once
#include <cstddef>
#include <span>

#include "image/section_structures.h"
#include "settings/basic_settings.h"

inline constexpr int wifi_mode_items = 3;          // "Client", "AccesPoint", "wyłączony"
inline constexpr int send_priority_items = 2;      // "QX-NET", "Modem GSM"
inline constexpr int email_security_items = 3;     // "bez szyfrowania", "TLS", "STARTTLS"
inline constexpr std::size_t wifi_text_length = 32;   // SSID and passphrase fill their fields
inline constexpr int camera_path_count = 4;
inline constexpr std::size_t camera_path_length = 128;
inline constexpr const char* wifi_passphrase_setting = "[Defaults] wifi_passphrase";

// The four check boxes of bytes 67..70.
extern const std::span<const FlagByte> net_module_flag_bytes;

// A new configuration: the 87 bytes cleared, the program configures the module's Wi-Fi, access
// point mode, the GSM modem sends first, SSID "qxnet", and the passphrase of the program
// settings (its first 32 characters; empty when the setting is missing).
void net_module_set_defaults(NetModuleSettings& record);

// At start-up: a missing passphrase setting is named in a message box, never a value.
void report_missing_wifi_passphrase();
