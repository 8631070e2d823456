#include "feast/nawruz.h"

#include <libnova/earth.h>
#include <libnova/julian_day.h>
#include <libnova/nutation.h>
#include <libnova/rise_set.h>
#include <libnova/solar.h>
#include <libnova/transform.h>
#include <libnova/utility.h>

#include <cmath>

namespace {

constexpr double J2000 = 2451545.0;
constexpr double SecondsPerDay = 86400.0;
// The Unix epoch as a Julian day.
constexpr double UnixEpochJulianDay = 2440587.5;

// Terrestrial minus universal time, in seconds. Measured values stayed
// between 67.6 s and 69.4 s from 2015 to 2025; after 2026 it follows the
// slope of the long-term parabola of Morrison and Stephenson (32 s per
// century squared). Only a minute or more of error would change a Naw-Rúz
// of 2015 to 2064.
double deltaT(double julianDay)
{
    const double year = 2000.0 + (julianDay - J2000) / 365.25;
    constexpr double Measured = 69.2;
    if (year <= 2026.0)
        return Measured;
    const auto parabola = [](double y) {
        const double u = (y - 1820.0) / 100.0;
        return 32.0 * u * u;
    };
    return Measured + parabola(year) - parabola(2026.0);
}

// The sun's apparent geocentric ecliptic place at a moment of terrestrial
// time. libnova's VSOP87 longitude is referred to the fixed equinox of
// J2000, so the general precession in longitude since then (Lieske 1977,
// as in Meeus, Astronomical Algorithms, chapter 21) brings it to the mean
// equinox of date; nutation and aberration make it apparent.
ln_lnlat_posn apparentSun(double julianEphemerisDay)
{
    ln_helio_posn geometric;
    ln_get_solar_geom_coords(julianEphemerisDay, &geometric);
    const double t = (julianEphemerisDay - J2000) / 36525.0;
    const double precession = (5029.0966 * t + 1.11113 * t * t - 0.000006 * t * t * t) / 3600.0;
    ln_nutation nutation;
    ln_get_nutation(julianEphemerisDay, &nutation);
    const double aberration = 20.4898 / 3600.0 / geometric.R;
    ln_lnlat_posn place;
    place.lng = ln_range_degrees(geometric.L + precession + nutation.longitude - aberration);
    place.lat = geometric.B;
    return place;
}

// The same place in right ascension and declination of date, for libnova's
// rise and set search, which calls it at moments of universal time.
void apparentSunEquatorial(double julianDay, ln_equ_posn *position)
{
    const double jde = julianDay + deltaT(julianDay) / SecondsPerDay;
    ln_lnlat_posn ecliptic = apparentSun(jde);
    ln_get_equ_from_ecl(&ecliptic, jde, position);
}

// The apparent longitude as an angle from -180° to 180°: negative before the
// equinox, positive after it.
double signedLongitude(double julianEphemerisDay)
{
    const double longitude = apparentSun(julianEphemerisDay).lng;
    return longitude > 180.0 ? longitude - 360.0 : longitude;
}

double julianDayOf(const QDate &day)
{
    ln_date date {};
    date.years = day.year();
    date.months = day.month();
    date.days = day.day();
    return ln_get_julian_day(&date);
}

QDateTime fromJulianDay(double julianDay)
{
    const double milliseconds
        = std::round((julianDay - UnixEpochJulianDay) * SecondsPerDay * 1000.0);
    return QDateTime::fromMSecsSinceEpoch(qint64(milliseconds), Qt::UTC);
}

} // namespace

QDateTime vernalEquinox(int year)
{
    // The sun passes 0° between March 18 and March 23 in every year this
    // program meets; halving the interval 40 times leaves well under a
    // second.
    double before = julianDayOf(QDate(year, 3, 18));
    double after = before + 5.0;
    for (int step = 0; step < 40; ++step) {
        const double middle = (before + after) / 2.0;
        (signedLongitude(middle) < 0.0 ? before : after) = middle;
    }
    const double jde = (before + after) / 2.0;
    return fromJulianDay(jde - deltaT(jde) / SecondsPerDay);
}

QDateTime tehranSunset(const QDate &day)
{
    ln_lnlat_posn tehran;
    tehran.lng = 51.4215; // east
    tehran.lat = 35.6944;
    ln_rst_time times;
    // The search covers the day from 0 h UT; Tehran's sunset falls near
    // 14:45 UT, well inside it.
    ln_get_body_rst_horizon(
        julianDayOf(day), &tehran, apparentSunEquatorial, LN_SOLAR_STANDART_HORIZON, &times);
    return fromJulianDay(times.set);
}

QDate nawRuz(int year)
{
    if (year < FirstObservedNawRuzYear)
        return QDate(year, 3, 21);
    const QDateTime equinox = vernalEquinox(year);
    // Tehran's evening of a date lies in the same day in UTC, so the
    // equinox's day in UTC is the day whose sunset decides.
    const QDate day = equinox.date();
    return equinox < tehranSunset(day) ? day : day.addDays(1);
}
