/*
 * Drives the go-to dialog over a bare main window with scripted prompts in place of message boxes.
 * open() builds the dialog, records the pages it asks for in m_requested and makes it active; the
 * tests then type, click or move the activation. Results are read from that list, from the
 * messages and beeps of the prompts, and from whether the dialog was deleted. One test replaces
 * the prompts with a kind that opens a window, to tell the dialog's own message from a foreign
 * window.
 */
#include "gotodialog.h"
#include "scriptedprompts.h"
#include "windowedprompts.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

// The book of these tests has the pages 3 to 165.
class TestGotoDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_main;
    ScriptedPrompts m_prompts;
    // Null once the dialog is deleted, so a test can tell closed from merely hidden.
    QPointer<GotoDialog> m_dialog;
    // A list rather than the last page, so that a page requested twice, or one requested on
    // Cancel, is noticed.
    QList<double> m_requested;

    // Shows the dialog over the main window and makes it the active window.
    void open(Prompts &prompts)
    {
        m_dialog = new GotoDialog(prompts, 3, 165, m_main.get());
        connect(m_dialog, &GotoDialog::goRequested, this,
            [this](double page) { m_requested.append(page); });
        m_dialog->show();
        m_dialog->activateWindow();
        QCoreApplication::processEvents();
        // A failed QCOMPARE only returns from this helper and does not stop the test that called
        // it.
        QCOMPARE(QApplication::activeWindow(), m_dialog.data());
    }
    QComboBox *entry() const { return m_dialog->findChild<QComboBox *>(QStringLiteral("cmbPage")); }
    QPushButton *button(int index) const
    {
        return m_dialog->findChild<QPushButton *>(QStringLiteral("cmdGoto(%1)").arg(index));
    }
    void activateMainWindow()
    {
        m_main->activateWindow();
        QCoreApplication::processEvents();
    }
    // WA_DeleteOnClose deletes later; this is that "later".
    static void runDeferredDeletes()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void init()
    {
        m_main = std::make_unique<QWidget>();
        m_main->show();
        // Empties the messages and beeps of the test before. It has to happen before open(), which
        // hands these prompts to the new dialog.
        m_prompts = ScriptedPrompts();
        m_requested.clear();
        open(m_prompts);
    }
    void cleanup() { m_main.reset(); }

    void listsEveryPageOfTheBookWithTheFirstSelected()
    {
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Go to page..."));
        // Both ends count: 165 - 3 + 1 = 163 entries, so the last one has index 162.
        QCOMPARE(entry()->count(), 163);
        QCOMPARE(entry()->itemText(0), QStringLiteral("3"));
        QCOMPARE(entry()->itemText(162), QStringLiteral("165"));
        QCOMPARE(entry()->currentText(), QStringLiteral("3"));
        QVERIFY(entry()->isEditable());
    }

    void goReadsTheNumberAtTheStartOfTheEntry_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("page");
        // The entries and the range are tst_gotoentry's table; here, one
        // entry the dialog goes to and one it refuses.
        QTest::newRow("digits then letters") << "12abc" << true << 12.0;
        // One past the last page, 165. The page column is not read for a refused entry; 0.0 just
        // fills it.
        QTest::newRow("one above") << "166" << false << 0.0;
    }
    void goReadsTheNumberAtTheStartOfTheEntry()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(double, page);
        entry()->setEditText(typed);
        button(0)->click();
        if (accepted) {
            QCOMPARE(m_requested, QList<double> { page });
            QVERIFY(m_prompts.messages.isEmpty());
            // The dialog deletes itself on closing, so an accepted entry is proved by the null
            // pointer.
            runDeferredDeletes();
            QVERIFY(m_dialog.isNull());
        } else {
            QVERIFY(m_requested.isEmpty());
            QCOMPARE(m_prompts.messages.size(), 1);
            QCOMPARE(m_prompts.messages[0].text,
                QStringLiteral("Please enter or choose a number between 3 and 165"));
            QCOMPARE(m_prompts.messages[0].icon, MessageIcon::Information);
            // A refusal keeps the dialog open with the focus in the entry, ready for another
            // number.
            QVERIFY(m_dialog->isVisible());
            QVERIFY(entry()->hasFocus());
        }
    }

    void enterPressesGoAndEscapePressesCancel_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QList<double>>("requested");
        QTest::newRow("Enter") << int(Qt::Key_Return) << QList<double> { 12 };
        QTest::newRow("Esc") << int(Qt::Key_Escape) << QList<double> {};
    }
    void enterPressesGoAndEscapePressesCancel()
    {
        QFETCH(int, key);
        QFETCH(QList<double>, requested);
        entry()->setEditText(QStringLiteral("12"));
        // The key goes to the widget with the focus, not straight to a button, so it takes the way
        // a typed key takes. The entry holds 12 in both rows, and Esc must not request it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(m_requested, requested);
        runDeferredDeletes();
        QVERIFY(m_dialog.isNull());
        QVERIFY(m_prompts.messages.isEmpty());
    }

    void cancelClosesWithoutAPage()
    {
        button(1)->click();
        runDeferredDeletes();
        QVERIFY(m_dialog.isNull());
        QVERIFY(m_requested.isEmpty());
    }

    void activatingAnotherWindowBeepsAndBringsTheDialogBack()
    {
        // One round of events is enough for the whole exchange: the main window becomes active,
        // the dialog notices, beeps and takes the activation back.
        activateMainWindow();
        QCOMPARE(m_prompts.beeps, 1);
        QCOMPARE(QApplication::activeWindow(), m_dialog.data());
        QVERIFY(m_dialog->isVisible());
    }

    void switchingToAnotherApplicationIsNotAnotherWindow()
    {
        // No window of this program is active then, which must be told apart from another one
        // being active.
        QApplication::setActiveWindow(nullptr); // what Qt does when another program takes over
        QCOMPARE(m_prompts.beeps, 0);
        QVERIFY(m_dialog->isVisible());
    }

    void itsOwnRangeMessageIsNotAnotherWindow()
    {
        // The dialog from init() is closed first; left open, it would take the new dialog's
        // activation for another window and beep. open() then points m_dialog at the second one.
        m_dialog->close();
        WindowedPrompts prompts(m_main.get());
        open(prompts);
        // 0 is below the first page, 3, so Go brings up the range message.
        entry()->setEditText(QStringLiteral("0"));
        button(0)->click();
        QCoreApplication::processEvents();
        // The message did become the active window once. Without this check the missing beep below
        // would prove nothing.
        QCOMPARE(prompts.windowsActivated, 1);
        QCOMPARE(prompts.script.messages.size(), 1);
        QCOMPARE(prompts.script.beeps, 0);
        QCOMPARE(QApplication::activeWindow(), m_dialog.data());

        activateMainWindow();
        // The exception ends with the message: afterwards another window makes the dialog beep
        // again.
        QCOMPARE(prompts.script.beeps, 1);
        QCOMPARE(QApplication::activeWindow(), m_dialog.data());
        // This dialog was given the local prompts, so it is closed while they still exist.
        m_dialog->close();
    }
};

QTEST_MAIN(TestGotoDialog)
#include "tst_gotodialog.moc"
