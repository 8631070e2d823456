#pragma once

#include <QDate>
#include <QDateTime>

// The day the Badí' year begins, fixed to the sun since the year 172 (2015):
// Naw-Rúz is the day on which the vernal equinox falls before sunset in
// Tehran, or the day after when it falls at or after sunset.
//
// Tehran is taken at 35.6944° N, 51.4215° E; its sunset is the moment the
// sun's upper limb touches the horizon under standard refraction (the
// centre 0.8333° below it). The sun's place comes from libnova's VSOP87
// series, referred to the true equinox of date.

// The first year whose Naw-Rúz is computed; before it the year began on
// March 21.
inline constexpr int FirstObservedNawRuzYear = 2015;

// Naw-Rúz of a Gregorian year: nawRuz(2026) == 2026-03-21,
// nawRuz(2028) == 2028-03-20; before 2015 always March 21.
QDate nawRuz(int year);

// The moment (UTC) the sun's apparent longitude passes 0° in March of a year:
// 2024 -> 2024-03-20 03:06 UTC.
QDateTime vernalEquinox(int year);

// Sunset in Tehran on a day, in UTC (Tehran's evening of that date): about
// 14:45 UTC in late March.
QDateTime tehranSunset(const QDate &day);
