// The SWORD reader against the module's own OSIS text, as mod2imp (from
// libsword-utils) prints it: every verse's words, its number, the chapter
// labels and the counts. The OSIS is reduced to its words here with no help
// from the library: notes (footnotes, cross references, variants) taken out,
// section headings that are not part of the text taken out, every other tag
// dropped (Strong's numbers and morphology live in attributes). Headings
// are not a verse's words: a <title> other than a canonical one (a psalm's
// title is part of its first verse), and whatever stands before the verse's
// text (its "x-preverse" part: a speaker's label such as "Beloved" in the
// Song of Solomon) but a canonical title, are left out too.
#include "swordreader.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

struct OsisVerse {
    QString book;
    int chapter = 0;
    int verse = 0;
    int lastVerse = 0;
    QString osis;
};

// "$$$Genesis 1:1" then the entry's text, for every entry of the module.
std::vector<OsisVerse> dumpModule(const QString &module, QString *error)
{
    QProcess process;
    process.start(QStringLiteral("mod2imp"), { module });
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        *error = QStringLiteral("mod2imp %1 failed").arg(module);
        return {};
    }
    static const QRegularExpression key(QStringLiteral("^\\$\\$\\$(.+) (\\d+):(\\d+)$"));
    std::vector<OsisVerse> verses;
    OsisVerse *current = nullptr;
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("$$$"))) {
            const QRegularExpressionMatch match = key.match(line);
            current = nullptr;
            if (match.hasMatch() && match.captured(3).toInt() > 0) {
                verses.push_back({ match.captured(1), match.captured(2).toInt(),
                    match.captured(3).toInt(), 0, {} });
                current = &verses.back();
            }
        } else if (current) {
            current->osis += line + u'\n';
        }
    }
    return verses;
}

