// layout_check.h - the rules every shown window of both programs keeps, found by walking its
// widget tree, so windows and controls made later are checked without a line here changing:
// - a visible control lies inside its parent (a scroll area's content may be larger than the area);
// - it is not smaller than its minimum size hint (a squashed group, a 2-px spin);
// - it does not overlap a visible sibling, unless marked with allow_overlap;
// - a button inside a scroll area that scrolls sideways lies within the area's width at the
//   area's left edge, so it is reached without scrolling sideways (an item view's own buttons may
//   scroll with the view);
// - a label's, button's, check box's or group's text fits it, and so does a grid's caption cell;
// - no visible text is a raw key, and no control with a declared key shows an empty text;
// - under a language other than Polish, no text shows its Polish form where the language has
//   another one (a window marked with keep_language stays in its own).
// Window thread only.
#pragma once
#include <QString>
#include <string>
#include <vector>

class QWidget;

struct LayoutFault {
    QString window;    // object name of the window
    QString control;   // object path inside it, "page/group/control"
    QString rule;      // "outside", "squashed", "overlap", "out of reach", "text cut", "cell cut", "raw key", "empty", "not translated"
    QString detail;
};

// The geometry rules, on a window that is shown and laid out.
std::vector<LayoutFault> check_layout(QWidget* window);
// The text rules, for the active language.
std::vector<LayoutFault> check_texts(QWidget* window);

// One line per fault, for a test's failure message.
std::string describe(const std::vector<LayoutFault>& faults);
