// Bible modules made here with osis2mod (Debian's libsword-utils) and
// installed where a user's own modules go (~/.sword), read by orvalis-import
// as a child with that home: a Hebrew module keeps its script, its points
// and its order of letters, words beside a note stay apart, and a locked
// module is refused with one line.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

// Genesis 1:1-2 with Strong's numbers, morphology and a note set straight
// between two words, as some modules have them.
const QString HebrewOsis = QStringLiteral(ORVALIS_IMPORT_TEST_DATA "/hebrew.osis.xml");

struct Run {
    int exitCode = -1;
    QStringList output;
    QStringList errors;
};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList rowsOf(const QString &book)
{
    sqlite3 *db = nullptr;
    QStringList rows;
    if (sqlite3_open_v2(QFile::encodeName(book).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT ID, page, ifnull(roman, '-'), body FROM tblMain ORDER BY ID",
            -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList fields;
            for (int i = 0; i < 4; ++i)
                fields << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(statement, i)));
            rows << fields.join(u'|');
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

} // namespace

class TestSwordModules : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_home;

    Run run(const QStringList &arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.remove(QStringLiteral("SWORD_PATH"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ORVALIS_IMPORT_COMMAND), arguments);
        process.waitForFinished(60000);
        Run result;
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.output
            = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        result.errors
            = QString::fromUtf8(process.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        return result;
    }

    // Builds the module into ~/.sword with osis2mod, enciphered with `key`
    // when given; `confKey` is what its configuration says of the key.
    bool install(const QString &name, const QString &key, const char *confKey,
        const QString &osis = HebrewOsis, const char *driver = "zText")
    {
        const QString sword = m_home.filePath(QStringLiteral(".sword"));
        const QString data = QStringLiteral("modules/texts/ztext/") + name.toLower();
        QDir().mkpath(sword + QStringLiteral("/mods.d"));
        QDir().mkpath(sword + u'/' + data);
        QStringList arguments { sword + u'/' + data, osis, QStringLiteral("-z"),
            QStringLiteral("z") };
        if (!key.isEmpty())
            arguments << QStringLiteral("-c") << key;
        QProcess osis2mod;
        osis2mod.start(QStringLiteral("osis2mod"), arguments);
        if (!osis2mod.waitForFinished(60000) || osis2mod.exitCode() != 0)
            return false;
        QByteArray conf = "[" + name.toUtf8() + "]\nDataPath=./" + data.toUtf8()
            + "/\nModDrv=" + driver
            + "\nSourceType=OSIS\nEncoding=UTF-8\nCompressType=ZIP\n"
              "BlockType=BOOK\nLang=he\nDirection=RtoL\nDescription=Hebrew test module "
            + name.toUtf8()
            + "\nGlobalOptionFilter=OSISStrongs\nGlobalOptionFilter=OSISFootnotes\n";
        if (confKey)
            conf += QByteArray("CipherKey=") + confKey + '\n';
        return writeFile(sword + QStringLiteral("/mods.d/") + name.toLower() + ".conf", conf);
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("osis2mod")).isEmpty())
            QSKIP("osis2mod is not installed (Debian's libsword-utils)");
        QVERIFY(install(QStringLiteral("HebTest"), {}, nullptr));
        QVERIFY(install(QStringLiteral("HebLocked"), QStringLiteral("s3cret"), ""));
        QVERIFY(install(QStringLiteral("HebUnlocked"), QStringLiteral("s3cret"), "s3cret"));
        QVERIFY(install(QStringLiteral("ComTest"), {}, nullptr,
            QStringLiteral(ORVALIS_IMPORT_TEST_DATA "/commentary.osis.xml"), "zCom"));
    }

    void aHebrewModuleKeepsItsScript()
    {
        const QString book = m_home.filePath(QStringLiteral("hebrew.mdb"));
        const Run result = run({ QStringLiteral("sword:HebTest"), book });
        QCOMPARE(result.errors, QStringList());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.output.last(),
            QStringLiteral("2 paragraphs, 1 section, printed pages 1-1 laid out (the document "
                           "records none)"));
        // The book name in the library's Hebrew locale; letters, points and
        // cantillation in their stored (logical) order; the note's place a
        // blank between בָּרָ֣א and אֱלֹהִ֑ים.
        const QStringList rows = rowsOf(book);
        QCOMPARE(rows,
            (QStringList { QString::fromUtf8("1|1|בראשית 1|1 בְּרֵאשִׁ֖ית בָּרָ֣א אֱלֹהִ֑ים אֵ֥ת "
                                             "הַשָּׁמַ֖יִם וְאֵ֥ת הָאָֽרֶץ׃"),
                QString::fromUtf8("2|1|-|2 וְהָאָ֗רֶץ הָיְתָ֥ה תֹ֙הוּ֙ וָבֹ֔הוּ") }));
        QVERIFY(rows[0].section(u'|', 3).isRightToLeft());
    }

    void aLockedModuleIsRefused()
    {
        const QString book = m_home.filePath(QStringLiteral("locked.mdb"));
        const Run result = run({ QStringLiteral("sword:HebLocked"), book });
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.errors,
            QStringList { QStringLiteral("sword:HebLocked: the module is locked: it needs an "
                                         "unlock key from its publisher") });
        QVERIFY(!QFile::exists(book));

        const Run list = run({ QStringLiteral("--list-sword") });
        QCOMPARE(list.exitCode, 0);
        QVERIFY(list.output.contains(
            QStringLiteral("HebLocked\tHebrew test module HebLocked\the\tBible\t1")));
        QVERIFY(list.output.contains(
            QStringLiteral("HebUnlocked\tHebrew test module HebUnlocked\the\tBible\t0")));
    }

    // One paragraph an entry, its key the section (the module says it is in
    // Hebrew, so the book's name is in Hebrew); the entry's paragraphs
    // (milestones in the module) parted by a blank, its emphasis plain.
    void aCommentaryGivesAParagraphAnEntry()
    {
        const QString book = m_home.filePath(QStringLiteral("commentary.mdb"));
        const Run result = run({ QStringLiteral("sword:ComTest"), book });
        QCOMPARE(result.errors, QStringList());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(rowsOf(book),
            (QStringList { QString::fromUtf8("1|1|בראשית 1:1|On the first verse: the beginning."),
                QString::fromUtf8("2|1|בראשית 1:3|On light. A second paragraph.") }));
        const Run list = run({ QStringLiteral("--list-sword") });
        QVERIFY(list.output.contains(
            QStringLiteral("ComTest\tHebrew test module ComTest\the\tCommentary\t0")));
    }

    void anUnlockedModuleReadsAsAnyOther()
    {
        const QString book = m_home.filePath(QStringLiteral("unlocked.mdb"));
        const Run result = run({ QStringLiteral("sword:HebUnlocked"), book });
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(rowsOf(book).size(), 2);
        QVERIFY(rowsOf(book)[1].endsWith(QString::fromUtf8("וָבֹ֔הוּ")));
    }
};

QTEST_GUILESS_MAIN(TestSwordModules)
#include "tst_swordmodules.moc"
