#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>

// Passes every report on to the display reporter (console, JSON or CSV, as
// --benchmark_format says) and keeps each benchmark's wall time per
// iteration, so that the program can print ratios after the run. With
// --benchmark_repetitions the median is kept.
class RecordingReporter : public benchmark::BenchmarkReporter {
public:
    explicit RecordingReporter(benchmark::BenchmarkReporter *display);

    bool ReportContext(const Context &context) override;
    void ReportRuns(const std::vector<Run> &runs) override;
    void Finalize() override;

    // Absent when the benchmark was filtered out or failed.
    std::optional<double> milliseconds(const std::string &name) const;

private:
    benchmark::BenchmarkReporter *m_display;
    std::map<std::string, double> m_milliseconds;
    std::map<std::string, bool> m_isMedian;
};
