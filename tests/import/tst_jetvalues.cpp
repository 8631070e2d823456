/*
 * Checks the functions that turn raw Jet column values into text: dates, currency, decimals, GUIDs
 * and strings. Most tests are a pair, in which a _data slot fills a table of inputs and expected
 * texts and the slot of the same name runs once for each row. The functions are called directly on
 * bytes written out here, so no database file is needed and the tests share no state. Input that
 * cannot be a value is expected to give an empty string.
 */
#include "jetvalues.h"

#include <QTest>

#include <cstring>

namespace {

// Adjacent literals are joined before the call, so the long values below can be split at their
// word borders without changing the bytes.
QByteArray hexBytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// The pointer leads into the array's own storage, so the array must outlive its use; the tests
// pass named variables or fetched rows, never a temporary.
const unsigned char *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

} // namespace

class TestJetValues : public QObject {
    Q_OBJECT

private slots:
    void datesAreWrittenFromTheirDayNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("day zero") << 0.0 << "1899-12-30T00:00:00";
        // The whole part counts days from 1899-12-30 and the fraction is the part of the day gone
        // by: .75 is 18:00.
        QTest::newRow("evening") << 43831.75 << "2020-01-01T18:00:00";
        // Before day zero the fraction still counts forward from midnight.
        QTest::newRow("half a day before") << -1.5 << "1899-12-29T12:00:00";
        // The day is -231762 and the fraction .53125 is 12.75 hours, hence 12:45 on that day and
        // not 12:45 before its midnight.
        QTest::newRow("1265 with time") << -231762.53125 << "1265-06-14T12:45:00";
        QTest::newRow("1582-10-14") << -115859.0 << "1582-10-14T00:00:00";
        QTest::newRow("0632") << -463126.0 << "0632-01-01T00:00:00";
        QTest::newRow("year 100") << -657434.0 << "0100-01-01T00:00:00";
        QTest::newRow("9999-12-31 last second") << 2958465.99998843 << "9999-12-31T23:59:59";
        QTest::newRow("milliseconds kept") << 0.5000057870 << "1899-12-30T12:00:00.500";
        // This is less than a thousandth of a millisecond short of midnight. Rounding must carry
        // into the date, or the time would come out as 24:00:00 on the old day.
        QTest::newRow("rounds into the next day") << 0.99999999999 << "1899-12-31T00:00:00";
    }
    void datesAreWrittenFromTheirDayNumber()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(JetValues::dateText(value), expected);
    }

    // The raw text is a day number counted from 0001-01-01, a colon, the time in units of 100
    // nanoseconds, a colon and a 7.
    void extendedDatesAreWrittenToTheTenthOfAMicrosecond_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("expected");
        // The length of 42 takes in the literal's closing zero after 41 characters, so a trailing
        // zero byte must be accepted; the next row has none.
        QTest::newRow("date") << QByteArray("0000000000000737592:0000000000000000000:7", 42)
                              << "2020-06-17T00:00:00";
        // 819123456789 units are 81912.3456789 seconds: 22 hours, 45 minutes and 12.3456789
        // seconds. A double count of days could not keep the last digits.
        QTest::newRow("time") << QByteArray("0000000000000737954:0000000819123456789:7")
                              << "2021-06-14T22:45:12.3456789";
        QTest::newRow("year one") << QByteArray("0000000000000000000:0000000000000000010:7")
                                  << "0001-01-01T00:00:00.000001";
        QTest::newRow("not a date") << QByteArray("garbage") << QString();
        // 864000000000 units are exactly 24 hours, the first value that no longer fits in a day.
        QTest::newRow("time past midnight")
            << QByteArray("0000000000000000000:0000000864000000000:7") << QString();
    }
    void extendedDatesAreWrittenToTheTenthOfAMicrosecond()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QString, expected);
        QCOMPARE(JetValues::extendedDateText(raw), expected);
    }

    // The integer counts ten-thousandths, so four decimals are always written: 123456 gives
    // 12.3456.
    void currencyIsExactDecimalText_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << "0.0000";
        QTest::newRow("cents") << qint64(123456) << "12.3456";
        // -5 divided by 10000 is 0 and loses its sign, so the minus has to be taken from the value
        // itself.
        QTest::newRow("negative below one") << qint64(-5) << "-0.0005";
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "922337203685477.5807";
        // The smallest value has no positive counterpart in 64 bits, so simply negating it would
        // overflow.
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "-922337203685477.5808";
    }
    void currencyIsExactDecimalText()
    {
        QFETCH(qint64, value);
        QFETCH(QString, expected);
        QCOMPARE(JetValues::currencyText(value), expected);
    }

    void decimalsAreExactDecimalText_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("expected");
        // Sign byte, then four little-endian words, the most significant first.
        QTest::newRow("123.45") << hexBytes("00000000000000000000000000"
                                            "39300000")
                                << 2 << "123.45";
        QTest::newRow("-0.005") << hexBytes("80000000000000000000000000"
                                            "05000000")
                                << 3 << "-0.005";
        // The sign byte is set but the number is zero, and no minus may be written.
        QTest::newRow("negative zero") << hexBytes("80000000000000000000000000"
                                                   "00000000")
                                       << 2 << "0.00";
        // The 1 stands in the word above the last, so it counts for 2 to the power of 32.
        QTest::newRow("word order") << hexBytes("00"
                                                "00000000"
                                                "00000000"
                                                "01000000"
                                                "00000000")
                                    << 0 << "4294967296";
        // Three full words make 2 to the power of 96 less 1, too large for 64-bit arithmetic.
        QTest::newRow("28 digits") << hexBytes("00"
                                               "00000000"
                                               "ffffffff"
                                               "ffffffff"
                                               "ffffffff")
                                   << 0 << "79228162514264337593543950335";
        QTest::newRow("too short") << hexBytes("0000") << 0 << QString();
    }
    void decimalsAreExactDecimalText()
    {
        QFETCH(QByteArray, raw);
        QFETCH(int, scale);
        QFETCH(QString, expected);
        QCOMPARE(JetValues::decimalText(bytes(raw), int(raw.size()), scale), expected);
    }

    void guidsHaveAccessForm()
    {
        // The first three groups are stored with their low byte first, so 78563412 reads 12345678;
        // the last eight bytes are written in the order they stand.
        const QByteArray raw = hexBytes("78563412341278561234"
                                        "56789abcdef0");
        QCOMPARE(JetValues::guidText(bytes(raw)), "{12345678-1234-5678-1234-56789ABCDEF0}");
    }

    void unicodeTextIsDecodedFromItsBytes_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("expected");
        QTest::newRow("utf-16") << hexBytes("41004200") << "AB";
        QTest::newRow("empty") << QByteArray() << "";
        // FF FE at the start marks compressed text, in which one byte is one character: 41 and E4
        // give A and ä.
        QTest::newRow("compressed") << hexBytes("fffe41e4") << "A\u00e4";
        // A zero byte ends the compressed run after A. The four bytes after it are the UTF-16
        // units D83D and DE01, together one character.
        QTest::newRow("compressed, then utf-16 with a surrogate pair")
            << hexBytes("fffe41003dd801de") << QString::fromUtf8("A\xF0\x9F\x98\x81");
        // The zero byte works both ways: the first turns to UTF-16 for 10 04, the second turns
        // back so that 42 is B.
        QTest::newRow("back to compressed") << hexBytes("fffe4100"
                                                        "1004"
                                                        "0042")
                                            << "A\u0410B";
        QTest::newRow("odd byte at the end of utf-16") << hexBytes("410042") << "A";
    }
    void unicodeTextIsDecodedFromItsBytes()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QString, expected);
        QCOMPARE(JetValues::unicodeText(bytes(raw), int(raw.size())), expected);
    }

    // One character must come out for each byte, even for those the code page leaves unassigned.
    void codePageTextKeepsEveryByte()
    {
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        const QString text = JetValues::codePageText(bytes(all), 256, 1252);
        QCOMPARE(text.size(), 256);
        QCOMPARE(text[0x80], QChar(0x20AC));
        QCOMPARE(text[0x9F], QChar(0x0178));
        // Windows-1252 gives these five bytes no character; each must become the code point of its
        // own number rather than a replacement mark.
        for (int unassigned : { 0x81, 0x8D, 0x8F, 0x90, 0x9D })
            QCOMPARE(text[unassigned].unicode(), char16_t(unassigned));
        QCOMPARE(text[0xE4], QChar(0xE4));
        const QByteArray cyrillic = hexBytes("c0e1");
        QCOMPARE(JetValues::codePageText(bytes(cyrillic), 2, 1251), "\u0410\u0431");
    }
};

QTEST_GUILESS_MAIN(TestJetValues)
#include "tst_jetvalues.moc"
