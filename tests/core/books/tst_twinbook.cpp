/*
 * Tests TwinBooks, which keeps a working copy of an original book, the twin, in a folder and makes
 * it again when the original changes. The usual course is to write an original, call prepare,
 * write notes into the twin, change the original and call prepare again; the TwinOutcome tells
 * what was done and where the files are. The function that makes the twin is passed in, so a test
 * can count its calls or let it fail. An outcome also holds a lease on the twin, which tests let
 * go before they expect a remake.
 */
#include "books/twinbook.h"
#include "fixedclock.h"
#include "testbook.h"
#include "testfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The twin made by a plain copy, as for an installed read-only book.
bool copyTwin(const QString &original, const QString &target, QString *error)
{
    // QFile::copy does not overwrite, so the target must not exist yet. A maker returns true, or
    // fills in the error and returns false.
    if (QFile::copy(original, target))
        return true;
    *error = QStringLiteral("cannot copy");
    return false;
}

} // namespace

class TestTwinBook : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_original;
    QString m_folder;

    // A new original: paragraphs 1..count, with the given notes by ID.
    void writeOriginal(int count, const std::map<int, QString> &notes = {})
    {
        // IDs start at 1, so the note for ID 3 goes to paragraphs[2]. The IDs in notes must lie
        // within 1 to count.
        std::vector<TestParagraph> paragraphs = numberedParagraphs(count);
        for (const auto &[id, note] : notes)
            paragraphs[size_t(id - 1)].note = note;
        QVERIFY(writeTestBook(m_original, paragraphs));
        // A later modification time, as a real edit of the original has.
        QFile file(m_original);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Static, so it grows across calls and tests: the first original is dated one second
        // ahead, the next one two. Originals written in quick succession thus differ in time even
        // when their content is the same.
        static int generation = 0;
        QVERIFY(file.setFileTime(
            QDateTime::currentDateTime().addSecs(++generation), QFileDevice::FileModificationTime));
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_original = m_dir.filePath(QStringLiteral("95book.mdb"));
        m_folder = m_dir.filePath(QStringLiteral("imported"));
        // Removes the twins and backups of the test before. The folder is then absent, and prepare
        // has to create it.
        QDir(m_folder).removeRecursively();
    }

    void twinIsMadeOnceAndUsedWhileTheOriginalIsUnchanged()
    {
        writeOriginal(5);
        // Taken before the first prepare, to show at the end that neither making the twin nor
        // writing a note into it touches the original.
        const QByteArray original = contentOf(m_original);
        const QDateTime modified = QFileInfo(m_original).lastModified();
        int makes = 0;
        TwinBooks twins(m_folder, [&](const QString &from, const QString &to, QString *error) {
            ++makes;
            return copyTwin(from, to, error);
        });
        const TwinOutcome first = twins.prepare(m_original);
        QCOMPARE(first.kind, TwinOutcome::Kind::Made);
        QCOMPARE(first.twinPath, twins.twinPath(m_original));
        QVERIFY(first.twinPath.startsWith(m_folder + QStringLiteral("/95book-")));
        QVERIFY(writeNote(first.twinPath, 2, QStringLiteral("mine")));

        // The twin has a new note, but only a change of the original calls for a remake. Copying
        // again here would lose the note.
        const TwinOutcome second = twins.prepare(m_original);
        QCOMPARE(second.kind, TwinOutcome::Kind::Fresh);
        QCOMPARE(makes, 1);
        QCOMPARE(readNote(second.twinPath, 2).toString(), QStringLiteral("mine"));
        QCOMPARE(contentOf(m_original), original);
        QCOMPARE(QFileInfo(m_original).lastModified(), modified);
        QCOMPARE(QDir(m_folder).entryList(
                     { QStringLiteral("*making*"), QStringLiteral("*ready*") }, QDir::Files),
            QStringList());
    }

    void notesWrittenInTheTwinAreCarriedOverByIdWhenTheOriginalChanges()
    {
        writeOriginal(5, { { 3, QStringLiteral("from the original") } });
        TwinBooks twins(m_folder, copyTwin);
        // Only the path is kept. The outcome is destroyed at the end of this statement and its
        // lease with it, so the next prepare may replace the twin.
        const QString twin = twins.prepare(m_original).twinPath;
        QVERIFY(writeNote(twin, 1, QStringLiteral("written here")));
        QVERIFY(writeNote(twin, 2, QStringLiteral("written here too")));
        QVERIFY(writeNote(twin, 5, QStringLiteral("paragraph that goes")));

        // The new original: paragraph 5 gone, note 2 changed there as well,
        // note 3 changed only there.
        writeOriginal(4,
            { { 2, QStringLiteral("changed in the original") },
                { 3, QStringLiteral("changed in the original") } });
        TwinOutcome remade = twins.prepare(m_original);
        QCOMPARE(remade.kind, TwinOutcome::Kind::Remade);
        // Decided note by note: 1 was written only here and stays, 2 was changed on both sides and
        // the one written here wins, 3 was changed only in the original and takes its text. Note 5
        // has no paragraph any more, so it is counted apart and stays in the backup.
        QCOMPARE(readNote(twin, 1).toString(), QStringLiteral("written here"));
        QCOMPARE(readNote(twin, 2).toString(), QStringLiteral("written here too"));
        QCOMPARE(readNote(twin, 3).toString(), QStringLiteral("changed in the original"));
        QCOMPARE(remade.carriedNotes, 2);
        QCOMPARE(remade.notesChangedInBoth, 1);
        QCOMPARE(remade.notesWithoutParagraph, 1);
        QCOMPARE(readNote(remade.backupPath, 5).toString(), QStringLiteral("paragraph that goes"));
        remade.lease.reset(); // as when this copy of the program ends

        // The notes carried over still count as written here at the next
        // change; the original now drops its notes 2 and 3.
        writeOriginal(4);
        const TwinOutcome again = twins.prepare(m_original);
        QCOMPARE(again.kind, TwinOutcome::Kind::Remade);
        QCOMPARE(readNote(twin, 1).toString(), QStringLiteral("written here"));
        QCOMPARE(readNote(twin, 2).toString(), QStringLiteral("written here too"));
        QVERIFY(readNote(twin, 3).isNull());
        QCOMPARE(again.carriedNotes, 2);
        // Note 2 again: the original dropped its text, while the twin holds the one written here.
        QCOMPARE(again.notesChangedInBoth, 1);
    }

    void notesWhoseParagraphGoesAreSetAsideInAFileThatOnlyGrows()
    {
        writeOriginal(5);
        FixedClock clock(QDate(2027, 3, 2));
        TwinBooks twins(m_folder, copyTwin);
        // The clock is read when a note is set aside, not now: changing clock.day further down
        // changes the date of the next entry. The clock therefore has to outlive its use by twins.
        twins.setClock(clock);
        const QString twin = twins.prepare(m_original).twinPath;
        QVERIFY(writeNote(twin, 4, QStringLiteral("two lines\r\nof a note")));
        QVERIFY(writeNote(twin, 5, QStringLiteral("Book: not the start of another")));

        writeOriginal(3);
        TwinOutcome first = twins.prepare(m_original);
        QCOMPARE(first.kind, TwinOutcome::Kind::Remade);
        QCOMPARE(first.notesWithoutParagraph, 2);
        const QString book = QStringLiteral("Book: 95book.mdb (%1)\r\n").arg(m_original);
        // The heading comes once, at the top, while the book line is repeated for each note. Lines
        // of a note are indented by four blanks, so that a note beginning with "Book:" does not
        // look like a new entry.
        const QString entries = QStringLiteral("Notes written in The Orvalis whose paragraphs are "
                                               "no longer in the book. New ones "
                                               "are added at the end.\r\n\r\n")
            + book
            + QStringLiteral("ID: 4\r\nDate: 2027-03-02\r\nNote:\r\n    two lines\r\n    of a "
                             "note\r\n\r\n")
            + book
            + QStringLiteral("ID: 5\r\nDate: 2027-03-02\r\nNote:\r\n    Book: not the start of "
                             "another\r\n\r\n");
        const QString path = first.setAsidePath;
        QVERIFY(path.startsWith(m_folder + QStringLiteral("/95book-")));
        QCOMPARE(QString::fromUtf8(contentOf(path)), entries);
        first.lease.reset();

        // The next change replaces the backup that held those notes; the file
        // keeps them and grows by the note set aside now.
        QVERIFY(writeNote(twin, 3, QStringLiteral("the third")));
        clock.day = QDate(2027, 4, 1);
        // Paragraph 3 goes now. This time the backup is the twin with three paragraphs, so the
        // file is the one place left that has notes 4 and 5.
        writeOriginal(2);
        const TwinOutcome second = twins.prepare(m_original);
        QCOMPARE(second.kind, TwinOutcome::Kind::Remade);
        QVERIFY(readNote(second.backupPath, 4).isNull());
        QCOMPARE(second.setAsidePath, path);
        QCOMPARE(QString::fromUtf8(contentOf(path)),
            entries + book
                + QStringLiteral("ID: 3\r\nDate: 2027-04-01\r\nNote:\r\n    the third\r\n\r\n"));
    }

    void aNoteThatCannotBeSetAsideKeepsTheEarlierTwin()
    {
        writeOriginal(3);
        TwinBooks twins(m_folder, copyTwin);
        const QString twin = twins.prepare(m_original).twinPath;
        QVERIFY(writeNote(twin, 3, QStringLiteral("nowhere to go")));
        // Something that is not a file stands where the notes would be kept.
        QVERIFY(QDir().mkpath(twin.chopped(7) + QStringLiteral(".notes-set-aside.txt")));
        // Without paragraph 3 its note has to be set aside, which the directory at that path
        // prevents. The remake is then given up as a whole, so the note is not lost.
        writeOriginal(2);
        const TwinOutcome outcome = twins.prepare(m_original);
        QCOMPARE(outcome.kind, TwinOutcome::Kind::KeptAfterFailure);
        QVERIFY2(outcome.error.startsWith(QStringLiteral("cannot keep the notes set aside in ")),
            qPrintable(outcome.error));
        QCOMPARE(readNote(twin, 3).toString(), QStringLiteral("nowhere to go"));
    }

    void aChangeInsideTheFirstPagesIsSeenWithSizeAndTimeKept()
    {
        writeOriginal(5);
        TwinBooks twins(m_folder, copyTwin);
        QCOMPARE(twins.prepare(m_original).kind, TwinOutcome::Kind::Made);
        const QDateTime modified = QFileInfo(m_original).lastModified();
        QVERIFY(writeNote(m_original, 1, QStringLiteral("same size? no matter")));
        QFile file(m_original);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Put back after the note is written, since the write itself sets a new time. The date
        // then gives nothing away, and prepare has to look into the file to see the change.
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        QCOMPARE(twins.prepare(m_original).kind, TwinOutcome::Kind::Remade);
    }

    void theTwinIsNotMadeAgainWhileAnotherCopyHasItOpen()
    {
        writeOriginal(3);
        // Two objects on the same folder act as two running copies of the program; a lease held
        // through one has to stop the other.
        TwinBooks mine(m_folder, copyTwin);
        TwinBooks other(m_folder, copyTwin);
        TwinOutcome held = other.prepare(m_original);
        QCOMPARE(held.kind, TwinOutcome::Kind::Made);
        QVERIFY(writeNote(held.twinPath, 1, QStringLiteral("kept")));

        // The same three paragraphs again: the later time is enough to call for a remake.
        writeOriginal(3);
        TwinOutcome inUse = mine.prepare(m_original);
        QCOMPARE(inUse.kind, TwinOutcome::Kind::StaleInUse);
        QCOMPARE(readNote(inUse.twinPath, 1).toString(), QStringLiteral("kept"));
        // The lease of this outcome goes too, so that none is left on the twin when prepare runs
        // again.
        inUse.lease.reset();

        held.lease.reset(); // the other copy ends
        const TwinOutcome later = mine.prepare(m_original);
        QCOMPARE(later.kind, TwinOutcome::Kind::Remade);
        QCOMPARE(readNote(later.twinPath, 1).toString(), QStringLiteral("kept"));
    }

    // A twin whose notes cannot all be read (a damaged page) is not put
    // aside as the backup with its notes left behind: it stays as it was.
    void aTwinWhoseNotesCannotBeReadIsNotReplaced()
    {
        // Enough paragraphs for many pages, so that damage to the second half leaves the start of
        // the file, with its header, intact.
        writeOriginal(3000);
        TwinBooks twins(m_folder, copyTwin);
        TwinOutcome made = twins.prepare(m_original);
        QCOMPARE(made.kind, TwinOutcome::Kind::Made);
        made.lease.reset();
        QVERIFY(writeNote(made.twinPath, 3000, QStringLiteral("written here")));
        {
            QFile twin(made.twinPath);
            QVERIFY(twin.open(QIODevice::ReadWrite));
            // Half the size, rounded down to a multiple of 4096: for 413696 bytes, half is 206848
            // and the result 204800. The block around this closes the file, so the damage is
            // written out before prepare reads it.
            const qint64 half = twin.size() / 2 / 4096 * 4096;
            QVERIFY(twin.seek(half));
            twin.write(QByteArray(int(twin.size() - half), '\xff'));
        }
        const QByteArray damaged = contentOf(made.twinPath);

        writeOriginal(3000);
        const TwinOutcome outcome = twins.prepare(m_original);
        QCOMPARE(outcome.kind, TwinOutcome::Kind::Failed);
        QVERIFY2(outcome.error.startsWith(QStringLiteral("the notes written here cannot be read")),
            qPrintable(outcome.error));
        QCOMPARE(contentOf(made.twinPath), damaged);
        // chopped(7) takes off as many characters as ".sqlite" has, to build the name of the
        // backup from that of the twin.
        QVERIFY(!QFileInfo::exists(made.twinPath.chopped(7) + QStringLiteral(".backup.sqlite")));
    }

    void aFailedMakeLeavesTheTwinAsItWas()
    {
        writeOriginal(3);
        TwinBooks twins(m_folder, copyTwin);
        const QString twin = twins.prepare(m_original).twinPath;
        QVERIFY(writeNote(twin, 1, QStringLiteral("safe")));
        writeOriginal(3);
        // Leaves a half-written file behind before it fails. The checks below show that it did not
        // go over the twin and that prepare removed it.
        TwinBooks failing(m_folder, [](const QString &, const QString &to, QString *error) {
            QFile half(to);
            half.open(QIODevice::WriteOnly);
            half.write("half made");
            *error = QStringLiteral("damaged: its list of tables cannot be read");
            return false;
        });
        TwinOutcome failed = failing.prepare(m_original);
        // The book stays readable through its earlier twin, notes and all.
        QCOMPARE(failed.kind, TwinOutcome::Kind::KeptAfterFailure);
        QVERIFY(failed.usable());
        QCOMPARE(failed.twinPath, twin);
        QCOMPARE(failed.error, QStringLiteral("damaged: its list of tables cannot be read"));
        QCOMPARE(readNote(twin, 1).toString(), QStringLiteral("safe"));
        QCOMPARE(
            QDir(m_folder).entryList({ QStringLiteral("*making*") }, QDir::Files), QStringList());
        failed.lease.reset();

        // The next start tries again, and carries the note over.
        const TwinOutcome mended = twins.prepare(m_original);
        // The failed attempt must not record the changed original as dealt with, or this call
        // would find the twin Fresh and leave it old.
        QCOMPARE(mended.kind, TwinOutcome::Kind::Remade);
        QCOMPARE(readNote(mended.twinPath, 1).toString(), QStringLiteral("safe"));
    }

    void aFirstMakeThatFailsLeavesNoTwin()
    {
        writeOriginal(3);
        TwinBooks failing(m_folder, [](const QString &, const QString &, QString *error) {
            *error = QStringLiteral("not an Access database");
            return false;
        });
        // There is no earlier twin to fall back on, so the outcome is Failed instead of
        // KeptAfterFailure, with the maker's own text as the error.
        const TwinOutcome failed = failing.prepare(m_original);
        QCOMPARE(failed.kind, TwinOutcome::Kind::Failed);
        QVERIFY(!failed.usable());
        QCOMPARE(failed.error, QStringLiteral("not an Access database"));
    }
};

// The class is declared in a .cpp file, so the moc file included below has to supply the code
// behind Q_OBJECT; without it the test does not link.
QTEST_GUILESS_MAIN(TestTwinBook)
#include "tst_twinbook.moc"
