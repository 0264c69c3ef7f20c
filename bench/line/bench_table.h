// bench_table.h - the rows of the line-rate benchmarks: each row collects one sample per run and
// is printed with its limit, its median, minimum and maximum, and the ratio of the median to the
// limit. Notes name the waits and constants behind the limits. One thread.
#pragma once
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct BenchRow {
    std::string name;
    std::string unit;               // of the limit and the samples: "s", "ms", "us/B", "%", "MB"
    std::optional<double> limit;    // none: a row shown for its value alone
    std::vector<double> samples;
};

double median_of(std::vector<double> values);   // of an empty list: 0

class BenchTable {
public:
    // The row of that name, made at the end when new; a later call keeps its unit and limit.
    BenchRow& row(const std::string& name, const std::string& unit, std::optional<double> limit);
    void add(const std::string& name, const std::string& unit, std::optional<double> limit, double sample);
    // A note printed under the table, once (a second identical note is dropped).
    void note(const std::string& text);

    const std::vector<BenchRow>& rows() const { return rows_; }
    void print(std::ostream& out) const;

private:
    std::vector<BenchRow> rows_;
    std::vector<std::string> notes_;
};
