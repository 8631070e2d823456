/*
 * Calls saveTextFile directly, without the program's windows, and checks the file written, the
 * path returned and what the user was asked or told. Each test queues file names and overwrite
 * answers in the scripted prompts, which the common dialog uses in place of real ones. An empty
 * result stands for every way of not saving: a cancel, a No to overwriting, or a failed write, and
 * only the last brings a message.
 */
#include "commondialog.h"
#include "scriptedprompts.h"
#include "textfilesave.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Only the start of the message: " as ", the path, a colon, a blank line and the system's reason
// follow it.
const QString kPageNotSaved = QStringLiteral("The page could not be saved");
}

class TestTextFileSave : public QObject {
    Q_OBJECT

private slots:
    void init();
    void writesTheChosenPathAsGiven();
    void offersTheLastChosenFileToEveryFeature();
    void overwriteNoKeepsTheFileAndYesReplacesItWhole();
    void cancelWritesNothing();
    void aPlaceThatCannotBeWrittenIsToldWithItsReason();

private:
    // Gives "(missing)" when the file cannot be opened, so that it is not mistaken for an empty
    // one.
    QByteArray contentsOf(const QString &name) const
    {
        QFile file(m_dir->filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared before m_cdlPrint, which is built on it, and so destroyed after it.
    ScriptedPrompts m_prompts;
    std::unique_ptr<CommonDialog> m_cdlPrint;
};

void TestTextFileSave::init()
{
    // Replacing the pointer deletes the previous test's folder with its files, so no cleanup() is
    // needed.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_prompts = {};
    // A new dialog has no file name remembered, which the check of the first suggested folder
    // depends on.
    m_cdlPrint = std::make_unique<CommonDialog>(m_prompts);
}

void TestTextFileSave::writesTheChosenPathAsGiven()
{
    const QString path = m_dir->filePath("notes");
    m_prompts.fileNames.push_back(path);
    QCOMPARE(saveTextFile(*m_cdlPrint, "Save current page as text", QString::fromUtf8("\"á\"\r\n"),
                 kPageNotSaved),
        std::optional<QString>(path));
    // The letter á is written as the single byte E1, not as the two bytes of UTF-8, and the CR LF
    // passes through unchanged.
    QCOMPARE(contentsOf("notes"), QByteArray("\"\xE1\"\r\n"));
    // The dialog's *.txt filter does not add an extension to a name typed without one.
    QVERIFY(!QFile::exists(path + ".txt"));
    QCOMPARE(m_prompts.saveDialogs.size(), 1);
    QCOMPARE(m_prompts.saveDialogs[0].caption, QStringLiteral("Save current page as text"));
    QCOMPARE(m_prompts.saveDialogs[0].filter, QStringLiteral("Text File (*.txt)"));
    QVERIFY(m_prompts.questions.isEmpty());
    QVERIFY(m_prompts.messages.isEmpty());
}

void TestTextFileSave::offersTheLastChosenFileToEveryFeature()
{
    // The first save chooses a file and the second is cancelled, so the second dialog shows what
    // was remembered.
    m_prompts.fileNames = { m_dir->filePath("first.txt"), std::nullopt };
    QVERIFY(saveTextFile(*m_cdlPrint, "Save current page as text", "a", kPageNotSaved));
    QVERIFY(!saveTextFile(*m_cdlPrint, "Save Feast Writings", "b", kPageNotSaved));

    QCOMPARE(m_prompts.saveDialogs.size(), 2);
    // Before any choice the dialog opens in the documents (or home) folder.
    QCOMPARE(m_prompts.saveDialogs[0].suggested, CommonDialog::initialFolder());
    QVERIFY(QDir(CommonDialog::initialFolder()).exists());
    QCOMPARE(m_prompts.saveDialogs[1].caption, QStringLiteral("Save Feast Writings"));
    QCOMPARE(m_prompts.saveDialogs[1].suggested, m_dir->filePath("first.txt"));
    // A cancel keeps the name chosen before.
    QCOMPARE(m_cdlPrint->FileName, m_dir->filePath("first.txt"));
}

void TestTextFileSave::overwriteNoKeepsTheFileAndYesReplacesItWhole()
{
    const QString path = m_dir->filePath("old.txt");
    {
        // The inner block closes the file, so its contents are on disk before the first save looks
        // at it.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents, longer than the new ones\r\n");
    }
    // The same path is chosen twice, and the answers are No, then Yes.
    m_prompts.fileNames = { path, path };
    m_prompts.answers = { false, true };

    QVERIFY(!saveTextFile(*m_cdlPrint, "Save current page as text", "new", kPageNotSaved));
    QCOMPARE(contentsOf("old.txt"), QByteArray("old contents, longer than the new ones\r\n"));
    QCOMPARE(m_prompts.questions, QStringList { "File Exists. Overwrite it?" });

    QCOMPARE(saveTextFile(*m_cdlPrint, "Save current page as text", "new", kPageNotSaved),
        std::optional<QString>(path));
    // An exact match also shows that no tail of the longer old text is left.
    QCOMPARE(contentsOf("old.txt"), QByteArray("new"));
    QCOMPARE(m_prompts.questions.size(), 2);
    QVERIFY(m_prompts.messages.isEmpty());
}

void TestTextFileSave::cancelWritesNothing()
{
    m_prompts.fileNames = { std::nullopt };
    QVERIFY(!saveTextFile(*m_cdlPrint, "Save current page as text", "a", kPageNotSaved));
    QVERIFY(QDir(m_dir->path()).isEmpty());
    QVERIFY(m_prompts.messages.isEmpty());
}

void TestTextFileSave::aPlaceThatCannotBeWrittenIsToldWithItsReason()
{
    const QString inMissingFolder = m_dir->filePath("missing/page.txt");
    m_prompts.fileNames = { inMissingFolder, "/proc/orvalis-page.txt" };
    QVERIFY(!saveTextFile(*m_cdlPrint, "Save current page as text", "a", kPageNotSaved));
    QVERIFY(!saveTextFile(*m_cdlPrint, "Save current page as text", "a", kPageNotSaved));
    QVERIFY(QDir(m_dir->path()).isEmpty());
    // Neither file exists, so the overwrite question must not come before the failure.
    QVERIFY(m_prompts.questions.isEmpty());
    QCOMPARE(m_prompts.messages.size(), 2);
    QCOMPARE(m_prompts.messages[0].icon, MessageIcon::Exclamation);
    const QStringList told = m_prompts.texts();
    QVERIFY2(told[0].startsWith("The page could not be saved as " + inMissingFolder + ":\r\n\r\n"),
        qPrintable(told[0]));
    // The system's own text for a missing folder.
    QVERIFY2(told[0].contains("No such file or directory"), qPrintable(told[0]));
    QVERIFY2(told[1].startsWith("The page could not be saved as /proc/orvalis-page.txt:\r\n\r\n"),
        qPrintable(told[1]));
    // The reason is the system's, never empty.
    QVERIFY(told[1].size()
        > QStringLiteral("The page could not be saved as /proc/orvalis-page.txt:\r\n\r\n").size());
}

QTEST_MAIN(TestTextFileSave)
#include "tst_textfilesave.moc"