QString unescaped(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

QStringList words(const QString &text)
{
    static const QRegularExpression between(
        QStringLiteral("[^\\w]+"), QRegularExpression::UseUnicodePropertiesOption);
    return text.split(between, Qt::SkipEmptyParts);
}

// The words of an OSIS entry: a note stands between words, so it leaves a
// blank where it stood.
QStringList osisWords(QString osis)
{
    static const QRegularExpression note(QStringLiteral("<note\\b[^>]*[^/]>.*?</note>"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression heading(
        QStringLiteral("<title\\b(?![^>]*canonical=\"true\")[^>]*[^/]>.*?</title>"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression preverse(
        QStringLiteral("<div\\b[^>]*subType=\"x-preverse\"[^>]*sID=\"([^\"]+)\"[^>]*/>(.*?)"
                       "<div\\b[^>]*eID=\"\\1\"[^>]*/>"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression canonical(
        QStringLiteral("<title\\b[^>]*canonical=\"true\"[^>]*>.*?</title>"),
        QRegularExpression::DotMatchesEverythingOption);
    osis.replace(note, QStringLiteral(" "));
    // Before the verse's text: only a canonical title stays.
    for (QRegularExpressionMatch match = preverse.match(osis); match.hasMatch();
         match = preverse.match(osis, match.capturedStart() + 1)) {
        QStringList kept;
        for (const QRegularExpressionMatch &title : canonical.globalMatch(match.captured(2)))
            kept << title.captured();
        osis.replace(match.capturedStart(), match.capturedLength(), u' ' + kept.join(u' ') + u' ');
    }
    osis.replace(heading, QStringLiteral(" "));
    osis.replace(tag, QString());
    return words(unescaped(osis));
}

QString numberOf(const OsisVerse &verse)
{
    return QString::number(verse.verse)
        + (verse.lastVerse ? u'-' + QString::number(verse.lastVerse) : QString());
}

bool installed(const QString &module)
{
    return QFileInfo::exists(QStringLiteral("/usr/share/sword/mods.d/") + module.toLower()
               + QStringLiteral(".conf"))
        || QFileInfo::exists(
            QStringLiteral("/usr/share/sword/mods.d/") + module + QStringLiteral(".conf"));
}

} // namespace

class TestSwordFidelity : public QObject {
    Q_OBJECT
private slots:
    void everyVerseKeepsItsWords_data();
    void everyVerseKeepsItsWords();
};

void TestSwordFidelity::everyVerseKeepsItsWords_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("package");
    QTest::addColumn<QStringList>("someLabels");
    QTest::addColumn<QString>("firstVerse");
    // WEB sets a note between "God" and "created" with no blank on either
    // side; diatheke -f plain prints "Godcreated".
    QTest::newRow("World English Bible")
        << "engWEB2015eb"
        << "sword-text-web"
        << QStringList { "Genesis 1", "1 Samuel 3", "Psalms 119", "Revelation 22" }
        << "1 In the beginning, God created the heavens and the earth.";
    QTest::newRow("Reina Valera 1909")
        << "spaRV1909eb"
        << "sword-text-sparv" << QStringList { "Génesis 1", "Levítico 11", "Apocalipsis 22" }
        << "1 EN el principio crió Dios los cielos y la tierra.";
}

void TestSwordFidelity::everyVerseKeepsItsWords()
{
    QFETCH(QString, module);
    QFETCH(QString, package);
    QFETCH(QStringList, someLabels);
    QFETCH(QString, firstVerse);
    if (!installed(module))
        QSKIP(qPrintable(
            QStringLiteral("the module %1 is not installed (Debian's %2)").arg(module, package)));
    if (QStandardPaths::findExecutable(QStringLiteral("mod2imp")).isEmpty())
        QSKIP("mod2imp is not installed (Debian's libsword-utils)");

    QString error;
    std::vector<OsisVerse> reference = dumpModule(module, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Verses with no words of their own are left out of the book; verses
    // linked to the one before share its entry, which mod2imp prints for
    // each: the book has them once, numbered as a range ("28-29").
    std::erase_if(reference, [](const OsisVerse &v) { return osisWords(v.osis).isEmpty(); });
    std::vector<OsisVerse> unlinked;
    for (OsisVerse &verse : reference) {
        OsisVerse *before = unlinked.empty() ? nullptr : &unlinked.back();
        if (before && before->book == verse.book && before->chapter == verse.chapter
            && before->osis == verse.osis) {
            before->lastVerse = verse.verse;
            continue;
        }
        unlinked.push_back(std::move(verse));
    }
    reference = std::move(unlinked);

    SourceBook book;
    QVERIFY2(readSword(module, &book, {}, &error), qPrintable(error));
    QCOMPARE(book.paragraphs.front().body, firstVerse);
    for (size_t i = 0; i < std::min(reference.size(), book.paragraphs.size()); ++i) {
        const QString number = numberOf(reference[i]) + u' ';
        if (!book.paragraphs[i].body.startsWith(number)) {
            qWarning().noquote() << "first difference at" << reference[i].book
                                 << reference[i].chapter << reference[i].verse
                                 << "\n  OSIS:" << reference[i].osis
                                 << "\n  book:" << book.paragraphs[i].body;
            break;
        }
    }
    QCOMPARE(qsizetype(book.paragraphs.size()), qsizetype(reference.size()));

    int sections = 0;
    QString lastChapter;
    QStringList labels;
    int mismatches = 0;
    for (size_t i = 0; i < reference.size(); ++i) {
        const OsisVerse &verse = reference[i];
        const SourceParagraph &paragraph = book.paragraphs[i];
        const QString where = verse.book + u' ' + QString::number(verse.chapter) + u':'
            + QString::number(verse.verse);
        const QString chapter = verse.book + u' ' + QString::number(verse.chapter);
        const bool firstOfChapter = chapter != lastChapter;
        lastChapter = chapter;
        if (firstOfChapter) {
            ++sections;
            labels << paragraph.section;
            QVERIFY2(paragraph.section.endsWith(u' ' + QString::number(verse.chapter)),
                qPrintable(where + QStringLiteral(": label ") + paragraph.section));
        } else {
            QVERIFY2(paragraph.section.isEmpty(), qPrintable(where));
        }
        const qsizetype blank = paragraph.body.indexOf(u' ');
        QCOMPARE(paragraph.body.left(blank), numberOf(verse));
        const QStringList expected = osisWords(verse.osis);
        const QStringList actual = words(paragraph.body.mid(blank + 1));
        if (expected != actual && ++mismatches <= 5)
            qWarning().noquote() << where << "\n  OSIS: " << expected.join(u' ')
                                 << "\n  book: " << actual.join(u' ');
    }
    QCOMPARE(mismatches, 0);
    QCOMPARE(qsizetype(std::count_if(book.paragraphs.begin(), book.paragraphs.end(),
                 [](const SourceParagraph &p) { return !p.section.isEmpty(); })),
        qsizetype(sections));
    for (const QString &label : someLabels)
        QVERIFY2(labels.contains(label), qPrintable(label));
}

QTEST_GUILESS_MAIN(TestSwordFidelity)
#include "tst_swordfidelity.moc"
