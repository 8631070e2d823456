#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Decoders for the raw values of an Access (Jet/ACE) row. Every value is
// read from its stored bytes (little-endian), never through libmdb's own
// text conversion, which loses dates before 1899, characters outside the
// Basic Multilingual Plane and the newer ACE types.
namespace JetValues {

// A Date/Time value: a double whose integer part counts days from
// 1899-12-30 and whose fraction, taken as its absolute value, is the time of
// day. Written as ISO 8601 in the proleptic Gregorian calendar, with
// milliseconds only when there are any:
//   0.0            -> "1899-12-30T00:00:00"
//   43831.75       -> "2020-01-01T18:00:00"
//   -231762.53125  -> "1265-06-14T12:45:00"
//   -1.5           -> "1899-12-29T12:00:00"
//   0.5000115741   -> "1899-12-30T12:00:01"   (rounded to the millisecond)
QString dateText(double value);

// A Date/Time Extended value (ACE 16 and later): 42 bytes of ASCII,
// "<days since 0001-01-01, 19 digits>:<time in 100 ns units, 19 digits>:7".
//   "0000000000000737592:0000000459000000000:7" -> "2020-06-17T12:45:00"
//   "0000000000000000000:0000000000000000001:7" -> "0001-01-01T00:00:00.0000001"
// A malformed value gives a null QString.
QString extendedDateText(const QByteArray &raw);

// A Currency value: a signed 64-bit count of ten-thousandths.
//   123456 -> "12.3456";  -5 -> "-0.0005";  0 -> "0.0000"
QString currencyText(std::int64_t tenThousandths);

// A Decimal (numeric) value: 17 bytes, a sign byte (non-zero: negative) and a
// 128-bit magnitude stored as four little-endian 32-bit words, the most
// significant word first. Written with exactly `scale` decimals:
//   magnitude 12345, scale 2 -> "123.45";  magnitude 5, scale 3, negative -> "-0.005"
// Fewer than 17 bytes gives a null QString.
QString decimalText(const unsigned char *raw, int size, int scale);

// A Replication ID (GUID), in Access's form: upper case, in braces, the first
// three groups stored little-endian.
//   bytes 78 56 34 12 34 12 78 56 12 34 56 78 9a bc de f0
//     -> "{12345678-1234-5678-1234-56789ABCDEF0}"
QString guidText(const unsigned char *raw);

// Text of a Jet 4 / ACE file: UTF-16LE, or, when it begins with FF FE,
// "compressed": runs of one-byte characters (U+0000..U+00FF) and of UTF-16LE
// code units, switched by each 0x00 byte, starting with one-byte characters.
//   FF FE 41 42           -> "AB"
//   FF FE 41 00 3D D8 01 DE -> "A😁" (a surrogate pair in a UTF-16 run)
//   41 00 42 00           -> "AB"
QString unicodeText(const unsigned char *raw, int size);

// Text of a Jet 3 file in its code page. Code page 1252 is decoded here, with
// its five unassigned bytes (81 8D 8F 90 9D) kept as the control characters
// of the same number, as Windows does; other code pages go through Qt.
//   "Ums\xe4tze" (1252) -> "Umsätze";  "\x80" (1252) -> "€"
QString codePageText(const unsigned char *raw, int size, int codePage);

} // namespace JetValues
