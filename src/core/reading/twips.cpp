#include "reading/twips.h"

#include <cmath>
#include <limits>

namespace {
constexpr double TwipsPerInch = 1440.0;
}

int twipsToPixels(double twips, double logicalDpi)
{
    Q_ASSERT(logicalDpi > 0);
    const double pixels = std::round(twips * logicalDpi / TwipsPerInch);
    // A window is never millions of pixels wide; clamping only keeps a
    // runaway value from being undefined behaviour on the conversion.
    constexpr double Lowest = std::numeric_limits<int>::min();
    constexpr double Highest = std::numeric_limits<int>::max();
    return static_cast<int>(qBound(Lowest, pixels, Highest));
}

double pixelsToTwips(int pixels, double logicalDpi)
{
    Q_ASSERT(logicalDpi > 0);
    return pixels * TwipsPerInch / logicalDpi;
}

qint64 roundHalfEven(double value)
{
    Q_ASSERT(std::isfinite(value));
    // std::round takes halves away from zero; a half is sent instead to the
    // even neighbour, which is twice the rounded half of the value.
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return static_cast<qint64>(2.0 * std::round(value / 2.0));
    return static_cast<qint64>(std::round(value));
}
