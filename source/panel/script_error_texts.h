// script_error_texts.h - the texts of the logic script's error numbers 0 to 18, as the panel
// reports them in its event log (code 121) and as the script interpreter logs them.
// Fixed English literals, the same in every language. No Qt; any thread.
#pragma once
#include <array>
#include <string_view>

inline constexpr std::size_t script_error_text_count = 19;

extern const std::array<std::string_view, script_error_text_count> event_script_error_texts;
