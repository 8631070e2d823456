/*
 * Checks the text made from a paragraph at three levels: its line in the selection list, its block
 * under a feast heading, and the document that joins the blocks. The last test carries a document
 * on to bytes and checks which encoding is picked. Expected texts are written out in full, so
 * blanks, quotes and CRLF line ends are part of what is fixed.
 */
#include "feast/feastdocument.h"
#include "output/textfileencoding.h"

#include <QTest>

// Registers the two structs with Qt's meta-type system so they can be stored as test columns and
// fetched back by type.
Q_DECLARE_METATYPE(Paragraph)
Q_DECLARE_METATYPE(FeastHeading)

namespace {

// The id is the same for each paragraph made here, as none of the expected texts contains it. An
// unset page stands for an empty page field.
Paragraph paragraph(std::optional<qint32> page, const QString &roman, const QString &body)
{
    Paragraph p;
    p.id = 1;
    p.page = page;
    p.roman = roman;
    p.body = body;
    return p;
}

// Shared by several tests, whose expected blocks repeat its text literally; a change here has to
// be made there too.
const FeastHeading heading { QStringLiteral("The LSA of Leeds"),
    QStringLiteral("Glory (April 9)") };

}

class TestFeastDocument : public QObject {
    Q_OBJECT

private slots:
    void listLineShowsPageAndBodyBeginning_data();
    void listLineShowsPageAndBodyBeginning();
    void blockLaysOutHeadingTextAndSource_data();
    void blockLaysOutHeadingTextAndSource();
    void documentQuotesEachBlockAndFollowsItWithTheMarker();
    void documentOfNoWritingsIsEmpty();
    void fileBytesAreWindows1252UnlessATextNeedsMore();
};

// A line is the label, the page, four blanks, the trimmed body cut at the limit, and three dots.
// The dots are added even when nothing was cut, and an empty page leaves the blanks on both sides
// of it standing.
void TestFeastDocument::listLineShowsPageAndBodyBeginning_data()
{
    QTest::addColumn<Paragraph>("row");
    QTest::addColumn<QString>("line");

    // The limit counts UTF-16 units. The musical sign used in the last row takes two of them, so
    // 69 letters and the sign make 71 units and the cut falls back to 69.
    const QString seventy = QString(70, u'x');
    QTest::newRow("short body in full") << paragraph(12, {}, QStringLiteral("  Love one another  "))
                                        << "Page: 12    Love one another...";
    QTest::newRow("ten characters")
        << paragraph(3, {}, QStringLiteral("0123456789")) << "Page: 3    0123456789...";
    QTest::newRow("exactly seventy")
        << paragraph(3, {}, seventy) << "Page: 3    " + seventy + "...";
    // Shows that trimming comes before cutting: were the leading blank counted, only 69 of the
    // letters would fit.
    QTest::newRow("cut at seventy") << paragraph(3, {}, u' ' + seventy + QStringLiteral("yz"))
                                    << "Page: 3    " + seventy + "...";
    QTest::newRow("empty page") << paragraph(std::nullopt, {}, QStringLiteral("Love"))
                                << "Page:     Love...";
    QTest::newRow("empty body") << paragraph(5, {}, QString()) << "Page: 5    ...";
    // A character outside the first plane is not cut in half at the limit.
    QTest::newRow("no half character")
        << paragraph(1, {}, QString(69, u'a') + QStringLiteral("\U0001D11E"))
        << "Page: 1    " + QString(69, u'a') + "...";
}

void TestFeastDocument::listLineShowsPageAndBodyBeginning()
{
    QFETCH(Paragraph, row);
    QFETCH(QString, line);
    QCOMPARE(feastListLine(row), line);
}

// A block is the heading line, a blank line, the roman numeral with two blanks and the body,
// another blank line, and the source with the page. It has no line end after the page; that is
// added when the document is put together.
void TestFeastDocument::blockLaysOutHeadingTextAndSource_data()
{
    QTest::addColumn<FeastHeading>("head");
    QTest::addColumn<Paragraph>("row");
    QTest::addColumn<QString>("block");

    QTest::newRow("every piece") << heading
                                 << paragraph(7, QStringLiteral(" II "), QStringLiteral("Text"))
                                 << "The LSA of Leeds  -  The Feast of Glory (April 9)\r\n\r\n"
                                    "II  Text\r\n\r\nThe Orvalis p.7";
    // The two blanks after the numeral stay when there is no numeral, so the body starts indented.
    QTest::newRow("empty roman") << heading << paragraph(7, QString(), QStringLiteral("Text"))
                                 << "The LSA of Leeds  -  The Feast of Glory (April 9)\r\n\r\n"
                                    "  Text\r\n\r\nThe Orvalis p.7";
    QTest::newRow("empty page") << heading << paragraph(std::nullopt, "I", QStringLiteral("Text"))
                                << "The LSA of Leeds  -  The Feast of Glory (April 9)\r\n\r\n"
                                   "I  Text\r\n\r\nThe Orvalis p.";
    // The numeral is trimmed but the body is not: its own leading blank follows the two separating
    // ones, which makes three after the I. The trailing blank stays as well.
    QTest::newRow("body unchanged, quotes and line breaks kept")
        << heading << paragraph(9, "I", QStringLiteral(" He said \"Love\"\r\nand went. "))
        << "The LSA of Leeds  -  The Feast of Glory (April 9)\r\n\r\n"
           "I   He said \"Love\"\r\nand went. \r\n\r\nThe Orvalis p.9";
    QTest::newRow("community over two lines")
        << FeastHeading { QStringLiteral("The LSA\r\nof Leeds"),
               QStringLiteral("Splendor (March 21)") }
        << paragraph(1, "I", QStringLiteral("Text"))
        << "The LSA\r\nof Leeds  -  The Feast of Splendor (March 21)\r\n\r\n"
           "I  Text\r\n\r\nThe Orvalis p.1";
    QTest::newRow("empty community")
        << FeastHeading { QString(), QStringLiteral("Splendor (March 21)") }
        << paragraph(1, "I", QStringLiteral("Text"))
        << "  -  The Feast of Splendor (March 21)\r\n\r\nI  Text\r\n\r\nThe Orvalis p.1";
}

