// number_format.h - the one formatter for the numbers the views show. Any thread; no Qt.
// Independent of the process locale: always "." and no thousands separator.
#pragma once
#include <string>

// `value` rounded to `significant` significant digits (to the nearest, as printf rounds), then
// shown with `decimals` digits after the point, fewer when the digits before the point leave no
// room, so that at most `significant` digits show; never the exponent form. A value that shows
// as zero has no "-". NaN and infinities give "???".
// format_number(4.7, 3, 1) == "4.7", format_number(1234.5, 3, 1) == "1230".
std::string format_number(double value, int significant, int decimals);
