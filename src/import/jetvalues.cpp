/*
 * Turns the stored bytes of Access values into text. Both date decoders reduce their value to a
 * day count from 1970, a second of the day and a fraction, and share isoText to write them. The
 * number decoders work on integers, so no digit is lost to floating point, and the text decoders
 * build UTF-16 from the file's own encoding. Malformed dates and decimals give a null QString. The
 * functions keep no state between calls.
 */
#include "jetvalues.h"

#include <QList>
#include <QStringDecoder>

#include <cmath>
#include <cstring>

namespace {

struct CivilDate {
    qint64 year;
    int month;
    int day;
};

// Days since 1970-01-01 to a proleptic Gregorian date (H. Hinnant's
// algorithm), valid far beyond the range of Access's dates.
CivilDate civilFromDays(qint64 days)
{
    // Moves day 0 to 1 March of year 0, so that a leap day is the last day of its counted year.
    // Day 0 of 1970 becomes 719468: era 4, day of era 135080, year of era 369, day of year 306,
    // month index 10, which comes out as 1970-01-01.
    days += 719468;
    // C++ division rounds towards zero, so negative days are shifted first to round down: -1 gives
    // era -1 and day of era 146096, not era 0 with a negative day.
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 dayOfEra = days - era * 146097;
    const qint64 yearOfEra
        = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February are counted at the end of the year that began the March before, hence
    // the added 1.
    return { yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day };
}

constexpr qint64 DaysFrom1899To1970 = 25569;
constexpr qint64 DaysFromYearOneTo1970 = 719162;

QString yearText(qint64 year)
{
    // The sign is kept out of the padding: -5 becomes "-0005", not "00-5".
    QString text = QString::number(year < 0 ? -year : year).rightJustified(4, u'0');
    return year < 0 ? u'-' + text : text;
}

// "YYYY-MM-DDTHH:MM:SS" and, when fraction is not empty, "." and fraction.
QString isoText(qint64 daysSince1970, qint64 secondOfDay, const QString &fraction)
{
    const CivilDate date = civilFromDays(daysSince1970);
    QString text = yearText(date.year) + u'-' + QString::number(date.month).rightJustified(2, u'0')
        + u'-' + QString::number(date.day).rightJustified(2, u'0') + u'T'
        + QString::number(secondOfDay / 3600).rightJustified(2, u'0') + u':'
        + QString::number(secondOfDay / 60 % 60).rightJustified(2, u'0') + u':'
        + QString::number(secondOfDay % 60).rightJustified(2, u'0');
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    return text;
}

QString trimmedFraction(qint64 value, int digits)
{
    QString text = QString::number(value).rightJustified(digits, u'0');
    // Only trailing zeros go, leading ones hold the place value: 45 with 7 digits gives "0000045",
    // 4500000 gives "45".
    while (text.endsWith(u'0'))
        text.chop(1);
    return text;
}

// Windows-1252 bytes 80..9F; the unassigned ones map to the C1 control of
// the same number, as MultiByteToWideChar does.
constexpr char16_t Cp1252High[32]
    = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
          0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
          0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

QString cp1252Text(const unsigned char *raw, int size)
{
    QString text(size, Qt::Uninitialized);
    QChar *out = text.data();
    for (int i = 0; i < size; ++i) {
        const unsigned char byte = raw[i];
        // Outside 80..9F a Windows-1252 byte has the same number as its Unicode character, so only
        // that range needs the table.
        out[i] = (byte >= 0x80 && byte < 0xA0) ? QChar(Cp1252High[byte - 0x80]) : QChar(byte);
    }
    return text;
}

} // namespace

