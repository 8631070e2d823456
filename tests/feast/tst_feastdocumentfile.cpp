/*
 * Saves a sample Feast document through a fake host with scripted prompts, then inspects what was
 * left behind: the file's bytes, the dialogs, questions and messages recorded, and the name kept
 * in the shared dialog. The save() helper has to script the file name and type before it runs the
 * command, because the command asks for them at once. The temporary folder is shared by all the
 * tests, so files from earlier rows are still there and the names are kept apart. The last test
 * converts a saved OpenDocument file to PDF and reads back its pages and fonts.
 */
#include "fakefeasthost.h"
#include "feast/feastdocument.h"
#include "feast/feastfiletype.h"
#include "feast/feastselection.h"
#include "feastoutput.h"
#include "output/textfileencoding.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The Feast document saved as a plain text file or as an OpenDocument text,
// chosen by the save dialog's file type or the name's extension, and the
// OpenDocument file as a real word processor reads it.
class TestFeastDocumentFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<FakeFeastHost> m_host;

    // Three writings that differ where layout could go wrong: pages 10, 20 and 30 show the order,
    // and the second has no section, contains quotation marks and breaks over two lines.
    static QStringList writings()
    {
        const FeastHeading heading { QStringLiteral("The Local Spiritual Assembly of the Bahá'ís "
                                                    "of Ely"),
            QStringLiteral("Grandeur (May 16)") };
        QStringList document = emptyFeastWritings();
        const char *bodies[] = { "First writing, on love and unity.",
            "Second writing \"quoted\",\r\nover two lines.", "Third writing, the last one." };
        for (int k = 0; k < 3; ++k) {
            Paragraph row;
            row.page = 10 * (k + 1);
            row.roman = k == 1 ? QString() : QStringLiteral(" Section %1 ").arg(k + 1);
            row.body = QString::fromUtf8(bodies[k]);
            document.append(feastBlock(heading, row));
        }
        return document;
    }
    // A file that is missing or cannot be opened gives an empty array, so the comparison in the
    // calling test fails.
    static QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // An OpenDocument text is a zip archive whose first member, stored
    // uncompressed, is its media type.
    static bool isOpenDocumentText(const QByteArray &bytes)
    {
        // A zip entry starts with a 30-byte header followed by its name and then its data. With 8
        // bytes of name and 39 of media type the two stand side by side within the first 77 bytes,
        // so 100 are enough.
        return bytes.startsWith("PK\x03\x04")
            && bytes.left(100).contains("mimetypeapplication/vnd.oasis.opendocument.text");
    }
    // Returns the path as typed, which is not the path written when the save adds an extension.
    QString save(const QString &typed, FeastFileType type)
    {
        m_host->scripted.fileNames = { m_dir.filePath(typed) };
        m_host->scripted.fileTypes = { qsizetype(type) };
        SaveFeastDocument(*m_host, writings());
        return m_dir.filePath(typed);
    }
    // LibreOffice Writer converts the file to PDF in a profile of its own,
    // so that runs side by side do not share one.
    QString convertWithLibreOffice(const QString &odt)
    {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            return QString();
        const QString out = m_dir.filePath(QStringLiteral("pdf"));
        QProcess process;
        process.start(soffice,
            { QStringLiteral("-env:UserInstallation=file://") + m_dir.filePath("profile"),
                QStringLiteral("--headless"), QStringLiteral("--norestore"),
                QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                out, odt });
        // A failed or late conversion only warns here; the path is returned all the same, and the
        // caller's page count is left to catch it.
        if (!process.waitForFinished(100000) || process.exitCode() != 0)
            qWarning("soffice: %s", process.readAllStandardError().constData());
        // The converter names its result after the source with the last extension replaced, so
        // feast.odt becomes feast.pdf in the output folder.
        return QDir(out).filePath(QFileInfo(odt).completeBaseName() + QStringLiteral(".pdf"));
    }

