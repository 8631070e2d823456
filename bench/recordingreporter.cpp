/*
 * Filters the runs it is given into one wall time per benchmark name, in milliseconds, for lookup
 * by that name, while the display reporter still receives the unfiltered list.
 */
#include "recordingreporter.h"

RecordingReporter::RecordingReporter(benchmark::BenchmarkReporter *display)
    : m_display(display)
{
}

bool RecordingReporter::ReportContext(const Context &context)
{
    return m_display->ReportContext(context);
}

void RecordingReporter::ReportRuns(const std::vector<Run> &runs)
{
    for (const Run &run : runs) {
        if (run.error_occurred)
            continue;
        const bool isMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type == Run::RT_Aggregate && !isMedian)
            continue;
        // The run name carries no aggregate suffix, so the repetitions and their median share one
        // key.
        const std::string name = run.run_name.str();
        // Once a median is stored, a plain run can't replace it; without one, the latest plain run
        // wins.
        if (m_isMedian[name] && !isMedian)
            continue;
        m_isMedian[name] = isMedian;
        // GetAdjustedRealTime() is in the run's own unit; the multiplier is units per second.
        m_milliseconds[name]
            = run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    m_display->ReportRuns(runs);
}

void RecordingReporter::Finalize()
{
    m_display->Finalize();
}

std::optional<double> RecordingReporter::milliseconds(const std::string &name) const
{
    const auto found = m_milliseconds.find(name);
    if (found == m_milliseconds.end())
        return std::nullopt;
    return found->second;
}