namespace JetValues {

QString dateText(double value)
{
    // Has to come before the conversion to qint64, which is undefined for NaN, infinities and
    // values out of its range.
    if (!std::isfinite(value) || std::fabs(value) > 1e9)
        return QString();
    // trunc and not floor, since the fraction counts forwards even on negative days: -231762.53125
    // is day -231762 plus 0.53125 of a day, 45900000 ms or 12:45. floor would pick the day before.
    double wholeDays = std::trunc(value);
    const double fraction = std::fabs(value - wholeDays);
    qint64 milliseconds = std::llround(fraction * 86400000.0);
    qint64 days = qint64(wholeDays);
    // Rounding can reach a full day: 0.9999999999 gives 86400000 ms, which would be written as
    // hour 24. It is carried over to 00:00:00 of the next day.
    if (milliseconds >= 86400000) {
        milliseconds -= 86400000;
        ++days;
    }
    const QString fractionText = milliseconds % 1000
        ? QString::number(milliseconds % 1000).rightJustified(3, u'0')
        : QString();
    return isoText(days - DaysFrom1899To1970, milliseconds / 1000, fractionText);
}

QString extendedDateText(const QByteArray &raw)
{
    // 19 digits, ':', 19 digits, ':', precision digit(s), optionally NUL-padded.
    const QByteArray text = raw.left(raw.indexOf('\0') < 0 ? raw.size() : raw.indexOf('\0'));
    const QList<QByteArray> parts = text.split(':');
    if (parts.size() != 3)
        return QString();
    bool daysOk = false, ticksOk = false;
    const qint64 days = parts[0].toLongLong(&daysOk);
    const qint64 ticks = parts[1].toLongLong(&ticksOk);
    constexpr qint64 TicksPerDay = 864000000000LL;
    // With ticks held below one day the hour stays within 0 to 23. For example 459000000000 ticks
    // are 45900 seconds, 12:45:00.
    if (!daysOk || !ticksOk || days < 0 || ticks < 0 || ticks >= TicksPerDay)
        return QString();
    return isoText(days - DaysFromYearOneTo1970, ticks / 10000000,
        ticks % 10000000 ? trimmedFraction(ticks % 10000000, 7) : QString());
}

QString currencyText(std::int64_t tenThousandths)
{
    const bool negative = tenThousandths < 0;
    // Negated as an unsigned number, because the smallest int64 has no positive counterpart: it is
    // written as "-922337203685477.5808" without overflow.
    const std::uint64_t magnitude = negative ? std::uint64_t(0) - std::uint64_t(tenThousandths)
                                             : std::uint64_t(tenThousandths);
    return (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude / 10000) + u'.'
        + QString::number(magnitude % 10000).rightJustified(4, u'0');
}

QString decimalText(const unsigned char *raw, int size, int scale)
{
    if (size < 17 || scale < 0 || scale > 38)
        return QString();
    unsigned __int128 magnitude = 0;
    for (int word = 0; word < 4; ++word) {
        std::uint32_t part;
        std::memcpy(&part, raw + 1 + 4 * word, 4);
        // Each word pushes the earlier ones up by 32 bits, so words 0, 0, 1, 0 make 4294967296.
        magnitude = (magnitude << 32) | part;
    }
    QString digits;
    // The digits are taken off one by one from the low end. The test stands at the end so that
    // zero still yields "0".
    do {
        digits.prepend(QChar(u'0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    // Worked out before the padding, after which a zero would read "0.00" and no longer match; it
    // keeps a zero from getting a minus sign.
    const bool isZero = digits == QStringLiteral("0");
    if (scale > 0) {
        // Leaves at least one digit before the point: 5 with scale 3 is padded to "0005" and
        // becomes "0.005".
        if (digits.size() <= scale)
            digits = digits.rightJustified(scale + 1, u'0');
        digits.insert(digits.size() - scale, u'.');
    }
    return (raw[0] != 0 && !isZero) ? u'-' + digits : digits;
}

QString guidText(const unsigned char *raw)
{
    // Source positions of the bytes in writing order; the first three groups are reversed. The
    // caller must supply 16 bytes, as no size is passed in.
    static const int order[16] = { 3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15 };
    QString text = QStringLiteral("{");
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += u'-';
        text += QStringLiteral("%1").arg(raw[order[i]], 2, 16, QChar(u'0')).toUpper();
    }
    return text + u'}';
}

QString unicodeText(const unsigned char *raw, int size)
{
    if (size >= 2 && raw[0] == 0xFF && raw[1] == 0xFE) {
        QString text;
        text.reserve(size);
        bool oneByte = true;
        int i = 2;
        while (i < size) {
            // Tested only where a character would start, so the high byte of a two-byte unit is no
            // switch: inside a UTF-16 run, 41 00 is read as "A". The switch byte itself yields no
            // character.
            if (raw[i] == 0) {
                oneByte = !oneByte;
                ++i;
            } else if (oneByte) {
                text += QChar(raw[i]);
                ++i;
            } else if (i + 1 < size) {
                text += QChar(char16_t(raw[i] | (raw[i + 1] << 8)));
                i += 2;
            } else {
                break; // an odd byte at the end of a UTF-16 run
            }
        }
        return text;
    }
    // An odd last byte is dropped: 5 bytes give 2 characters.
    QString text(size / 2, Qt::Uninitialized);
    QChar *out = text.data();
    for (int i = 0; i + 1 < size; i += 2)
        out[i / 2] = QChar(char16_t(raw[i] | (raw[i + 1] << 8)));
    return text;
}

QString codePageText(const unsigned char *raw, int size, int codePage)
{
    // Code page 0 is read as 1252, and so is one for which Qt has no decoder.
    if (codePage != 1252 && codePage != 0) {
        QStringDecoder decoder(QByteArray("windows-") + QByteArray::number(codePage));
        if (decoder.isValid())
            return decoder.decode(QByteArrayView(raw, size));
    }
    return cp1252Text(raw, size);
}

} // namespace JetValues