void TestFeastDocument::blockLaysOutHeadingTextAndSource()
{
    QFETCH(FeastHeading, head);
    QFETCH(Paragraph, row);
    QFETCH(QString, block);
    QCOMPARE(feastBlock(head, row), block);
}

void TestFeastDocument::documentQuotesEachBlockAndFollowsItWithTheMarker()
{
    const QString marker = feastPageBreakMarker();
    // Nine dashes on each side and 65 characters of text between them.
    QCOMPARE(marker.size(), 83);
    QVERIFY(marker.startsWith(QString(9, u'-') + QStringLiteral("INSERT PAGE BREAK HERE")));
    QVERIFY(marker.endsWith(QStringLiteral("CTRL+ENTER)") + QString(9, u'-')));

    // The quotes around yes must come out as they are. The document puts a quote before and after
    // each block but does not double those inside it.
    const QString first = feastBlock(heading, paragraph(7, QStringLiteral("I"), "Say \"yes\""));
    const QString second = feastBlock(heading, paragraph(8, QString(), QStringLiteral("Two")));
    const QString expected = QStringLiteral(
        "\"The LSA of Leeds  -  The Feast of Glory (April 9)\r\n\r\n"
        "I  Say \"yes\"\r\n\r\nThe Orvalis p.7\"\r\n"
        "\"\r\n"
        "---------INSERT PAGE BREAK HERE (HIGHLIGHT THIS LINE AND PRESS CTRL+ENTER)---------\r\n"
        "\"\r\n"
        "\"The LSA of Leeds  -  The Feast of Glory (April 9)\r\n\r\n"
        "  Two\r\n\r\nThe Orvalis p.8\"\r\n"
        "\"\r\n"
        "---------INSERT PAGE BREAK HERE (HIGHLIGHT THIS LINE AND PRESS CTRL+ENTER)---------\r\n"
        "\"\r\n");
    // The empty string at index 0 produces neither quotes nor a marker. Each block is followed by
    // a marker, the last one included, and the marker stands between two lines that hold a single
    // quote.
    QCOMPARE(feastDocumentText({ QString(), first, second }), expected);
}

void TestFeastDocument::documentOfNoWritingsIsEmpty()
{
    // A list holding just the empty first entry and a list with no entries both give no text, so
    // no stray quotes or markers are written.
    QCOMPARE(feastDocumentText({ QString() }), QString());
    QCOMPARE(feastDocumentText({}), QString());
}

void TestFeastDocument::fileBytesAreWindows1252UnlessATextNeedsMore()
{
    // The community ends in a blank, which is kept and gives three blanks before the dash in the
    // expected bytes.
    const FeastHeading bahai { QStringLiteral("The Local Spiritual Assembly of the Bahá'ís of "),
        QStringLiteral("Light (June 5)") };
    // Pure ASCII, so the same bytes serve for both encodings below.
    const QByteArray marker
        = "\"\r\n---------INSERT PAGE BREAK HERE (HIGHLIGHT THIS LINE AND PRESS "
          "CTRL+ENTER)---------\r\n\"\r\n";

    // The accented letters and the long dash lie outside ASCII but each has a single byte in
    // Windows-1252: E1, ED and 97.
    const QString latin = feastBlock(bahai, paragraph(4, QStringLiteral("I"), "Love \u2014 unity"));
    QCOMPARE(encodeTextFile(feastDocumentText({ QString(), latin })),
        QByteArray("\"The Local Spiritual Assembly of the Bah\xE1'\xEDs of   -  The Feast of Light "
                   "(June 5)\r\n\r\nI  Love \x97 unity\r\n\r\nThe Orvalis p.4\"\r\n")
            + marker);

    // One Greek body turns the whole file into UTF-8, behind a byte-order mark.
    const QString greek = feastBlock(bahai, paragraph(5, QString(), QStringLiteral("ἀγάπη")));
    // The first block is the same text as before but its bytes change with the rest: á goes from
    // E1 to C3 A1, and the dash from 97 to E2 80 94.
    QCOMPARE(encodeTextFile(feastDocumentText({ QString(), latin, greek })),
        QByteArray(
            "\xEF\xBB\xBF\"The Local Spiritual Assembly of the Bah\xC3\xA1'\xC3\xADs of   -  "
            "The Feast of Light (June 5)\r\n\r\nI  Love \xE2\x80\x94 unity\r\n\r\nThe "
            "Orvalis p.4\"\r\n")
            + marker
            + "\"The Local Spiritual Assembly of the Bah\xC3\xA1'\xC3\xADs of   -  The Feast of "
              "Light "
              "(June 5)\r\n\r\n  \xE1\xBC\x80\xCE\xB3\xCE\xAC\xCF\x80\xCE\xB7\r\n\r\nThe "
              "Orvalis p.5\"\r\n"
            + marker);
}

QTEST_GUILESS_MAIN(TestFeastDocument)
#include "tst_feastdocument.moc"
