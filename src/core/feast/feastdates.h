#pragma once

// Which Feast dates the wizard offers: those of the calendar fixed to the sun
// since the year 172 (2015), or the fixed Gregorian table of the older usage.
enum class FeastDates { Observed, FixedTable };