private slots:
    // Qt Test calls this before each data row as well as each test function, so the counts of
    // dialogs and messages checked below start from zero every time.
    void init() { m_host = std::make_unique<FakeFeastHost>(); }

    void theDialogOffersBothTypesTextFirst()
    {
        save(QStringLiteral("offered.txt"), FeastFileType::PlainText);
        QCOMPARE(m_host->scripted.saveDialogs.size(), 1);
        const ScriptedPrompts::SaveDialog &dialog = m_host->scripted.saveDialogs.first();
        QCOMPARE(dialog.caption, QStringLiteral("Save Feast Writings"));
        QCOMPARE(dialog.filters,
            (QStringList { QStringLiteral("Text File (*.txt)"),
                QStringLiteral("OpenDocument text (*.odt)") }));
        QCOMPARE(dialog.filter, QStringLiteral("Text File (*.txt)"));
    }

    void theTypeOrTheNameDecidesTheFile_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("openDocument");
        const int text = int(FeastFileType::PlainText);
        const int odt = int(FeastFileType::OpenDocument);
        QTest::newRow("no extension, text") << "a" << text << "a.txt" << false;
        QTest::newRow("no extension, odt") << "b" << odt << "b.odt" << true;
        // An .odt extension outweighs the text type chosen in the dialog, in capitals too, and the
        // name stays as typed.
        QTest::newRow(".odt name, text type") << "c.odt" << text << "c.odt" << true;
        QTest::newRow(".ODT name, text type") << "d.ODT" << text << "d.ODT" << true;
        QTest::newRow(".txt name, text type") << "e.txt" << text << "e.txt" << false;
        QTest::newRow("other extension kept") << "f.doc" << text << "f.doc" << false;
        // The dot belongs to the folder, so the name still counts as having no extension and .odt
        // is added.
        QTest::newRow("dotted folder, no extension")
            << "g.d/feast" << odt << "g.d/feast.odt" << true;
    }
    void theTypeOrTheNameDecidesTheFile()
    {
        QFETCH(QString, typed);
        QFETCH(int, type);
        QFETCH(QString, written);
        QFETCH(bool, openDocument);
        // The dotted-folder row needs its folder in place, because a save into a missing folder
        // fails.
        QDir(m_dir.path()).mkpath(QStringLiteral("g.d"));
        save(typed, FeastFileType(type));
        const QString path = m_dir.filePath(written);
        const QByteArray bytes = fileBytes(path);
        if (openDocument)
            QVERIFY(isOpenDocumentText(bytes));
        else // the text file's bytes as they always were
            QCOMPARE(bytes, encodeTextFile(feastDocumentText(writings())));
        // When an extension was added, nothing may be left under the bare name: a gives a.txt and
        // no file a.
        if (written != typed)
            QVERIFY(!QFile::exists(m_dir.filePath(typed)));
        QCOMPARE(m_host->scripted.texts(),
            QStringList { FeastMessages::documentSaved(QDir::toNativeSeparators(path)) });
        // The next save dialog offers the file written.
        QCOMPARE(m_host->dialog.FileName, path);
    }

    // The question is asked of the name the file gets, extension added.
    void anExistingFileIsReplacedOnlyAfterYes_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    void anExistingFileIsReplacedOnlyAfterYes()
    {
        QFETCH(bool, yes);
        const QString path = m_dir.filePath(QStringLiteral("kept.odt"));
        {
            // The inner block closes the file, so its contents are on disk before the save looks
            // at it. Opening for writing also empties whatever an earlier row left there.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("older");
        }
        m_host->scripted.answers = { yes };
        save(QStringLiteral("kept"), FeastFileType::OpenDocument);
        QCOMPARE(m_host->scripted.questions,
            QStringList { QStringLiteral("File Exists. Overwrite it?") });
        QCOMPARE(isOpenDocumentText(fileBytes(path)), yes);
        if (!yes)
            QCOMPARE(fileBytes(path), QByteArray("older"));
        // After No there is no message at all, neither of success nor of failure.
        QCOMPARE(m_host->scripted.messages.size(), yes ? 1 : 0);
    }

    void anUnwritablePlaceIsToldWithItsReason_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("text") << int(FeastFileType::PlainText);
        QTest::newRow("odt") << int(FeastFileType::OpenDocument);
    }
    void anUnwritablePlaceIsToldWithItsReason()
    {
        QFETCH(int, type);
        // The folder is never created, so the file cannot be opened. The returned path lacks the
        // extension, which is added below because the message names the file that would have been
        // written.
        const QString path = save(QStringLiteral("no such folder/feast"), FeastFileType(type));
        QCOMPARE(m_host->scripted.messages.size(), 1);
        const QString told = m_host->scripted.messages.first().text;
        const QString written = path + (type == int(FeastFileType::OpenDocument) ? ".odt" : ".txt");
        QCOMPARE(told,
            "The Feast writings could not be saved as " + written
                + ":\r\n\r\nNo such file or directory");
        QCOMPARE(m_host->scripted.messages.first().icon, MessageIcon::Exclamation);
    }

    // The .odt as LibreOffice Writer lays it out: one writing a page, in
    // order, each opening with its heading, in the reader's face with the
    // heading bold.
    void libreOfficeShowsOneWritingPerPage()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            QSKIP("LibreOffice (libreoffice-writer-nogui) is needed to read the .odt back; "
                  "its set-up could not install it");
        if (!canReadPdf())
            QSKIP("pdftotext (poppler-utils) is needed to read the converted PDF back");
        // The typed name already ends in .odt, so the returned path is the one written and can go
        // straight to the converter.
        const QString odt = save(QStringLiteral("feast.odt"), FeastFileType::OpenDocument);
        const QString pdf = convertWithLibreOffice(odt);
        const QStringList pages = pdfPages(pdf);
        QCOMPARE(pages.size(), 3);
        // For the second writing only its second line is looked for in the loop; the first line is
        // checked separately afterwards, as the line break separates them in the PDF's text.
        const char *bodies[] = { "First writing, on love and unity.", "over two lines.",
            "Third writing, the last one." };
        for (int page = 0; page < 3; ++page) {
            const QString text = pages[page];
            // The heading wraps at the page's width; the PDF's text keeps one
            // blank between words.
            const QString heading = text.trimmed().split(QStringLiteral("\n\n")).first();
            QCOMPARE(heading.simplified(),
                QStringLiteral("The Local Spiritual Assembly of the Bahá'ís of Ely - The Feast of "
                               "Grandeur (May 16)"));
            QVERIFY2(text.contains(QString::fromUtf8(bodies[page])), qPrintable(text));
            // The page numbers 10, 20 and 30 set in writings() prove that the writings kept their
            // order.
            QVERIFY(text.contains(QStringLiteral("The Orvalis p.%1").arg(10 * (page + 1))));
            // A break has to show as a new page and not as words in the text.
            QVERIFY(!text.contains(QStringLiteral("INSERT PAGE BREAK")));
        }
        QVERIFY(pages[1].contains(QStringLiteral("Second writing \"quoted\",")));

        QProcess fonts;
        fonts.start(QStringLiteral("pdffonts"), { pdf });
        QVERIFY(fonts.waitForFinished(20000));
        const QString used = QString::fromUtf8(fonts.readAllStandardOutput());
        QVERIFY2(used.contains(QStringLiteral("LiberationSerif-Bold")), qPrintable(used));
        // The regular face is listed as the bare name followed by a blank. The bold name goes on
        // with a hyphen, so it cannot satisfy this pattern.
        QVERIFY2(used.contains(QRegularExpression(QStringLiteral("LiberationSerif\\s"))),
            qPrintable(used));
    }
};

// The fake host owns a QWidget, which needs a full application object to exist first.
QTEST_MAIN(TestFeastDocumentFile)
#include "tst_feastdocumentfile.moc"
