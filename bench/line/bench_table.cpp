// bench_table.cpp - collecting samples and printing the table.
#include "line/bench_table.h"

#include <algorithm>
#include <cstdio>

namespace {

// Four significant digits in %g form: 46.4912 prints as 46.49 and 123456 as 1.235e+05; 32 bytes
// hold any double in this format.
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

// Widths count code points, so a name with a micro sign still lines up.
std::size_t shown_width(const std::string& text)
{
    std::size_t shown = 0;
    // Every byte except a UTF-8 continuation byte (10xxxxxx) counts, so the two-byte micro sign is
    // one column and "µs" measures 2.
    for (const unsigned char c : text) shown += (c & 0xC0) != 0x80;
    return shown;
}

std::string padded(const std::string& text, std::size_t width, bool right)
{
    const std::size_t shown = shown_width(text);
    // Text as wide as the column or wider comes back unchanged, never cut, so one long cell only
    // pushes its row out of line.
    if (shown >= width) return text;
    const std::string fill(width - shown, ' ');
    return right ? fill + text : text + fill;
}

// "46.49 s" for a limit, "goal 5 ms" for a goal.
std::string limit_text(const BenchRow& r)
{
    std::string text = r.bound == Bound::goal ? "goal " : "";
    // value_or(0) is only a fallback; print calls this only for rows that have a limit.
    text += number(r.limit.value_or(0));
    text += ' ';
    text += r.unit;
    return text;
}

} // namespace

// The vector is taken by value, so sorting leaves the row's samples in the order they were
// recorded.
double median_of(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    // An odd count takes the middle element, an even count averages the two middle ones: {3,1,2}
    // sorts to {1,2,3} and gives 2; {4,1,3,2} gives (2+3)/2 = 2.5.
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

BenchRow& BenchTable::row(const std::string& name, const std::string& unit, std::optional<double> limit)
{
    // The returned reference points into rows_, so it stays valid only until a new name pushes
    // another row.
    for (BenchRow& r : rows_)
        if (r.name == name) return r;
    // New rows start as limits with no beside text and no samples; add_against_goal changes the
    // bound afterwards.
    rows_.push_back({name, unit, limit, Bound::limit, {}, {}});
    return rows_.back();
}

void BenchTable::add(const std::string& name, const std::string& unit, std::optional<double> limit, double sample)
{
    row(name, unit, limit).samples.push_back(sample);
}

void BenchTable::add_against_goal(const std::string& name, const std::string& unit, double goal, double sample)
{
    BenchRow& r = row(name, unit, goal);
    // The bound is set on every call, so a row first made by add with a limit becomes a goal here
    // and keeps that limit as its goal.
    r.bound = Bound::goal;
    r.samples.push_back(sample);
}

void BenchTable::note(const std::string& text)
{
    // Notes keep their first-added order; an exact repeat is skipped by a linear search.
    if (std::find(notes_.begin(), notes_.end(), text) == notes_.end()) notes_.push_back(text);
}

void BenchTable::print(std::ostream& out) const
{
    struct Cells { std::string name, limit, median, range, ratio, beside; };
    // The header row goes through the same width pass, so each column is at least as wide as its
    // title.
    std::vector<Cells> cells = {{"measurement", "limit or goal", "median", "min .. max", "ratio", ""}};
    bool any_goal = false;
    for (const BenchRow& r : rows_) {
        Cells c{r.name, "-", "-", "-", "-", r.beside};
        if (r.limit) c.limit = limit_text(r);
        // Only a row with both a limit and a goal bound turns on the legend printed under the
        // table.
        any_goal = any_goal || (r.limit && r.bound == Bound::goal);
        if (!r.samples.empty()) {
            const auto [low, high] = std::minmax_element(r.samples.begin(), r.samples.end());
            const double median = median_of(r.samples);
            c.median = number(median) + " " + r.unit;
            c.range = number(*low) + " .. " + number(*high) + " (" + std::to_string(r.samples.size()) + ")";
            // Rows without a limit, or with a limit of 0 or less, get no ratio, which also avoids
            // dividing by zero; a median of 48.2 s against 46.49 s prints 1.037.
            if (r.limit && *r.limit > 0) {
                char ratio[32];
                std::snprintf(ratio, sizeof ratio, "%.3f", median / *r.limit);
                c.ratio = ratio;
            }
        }
        cells.push_back(c);
    }
    // Only five columns are measured; beside text is not padded and simply trails the last column.
    std::size_t w[5] = {0, 0, 0, 0, 0};
    for (const Cells& c : cells) {
        w[0] = std::max(w[0], shown_width(c.name));
        w[1] = std::max(w[1], shown_width(c.limit));
        w[2] = std::max(w[2], shown_width(c.median));
        w[3] = std::max(w[3], shown_width(c.range));
        w[4] = std::max(w[4], shown_width(c.ratio));
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cells& c = cells[i];
        out << padded(c.name, w[0], false) << "  " << padded(c.limit, w[1], true) << "  "
            << padded(c.median, w[2], true) << "  " << padded(c.range, w[3], true) << "  " << padded(c.ratio, w[4], true);
        if (!c.beside.empty()) out << "  " << c.beside;
        out << "\n";
        // The rule under the header spans the five widths plus the four two-space gaps between
        // them, 8 characters.
        if (i == 0) out << std::string(w[0] + w[1] + w[2] + w[3] + w[4] + 8, '-') << "\n";
    }
    if (!notes_.empty() || any_goal) out << "\n";
    if (any_goal)
        out << "- limit or goal: a plain number is a limit that the line or the protocol sets, which a run "
               "cannot beat (a ratio of 1 at best); \"goal\" marks a number this program aims at, which nothing outside "
               "sets, and a ratio above 1 misses it\n";
    for (const std::string& n : notes_) out << "- " << n << "\n";
}
