/*
 * Sends settings through a real INI file in a temporary folder and checks both directions. A test
 * prepares the file through the store, through plain QSettings or as raw bytes, then looks at what
 * LoadSettings makes of it or at what SaveSettings left on disk. Writers mostly live in an inner
 * scope, so that they are gone before a second QSettings opens the same path. The file is removed
 * before each test and each row, which keeps stored keys from reaching the next one.
 */
#include "program/supportcontact.h"
#include "settings/appsettings.h"
#include "settings/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {
// The key names in the spelling SaveSettings writes, which is compared case for case; note
// "Communityname". The 15 single keys and five for each of the 41 slots make 220. A new setting
// has to be added here too, or the save test fails.
QStringList expectedKeys()
{
    QStringList keys { "ForeColor", "BackColor", "FontName", "FontSize", "FontBold", "FontItalic",
        "ParagraphsPerPage", "NoteHeight", "ViewNote", "Communityname", "FeastDates",
        "OpenWhereLeftOff", "IgnoreAccents", "LastBook", "ReadingPlaces" };
    for (int n = 0; n < BookmarkTable::SlotCount; ++n) {
        for (const char *prefix : { "BookMarkText", "BookMarkBook", "BookMarkID",
                 "BookMarkDataBaseName", "BookMarkPage" })
            keys << QLatin1String(prefix) + QString::number(n);
    }
    return keys;
}

// childKeys() need not return the keys in the order listed above, so both sides are sorted before
// they are compared. The list comes by value, and the caller's own stays as it was.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Mostly values other than the defaults, so that one lost on the way through the file shows up as
// a difference. Slots 0, 17 and 40 cover both ends of the table and a place between free slots.
AppSettings filledSettings()
{
    AppSettings settings;
    // Filled by position: name, size, bold, italic, paragraphs, text colour, background, note
    // height, view note. Neighbours of the same type could be swapped without any complaint from
    // the compiler.
    settings.display = { "Georgia", 14, -1, 0, 4, 255, 0, 1200, false };
    // The accented letters, the quotes and the blank at the end are what an INI file must escape
    // or quote to give back unchanged.
    settings.CommunityName = QString::fromUtf16(
        u"The Local Spiritual Assembly of the Bah\u00E1'\u00EDs of \"Springfield\", IL ");
    settings.feastDates = FeastDates::FixedTable;
    settings.bookmarks.slot[0] = { "Opening", 1, "Book One", "one.mdb", 1 };
    // Holds the largest and the smallest 16-bit number, and a comma, which would split the text
    // into a list if it were written without quotes.
    settings.bookmarks.slot[17] = { "Middle, with a comma", 32767, "Book Two", "two.mdb", -32768 };
    settings.bookmarks.slot[40] = { "Last", 812, "Book One", "one.mdb", 90 };
    return settings;
}
}

