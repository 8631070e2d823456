/*
 * Tallies the reasons for skipped cases in one list for the whole process, then prints them and
 * changes the exit code if nothing failed.
 */
#include "absentmaterial.h"

#include <QList>
#include <QPair>

#include <cstdio>

namespace {

// Each reason with the number of cases it skipped, in the order first met.
QList<QPair<QByteArray, int>> &reasons()
{
    static QList<QPair<QByteArray, int>> list;
    return list;
}

} // namespace

void noteAbsentMaterial(const char *reason)
{
    for (auto &[text, cases] : reasons()) {
        // Compares the text, not the pointer, so equal reasons from different places share one
        // entry.
        if (text == reason) {
            ++cases;
            return;
        }
    }
    reasons().append({ QByteArray(reason), 1 });
}

int exitCodeAfterTests(int failures)
{
    // A failure count is passed on unchanged, so skips cannot hide it.
    if (failures != 0 || reasons().isEmpty())
        return failures;
    for (const auto &[text, cases] : reasons())
        std::printf(
            "Skipped here: %s (%d %s)\n", text.constData(), cases, cases == 1 ? "case" : "cases");
    std::fflush(stdout);
    return ORVALIS_TEST_SKIPPED;
}
