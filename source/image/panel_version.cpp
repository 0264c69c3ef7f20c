// panel_version.cpp - board identity and version texts for the main window, and the format check.
// Numbers are formatted without the locale: version_text for "%1.1f", plain hex digits for "%02X".
#include "image/panel_version.h"

#include "image/config_hooks.h"
#include "image/program_values.h"
#include "platform/report.h"
#include "platform/text_fill.h"
#include "platform/texts.h"
#include "platform/window_thread.h"

// Two upper-case hex digits per byte, high nibble first, so the eight bytes give 16 characters; a
// byte 0x3A becomes "3A" regardless of locale.
std::string board_id_text(std::span<const std::uint8_t, 8> board)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t b : board) {
        text += digits[b >> 4];
        text += digits[b & 0x0F];
    }
    return text;
}

std::string software_version_text(std::uint8_t version) { return fill_text(text("IDS_554"), {version_text(version)}); }

std::string hardware_version_text(std::uint8_t version) { return fill_text(text("IDS_553"), {version_text(version)}); }

void show_board_identity(std::uint8_t software, std::uint8_t hardware, std::span<const std::uint8_t, 8> board)
{
    const PanelIdentityTexts texts{board_id_text(board), software_version_text(software),
                                   hardware_version_text(hardware), software, hardware};
    run_on_window_thread([&texts] { show_panel_identity(texts); });
}

bool check_panel_version(std::uint8_t software, std::uint8_t hardware, std::uint8_t format,
                         std::span<const std::uint8_t, 8> board)
{
    // The identity is shown before the check, so the window is updated even when the format is
    // then rejected.
    show_board_identity(software, hardware, board);
    // The format byte is read as signed: with program_version 18, a byte 18 passes, 19 fails, and
    // 0xC8 reads as -56 and passes.
    if (static_cast<std::int8_t>(format) <= program_version) return true;
    // The box shows the message, then "v" and the rejected format as version_text renders it, with
    // an error icon.
    message_box(text("IDS_552") + "v" + version_text(format), text("IDS_557"), BoxIcon::error);
    return false;
}