class TestSettings : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;

    // Reads the bytes on disk rather than what QSettings holds in memory. A file that cannot be
    // opened gives an empty string, so a check for a line in it fails.
    QString readFile() const
    {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Goes past SettingsStore, so a key can be stored in a spelling or with a value that the
    // program would not write itself. QSettings writes the file when raw is destroyed, which is
    // before the caller opens it.
    void writeRaw(const QString &key, const QString &value)
    {
        QSettings raw(m_path, QSettings::IniFormat);
        raw.setValue("Settings/" + key, value);
    }

private slots:
    // Qt Test calls this before every test function and again before every data row. The folder is
    // shared by all of them, so only removing the file gives each a fresh start.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath("orvalis.conf");
        QFile::remove(m_path);
    }

    void emptyStoreGivesFirstStartDefaults()
    {
        QSettings qsettings(m_path, QSettings::IniFormat);
        SettingsStore store(qsettings);
        AppSettings settings;
        // The two stale values show that loading resets a field whose key is absent instead of
        // leaving what was there.
        settings.display.FontName = "stale";
        settings.bookmarks.slot[5].text = "stale";
        LoadSettings(store, settings, 3);

        const DisplaySettings &display = settings.display;
        QCOMPARE(display.FontName, QString("Times New Roman"));
        QCOMPARE(display.FontSize, qint16(12));
        QCOMPARE(display.FontBold, qint16(0));
        QCOMPARE(display.FontItalic, qint16(0));
        // With nothing stored this is the 3 passed to LoadSettings, not a constant of its own.
        QCOMPARE(display.ParagraphsPerPage, qint16(3));
        QCOMPARE(display.ForeColor, 16777215);
        QCOMPARE(display.BackColor, 16711680);
        QCOMPARE(display.NoteHeight, qint16(500));
        QCOMPARE(display.ViewNote, true);
        QCOMPARE(settings.CommunityName,
            QString::fromUtf16(u"The Local Spiritual Assembly of the Bah\u00E1'\u00EDs of "));
        QCOMPARE(settings.feastDates, FeastDates::Observed);
        QCOMPARE(settings.bookmarks, BookmarkTable {});
    }

    // Each row writes a key in one spelling and reads it in another, the last one with the written
    // key all in capitals.
    void keyIsFoundWhateverItsCase_data()
    {
        QTest::addColumn<QString>("writtenKey");
        QTest::addColumn<QString>("readKey");
        QTest::addColumn<QString>("value");
        QTest::newRow("text colour") << "ForeColor"
                                     << "Forecolor"
                                     << "65280";
        QTest::newRow("community") << "Communityname"
                                   << "CommunityName"
                                   << "The Assembly of Ely";
        QTest::newRow("bookmark") << "BOOKMARKTEXT7"
                                  << "BookMarkText7"
                                  << "Seven";
    }
    void keyIsFoundWhateverItsCase()
    {
        QFETCH(QString, writtenKey);
        QFETCH(QString, readKey);
        QFETCH(QString, value);
        {
            QSettings qsettings(m_path, QSettings::IniFormat);
            SettingsStore writer(qsettings);
            writer.setText(writtenKey, value);
            // Checked twice: here in the store that wrote it, and below in a fresh one after the
            // file was written. "absent" is the fallback, so a key that is not found cannot pass
            // for the value.
            QCOMPARE(writer.text(readKey, "absent"), value);
            QVERIFY(writer.sync());
        }
        QSettings qsettings(m_path, QSettings::IniFormat);
        const SettingsStore reader(qsettings);
        QVERIFY(reader.contains(readKey));
        QCOMPARE(reader.text(readKey, "absent"), value);
    }

    void writingAnotherSpellingReplacesTheStoredKey()
    {
        writeRaw("CommunityName", "old");
        {
            QSettings qsettings(m_path, QSettings::IniFormat);
            SettingsStore store(qsettings);
            store.setText("Communityname", "new");
            QVERIFY(store.sync());
        }
        QSettings raw(m_path, QSettings::IniFormat);
        raw.beginGroup("Settings");
        // The list must hold one key. If the old spelling stayed beside the new one, a reader that
        // ignores case would have two values to choose from.
        QCOMPARE(raw.childKeys(), QStringList { "Communityname" });
        QCOMPARE(raw.value("Communityname").toString(), QString("new"));
    }

    void handEditedTextWithCommaReadsWhole()
    {
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // QSettings takes an unquoted value with a comma for a list of strings, whose toString()
        // is empty. The store has to put the text together again, comma and blank included.
        file.write("[Settings]\nCommunityName=The Assembly of Ely, Cambs\n");
        file.close();
        QSettings qsettings(m_path, QSettings::IniFormat);
        const SettingsStore store(qsettings);
        QCOMPARE(store.text("communityname", {}), QString("The Assembly of Ely, Cambs"));
    }

    void saveWritesEveryKeyInItsStoredForm()
    {
        {
            QSettings qsettings(m_path, QSettings::IniFormat);
            SettingsStore store(qsettings);
            QVERIFY(SaveSettings(store, filledSettings()));
        }
        QSettings raw(m_path, QSettings::IniFormat);
        raw.beginGroup("Settings");
        // Equal lists also prove that no further key is written, such as a second spelling of one
        // already there.
        QCOMPARE(sorted(raw.childKeys()), sorted(expectedKeys()));
        QCOMPARE(raw.value("Communityname").toString(), filledSettings().CommunityName);
        QCOMPARE(raw.value("BookMarkText17").toString(), QString("Middle, with a comma"));

        const QString file = readFile();
        // The line breaks on both sides tie the match to a whole line, so FontSize=14 cannot be
        // found inside FontSize=140. Slot 39 is free, yet its keys are written, with an empty text
        // and zeros.
        for (const char *line : { "\nForeColor=255\n", "\nBackColor=0\n", "\nFontName=Georgia\n",
                 "\nFontSize=14\n", "\nFontBold=-1\n", "\nFontItalic=0\n",
                 "\nParagraphsPerPage=4\n", "\nNoteHeight=1200\n", "\nViewNote=False\n",
                 "\nBookMarkID17=32767\n", "\nBookMarkPage17=-32768\n",
                 "\nBookMarkDataBaseName40=one.mdb\n", "\nBookMarkText39=\n", "\nBookMarkID39=0\n",
                 "\nBookMarkPage39=0\n", "\nFeastDates=FixedTable\n" })
            QVERIFY2(file.contains(QLatin1String(line)), line);
    }

    void viewNoteIsStoredAsTrueOrFalse()
    {
        AppSettings settings;
        settings.display.ViewNote = true;
        settings.display.FontItalic = 1; // any nonzero flag goes out as -1
        QSettings qsettings(m_path, QSettings::IniFormat);
        SettingsStore store(qsettings);
        QVERIFY(SaveSettings(store, settings));
        // The QSettings object is still alive here, so the lines can only be on disk because
        // SaveSettings wrote them out itself.
        QVERIFY(readFile().contains("\nViewNote=True\n"));
        QVERIFY(readFile().contains("\nFontItalic=-1\n"));
    }

    // One qint64 column serves the 16-bit and the 32-bit settings alike. The LL is needed, since
    // Qt Test insists that a value has exactly the type its column was declared with.
    void storedValueIsRead_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("size") << "FontSize"
                              << "14" << 14LL;
        QTest::newRow("blanks around") << "FontSize"
                                       << " 9 " << 9LL;
        QTest::newRow("smallest 16-bit") << "NoteHeight"
                                         << "-32768" << -32768LL;
        // Cut to 16 bits, 40000 would become -25536. A number out of range is dropped and the
        // default 12 is used instead.
        QTest::newRow("too big for 16 bits") << "FontSize"
                                             << "40000" << 12LL;
        QTest::newRow("fraction") << "FontSize"
                                  << "12.5" << 12LL;
        // Font sizes from 4 to 144 are accepted, as the rows for both ends show. 32000 fits 16
        // bits but lies outside, and so does 3; both give 12. NoteHeight has no such lower limit
        // and keeps -32768.
        QTest::newRow("size that blanks the page") << "FontSize"
                                                   << "32000" << 12LL;
        QTest::newRow("largest size") << "FontSize"
                                      << "144" << 144LL;
        QTest::newRow("below the smallest size") << "FontSize"
                                                 << "3" << 12LL;
        QTest::newRow("smallest size") << "FontSize"
                                       << "4" << 4LL;
        QTest::newRow("word") << "NoteHeight"
                              << "tall" << 500LL;
        QTest::newRow("empty") << "FontBold"
                               << "" << 0LL;
        QTest::newRow("bold") << "FontBold"
                              << "-1" << -1LL;
        // The fallback for this key is the third argument of LoadSettings, which the test sets to
        // 3.
        QTest::newRow("paragraphs invalid") << "ParagraphsPerPage"
                                            << "x" << 3LL;
        QTest::newRow("paragraphs") << "ParagraphsPerPage"
                                    << "5" << 5LL;
        QTest::newRow("colour read key") << "Forecolor"
                                         << "255" << 255LL;
        QTest::newRow("colour write key") << "ForeColor"
                                          << "255" << 255LL;
        QTest::newRow("largest 32-bit") << "BackColor"
                                        << "2147483647" << 2147483647LL;
        // The largest 32-bit number in the row above is kept; this one is beyond it and gives the
        // default background instead of wrapping to -1.
        QTest::newRow("too big for 32 bits") << "BackColor"
                                             << "4294967295" << 16711680LL;
        // Only decimal digits count. Read as hex this would be 255, but the default text colour
        // comes back.
        QTest::newRow("hex") << "Forecolor"
                             << "0xFF" << 16777215LL;
        QTest::newRow("bookmark ID") << "BookMarkID3"
                                     << "812" << 812LL;
        QTest::newRow("bookmark ID too big") << "BookMarkID3"
                                             << "70000" << 0LL;
        QTest::newRow("bookmark page invalid") << "BookMarkPage40"
                                               << "p. 4" << 0LL;
    }
    void storedValueIsRead()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(qint64, expected);
        writeRaw(key, stored);
        QSettings qsettings(m_path, QSettings::IniFormat);
        SettingsStore store(qsettings);
        AppSettings settings;
        LoadSettings(store, settings, 3);

        const DisplaySettings &d = settings.display;
        // Finds the loaded field for a row by its key in lower case, so that "Forecolor" and
        // "ForeColor" lead to the same entry. A row for another setting needs an entry here as
        // well.
        const QHash<QString, qint64> loaded {
            { "fontsize", d.FontSize },
            { "fontbold", d.FontBold },
            { "paragraphsperpage", d.ParagraphsPerPage },
            { "forecolor", d.ForeColor },
            { "backcolor", d.BackColor },
            { "noteheight", d.NoteHeight },
            { "bookmarkid3", settings.bookmarks.slot[3].id },
            { "bookmarkpage40", settings.bookmarks.slot[40].page },
        };
        // value() returns 0 for a key the hash does not have, and a row that expects 0 would then
        // pass without testing anything.
        QVERIFY(loaded.contains(key.toLower()));
        QCOMPARE(loaded.value(key.toLower()), expected);
    }

    // Only "false" in any case and the number zero turn the note off. Whatever else is stored, a
    // word, another number or nothing, leaves it on, as it is by default.
    void viewNoteIsRead_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("expected");
        QTest::newRow("True") << "True" << true;
        QTest::newRow("False") << "False" << false;
        QTest::newRow("upper case") << "FALSE" << false;
        QTest::newRow("lower case") << "true" << true;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("minus one") << "-1" << true;
        QTest::newRow("other number") << "2" << true;
        QTest::newRow("word") << "maybe" << true;
        QTest::newRow("empty") << "" << true;
    }
    void viewNoteIsRead()
    {
        QFETCH(QString, stored);
        QFETCH(bool, expected);
        writeRaw("ViewNote", stored);
        QSettings qsettings(m_path, QSettings::IniFormat);
        SettingsStore store(qsettings);
        AppSettings settings;
        LoadSettings(store, settings, 1);
        QCOMPARE(settings.display.ViewNote, expected);
    }

    // Only the word FixedTable selects the table, whatever its case and with blanks around it
    // allowed. Anything else falls back to Observed, the default.
    void feastDatesAreRead_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("fixedTable");
        QTest::newRow("fixed table") << "FixedTable" << true;
        QTest::newRow("any case, blanks around") << " fixedtable " << true;
        QTest::newRow("observed") << "Observed" << false;
        QTest::newRow("unknown word") << "Table" << false;
        QTest::newRow("empty") << "" << false;
    }
    void feastDatesAreRead()
    {
        QFETCH(QString, stored);
        QFETCH(bool, fixedTable);
        writeRaw("FeastDates", stored);
        QSettings qsettings(m_path, QSettings::IniFormat);
        SettingsStore store(qsettings);
        AppSettings settings;
        LoadSettings(store, settings, 1);
        QCOMPARE(settings.feastDates, fixedTable ? FeastDates::FixedTable : FeastDates::Observed);
    }

    void savedSettingsLoadBackUnchanged()
    {
        const AppSettings saved = filledSettings();
        {
            QSettings qsettings(m_path, QSettings::IniFormat);
            SettingsStore store(qsettings);
            QVERIFY(SaveSettings(store, saved));
        }
        QSettings qsettings(m_path, QSettings::IniFormat);
        SettingsStore store(qsettings);
        AppSettings loaded;
        // The fallback of 1 differs from the 4 paragraphs that were saved, so the comparison of
        // the whole also shows that the stored number comes first.
        LoadSettings(store, loaded, 1);
        // The two values hardest to store are compared on their own first, so that a failure names
        // them before the comparison of the whole, which says only that something differs.
        QCOMPARE(loaded.bookmarks.slot[17], saved.bookmarks.slot[17]);
        QCOMPARE(loaded.CommunityName, saved.CommunityName);
        QVERIFY(loaded == saved);
    }

    // Loading also has an effect outside the AppSettings it fills: supportContact() takes no
    // argument and still returns the stored text afterwards. The key is written in lower case.
    void supportContactKeyReplacesTheAddress()
    {
        writeRaw("supportcontact", "help@example.org");
        QSettings qsettings(m_path, QSettings::IniFormat);
        SettingsStore store(qsettings);
        AppSettings settings;
        LoadSettings(store, settings, 1);
        QCOMPARE(supportContact(), QString("help@example.org"));
    }

    void unwritableStoreMakesSaveFail_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder is a file") << "file";
        QTest::newRow("read-only folder") << "readonly";
    }
    void unwritableStoreMakesSaveFail()
    {
        QFETCH(QString, kind);
        QString path;
        if (kind == "file") {
            // A plain file stands where the path needs a folder, so nothing can be created below
            // it, whoever runs the test.
            QFile blocker(m_dir.filePath("blocker"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            path = blocker.fileName() + "/orvalis.conf";
        } else {
            const QString folder = m_dir.filePath("locked");
            QVERIFY(QDir().mkpath(folder));
            // The owner may list and enter the folder but not create a file in it, and the
            // settings file does not exist there yet.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            // Permission bits do not stop root, for whom the save would succeed. The system is
            // asked directly, and the row is skipped rather than failed.
            if (::access(QFile::encodeName(folder).constData(), W_OK) == 0)
                QSKIP("This user may write into a read-only folder (root)");
            path = folder + "/orvalis.conf";
        }
        QSettings qsettings(path, QSettings::IniFormat);
        SettingsStore store(qsettings);
        QVERIFY(!SaveSettings(store, AppSettings {}));
        // Opening the store on such a path raises no error; the failure is told by SaveSettings,
        // and the text must name the file so that the user knows which one could not be written.
        QVERIFY(store.errorText().contains(path));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
