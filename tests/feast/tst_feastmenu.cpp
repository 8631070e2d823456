/*
 * Starts the whole program on a scratch folder holding two small books, then drives the feast
 * wizard through the menu action as a user would. Each test gets a fresh Application from init(),
 * and cleanup() destroys it and flushes pending deletions before the folder is reset for the next
 * one. The tests follow data in two directions: which book a wizard reads when the main window
 * moves on, and how a typed community name reaches the settings file and a later load.
 */
#include "application.h"
#include "feastpreparation.h"
#include "feastwizard.h"
#include "mainwindow.h"
#include "settings/settingsstore.h"
#include "testbook.h"
#include "testprogramfolder.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

// The wizard in the running program: the Tools menu, the book it reads, the
// community name in the settings store.
class TestFeastMenu : public QObject {
    Q_OBJECT

    TestProgramFolder m_folder;
    std::unique_ptr<Application> m_app;
    // Borrowed from m_app, so it is valid only between init() and cleanup(). Each init() fetches
    // it again from the new Application.
    FeastPreparation *m_feast = nullptr;

    MainWindow *main() const { return m_app->mainWindow(); }
    QAction *menuEntry() const { return main()->menu().feastWizard; }
    static void runDeferredDeletes()
    {
        // A null receiver with the DeferredDelete type carries out every pending deleteLater() at
        // once, without waiting for an event loop to come round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void init()
    {
        m_folder.reset();
        TestBookSettings first;
        first.name = QStringLiteral("First Book");
        QVERIFY(writeTestBook(
            m_folder.bookPath(QStringLiteral("95a.mdb")), numberedParagraphs(12), first));
        TestBookSettings second;
        second.name = QStringLiteral("Second Book");
        QVERIFY(writeTestBook(
            m_folder.bookPath(QStringLiteral("95b.mdb")), numberedParagraphs(30), second));
        m_app = m_folder.start();
        QVERIFY(m_app);
        m_feast = m_app->feast();
        QVERIFY(m_feast);
    }
    void cleanup()
    {
        m_app.reset();
        runDeferredDeletes();
    }

    void toolsEntryOpensOneWizardOverTheMainWindow()
    {
        QVERIFY(menuEntry()->isEnabled());
        QCOMPARE(menuEntry()->text(), QStringLiteral("&Feast Preparation Wizard..."));
        menuEntry()->trigger();
        FeastWizard *wizard = m_feast->wizard();
        QVERIFY(wizard);
        QVERIFY(wizard->isVisible());
        QVERIFY(!wizard->isModal());
        QCOMPARE(wizard->parentWidget(), main());
        menuEntry()->trigger();
        QCOMPARE(m_feast->wizard(), wizard);
        QCOMPARE(main()->findChildren<FeastWizard *>().size(), 1);
        QVERIFY(main()->isEnabled());
    }

    void wizardKeepsTheBookItOpenedWith()
    {
        menuEntry()->trigger();
        QCOMPARE(m_feast->wizard()->dataFeast().databaseFile(), main()->dataMain().databaseFile());
        QCOMPARE(m_feast->wizard()->dataFeast().recordCount(), 12);

        // Index 1 is the second book. The two books differ in length, 12 and 30 paragraphs, so the
        // record count alone tells which one a window is reading.
        main()->DoBookChange(1);
        QCOMPARE(main()->dataMain().recordCount(), 30);
        QCOMPARE(m_feast->wizard()->dataFeast().recordCount(), 12);
        QVERIFY(m_feast->wizard()->dataFeast().databaseFile().endsWith(QStringLiteral("95a.mdb")));

        m_feast->wizard()->close();
        // The closed wizard has to be really gone here, since triggering the entry while one
        // exists only brings back the same object with its old book.
        runDeferredDeletes();
        menuEntry()->trigger();
        QVERIFY(m_feast->wizard()->dataFeast().databaseFile().endsWith(QStringLiteral("95b.mdb")));
        QCOMPARE(m_feast->wizard()->dataFeast().recordCount(), 30);
    }

    void communityNameIsStoredAtOnceAndReadBackAtTheNextStart()
    {
        menuEntry()->trigger();
        auto *box
            = m_feast->wizard()->findChild<QPlainTextEdit *>(QStringLiteral("txtCommunityName"));
        box->setPlainText(QStringLiteral("The LSA of Leeds"));
        m_feast->wizard()->findChild<QPushButton *>(QStringLiteral("cmdNext(0)"))->click();

        QSettings file(m_folder.settingsPath(), QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("Settings/Communityname")).toString(),
            QStringLiteral("The LSA of Leeds"));
        QCOMPARE(m_app->settings().CommunityName, QStringLiteral("The LSA of Leeds"));

        // The next start reads the key as "CommunityName".
        SettingsStore store(file);
        AppSettings next;
        LoadSettings(store, next, 1);
        QCOMPARE(next.CommunityName, QStringLiteral("The LSA of Leeds"));
    }
};

QTEST_MAIN(TestFeastMenu)
#include "tst_feastmenu.moc"
