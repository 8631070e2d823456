/*
 * Checks the text made from a page for export, for printing and from a text box, and the bytes an
 * exported file gets. For export, the caption, page and note are first joined into one text, which
 * is then encoded as a whole: Windows-1252 if it can hold every character, otherwise UTF-8 with a
 * byte-order mark. Each test takes its rows from the _data slot before it and compares the whole
 * result, so a single line break too many fails it.
 */
#include "output/pageoutputtext.h"
#include "output/textfileencoding.h"

#include <QTest>

class TestPageOutputText : public QObject {
    Q_OBJECT

private slots:
    void exportedFileBytes_data();
    void exportedFileBytes();
    void encodingKeepsEveryCharacter_data();
    void encodingKeepsEveryCharacter();
    void printedPageEndsWithTheSourceLine_data();
    void printedPageEndsWithTheSourceLine();
    void boxTextGetsCrLf_data();
    void boxTextGetsCrLf();
};

void TestPageOutputText::exportedFileBytes_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QByteArray>("bytes");

    // The page ends with its own CR LF and the export adds another, which leaves a blank line
    // before the closing quote.
    QTest::newRow("no note") << "Book - I - p. 3"
                             << "One.\r\n\r\nTwo.\r\n"
                             << QString()
                             << QByteArray(
                                    "\"Book - I - p. 3\r\n\r\nOne.\r\n\r\nTwo.\r\n\r\n\"\r\n");
    // A note of one character counts as none, whether a blank or a letter, so the "Your Note:"
    // heading is left out with it. Two letters are enough to bring it in.
    QTest::newRow("note of one blank") << "Book"
                                       << "Text."
                                       << " " << QByteArray("\"Book\r\n\r\nText.\r\n\"\r\n");
    QTest::newRow("note of one letter") << "Book"
                                        << "Text."
                                        << "x" << QByteArray("\"Book\r\n\r\nText.\r\n\"\r\n");
    QTest::newRow("note of two letters")
        << "Book"
        << "Text."
        << "ok" << QByteArray("\"Book\r\n\r\nText.\r\nYour Note:\r\nok\"\r\n");
    // The text stands between two quotes, but quotes inside it are written as they are, so a note
    // ending in one gives two in a row.
    QTest::newRow("quotes are not doubled")
        << "The \"Hidden\" Words"
        << "He said \"Be.\""
        << "a \"note\""
        << QByteArray("\"The \"Hidden\" Words\r\n\r\nHe said \"Be.\"\r\nYour Note:\r\n"
                      "a \"note\"\"\r\n");
    QTest::newRow("a line break in the note")
        << "Book"
        << "Text."
        << "one\r\ntwo" << QByteArray("\"Book\r\n\r\nText.\r\nYour Note:\r\none\r\ntwo\"\r\n");
    // Each of these letters has a single byte in the code page: á is E1, the curly apostrophe 92,
    // í ED and the long dash 97.
    QTest::newRow("Windows-1252 letters")
        << QString::fromUtf8("Bahá’í") << QString::fromUtf8("A — B") << QString()
        << QByteArray("\"Bah\xE1\x92\xED\r\n\r\nA \x97 B\r\n\"\r\n");
    // One letter outside the code page turns the whole file to UTF-8, so the á, which alone would
    // be one byte, takes two here.
    QTest::newRow("Greek as UTF-8 with a byte-order mark")
        << "Book" << QString::fromUtf8("λόγος — á") << QString()
        << QByteArray("\xEF\xBB\xBF\"Book\r\n\r\n") + QString::fromUtf8("λόγος — á").toUtf8()
            + QByteArray("\r\n\"\r\n");
    // The encoding is chosen after the parts are joined, so a letter in the note also decides how
    // the caption and page are written.
    QTest::newRow("Greek only in the note")
        << "Book"
        << "Text." << QString::fromUtf8("Ω!")
        << QByteArray("\xEF\xBB\xBF\"Book\r\n\r\nText.\r\nYour Note:\r\n\xCE\xA9!\"\r\n");
}

void TestPageOutputText::exportedFileBytes()
{
    QFETCH(QString, caption);
    QFETCH(QString, page);
    QFETCH(QString, note);
    QFETCH(QByteArray, bytes);
    QCOMPARE(encodeTextFile(exportedPageText(caption, page, note)), bytes);
}

void TestPageOutputText::encodingKeepsEveryCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // Empty text gives an empty file, without a byte-order mark.
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("plain") << "abc\r\n" << QByteArray("abc\r\n");
    QTest::newRow("Latin-1 range") << QString::fromUtf8("\u00A0ÿé") << QByteArray("\xA0\xFF\xE9");
    // These 27 characters fill the range 80 to 9F except for 81, 8D, 8F, 90 and 9D, to which the
    // code page gives no character. Treating the text as Latin-1 would lose them all.
    QTest::newRow("the code page's own letters")
        << QString::fromUtf8("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ")
        << QByteArray("\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94"
                      "\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F");
    QTest::newRow("Hebrew") << QString::fromUtf8("שלום")
                            << "\xEF\xBB\xBF" + QString::fromUtf8("שלום").toUtf8();
    QTest::newRow("Persian") << QString::fromUtf8("بهاء")
                             << "\xEF\xBB\xBF" + QString::fromUtf8("بهاء").toUtf8();
    // Byte 80 is the euro sign in Windows-1252, so U+0080 written as that byte would read back as
    // another character. It goes out as UTF-8 instead.
    QTest::newRow("a control the code page lacks")
        << QString(QChar(0x0080)) << QByteArray("\xEF\xBB\xBF\xC2\x80");
}

void TestPageOutputText::encodingKeepsEveryCharacter()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(encodeTextFile(text), bytes);
}

void TestPageOutputText::printedPageEndsWithTheSourceLine_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<std::optional<qint32>>("number");
    QTest::addColumn<QString>("printed");
    // Two line breaks are added whatever the page ends with, so a page with a CR LF of its own
    // shows three before the source line.
    QTest::newRow("with a page") << "Text.\r\n"
                                 << std::optional<qint32>(12)
                                 << "Text.\r\n\r\n\r\nThe Orvalis p.12";
    QTest::newRow("without a page")
        << "Text." << std::optional<qint32>() << "Text.\r\n\r\nThe Orvalis p.";
    // Page 0 is a number like any other and is printed; only a missing number leaves "p." bare.
    QTest::newRow("empty page text")
        << QString() << std::optional<qint32>(0) << "\r\n\r\nThe Orvalis p.0";
}

void TestPageOutputText::printedPageEndsWithTheSourceLine()
{
    QFETCH(QString, page);
    QFETCH(std::optional<qint32>, number);
    QFETCH(QString, printed);
    QCOMPARE(printedPageText(page, number), printed);
}

void TestPageOutputText::boxTextGetsCrLf_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("file");
    QTest::newRow("LF") << "a\nb\n"
                        << "a\r\nb\r\n";
    // A line feed that already follows a carriage return is left alone, so text that has been
    // converted once does not gain a second one.
    QTest::newRow("already CR LF") << "a\r\nb"
                                   << "a\r\nb";
    QTest::newRow("blank lines") << "\n\n"
                                 << "\r\n\r\n";
}

void TestPageOutputText::boxTextGetsCrLf()
{
    QFETCH(QString, box);
    QFETCH(QString, file);
    QCOMPARE(withCrLf(box), file);
}

QTEST_GUILESS_MAIN(TestPageOutputText)
#include "tst_pageoutputtext.moc"
