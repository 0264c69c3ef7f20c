// bench_table.h - the rows of the line-rate benchmarks: each row collects one sample per run and
// is printed with its limit or goal, its median, minimum and maximum, the ratio of the median to
// the limit or goal, and what the limit leaves out. Notes name the waits and constants behind the
// limits. One thread.
#pragma once
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// A limit is set by the line or the protocol: a run cannot beat it. A goal is a number this
// program aims at; nothing outside makes it a bound.
enum class Bound { limit, goal };

struct BenchRow {
    std::string name;
    std::string unit;               // of the limit and the samples: "s", "ms", "us/B", "%", "MB"
    std::optional<double> limit;    // the limit or the goal; none: a row shown for its value alone
    Bound bound = Bound::limit;
    std::string beside;             // printed beside the row: a wait that its limit does not hold
    std::vector<double> samples;
};

double median_of(std::vector<double> values);   // of an empty list: 0

class BenchTable {
public:
    // The row of that name, made at the end when new; a later call keeps its unit and limit.
    BenchRow& row(const std::string& name, const std::string& unit, std::optional<double> limit);
    void add(const std::string& name, const std::string& unit, std::optional<double> limit, double sample);
    // A sample of a row whose number is a goal, shown as "goal" in the table.
    void add_against_goal(const std::string& name, const std::string& unit, double goal, double sample);
    // A note printed under the table, once (a second identical note is dropped).
    void note(const std::string& text);

    const std::vector<BenchRow>& rows() const { return rows_; }
    void print(std::ostream& out) const;

private:
    std::vector<BenchRow> rows_;
    std::vector<std::string> notes_;
};
