// spin_ranges.h - the range and step of a page's spin control, kept with the page's rules.
// A stored value outside its range is shown as the nearest limit and stored so at the next
// collect. Engine data, no Qt.
#pragma once

struct SpinRange {                // a spin with decimals
    double minimum;
    double maximum;
    double step;
};

struct IntegerRange {             // a whole-number spin
    int minimum;
    int maximum;
    int step;
};
