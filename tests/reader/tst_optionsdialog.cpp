/*
 * Drives the options dialog through its named controls and checks the sample line, the working
 * copy and the signals that hand the choices back. Before each test function and data row, init()
 * builds a main window, clears the scripted answers and opens a dialog on the settings from
 * current(). A test queues the answers its choosers are to give, clicks, and compares
 * workingCopy() or m_accepted with current() changed only in the expected fields. The tests that
 * wait for the dialog to disappear run the deferred deletes first.
 */
#include "displaylook.h"
#include "optionsdialog.h"
#include "scriptedprompts.h"
#include "windowedprompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Lets a pointer to a colour field travel through addColumn() and QFETCH as a test data column.
Q_DECLARE_METATYPE(qint32 DisplaySettings::*)

class TestOptionsDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_main;
    // Choosers take their answers from its queues, and an empty queue counts as a cancel. What a
    // chooser was asked is kept in fontAsked and colorAsked.
    ScriptedPrompts m_prompts;
    // Turns null by itself when the dialog is destroyed, which is how the tests see that it has
    // gone.
    QPointer<OptionsDialog> m_dialog;
    // One entry for each accepted signal since init(), so comparing the whole list also catches a
    // signal sent twice.
    QList<DisplaySettings> m_accepted;

    // The starting point of the tests. The two colours differ in every channel, so a mix-up
    // between text and background shows.
    static DisplaySettings current()
    {
        DisplaySettings settings;
        settings.FontName = QStringLiteral("Arial");
        settings.FontSize = 14;
        // Flags hold -1 for on and 0 for off, the same values the tests expect back after a font
        // has been chosen.
        settings.FontBold = -1;
        settings.FontItalic = 0;
        settings.ParagraphsPerPage = 4;
        settings.ForeColor = packedColor(10, 20, 30);
        settings.BackColor = packedColor(200, 210, 220);
        settings.NoteHeight = 900;
        settings.ViewNote = false;
        return settings;
    }

    void open(Prompts &prompts)
    {
        m_dialog = new OptionsDialog(prompts, current(), m_main.get());
        // Connected before the dialog is shown, so that no accepted signal can be missed.
        connect(m_dialog, &OptionsDialog::accepted, this,
            [this](const DisplaySettings &settings) { m_accepted.append(settings); });
        m_dialog->show();
        m_dialog->activateWindow();
        // Activation arrives as an event. Without this pass the dialog might not be active yet,
        // and the test that activates another window would have nothing to take the activation
        // from.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), m_dialog.data());
    }
    // Both the object name and the control type have to match, otherwise the result is null.
    template <typename Control> Control *control(const QString &name) const
    {
        return m_dialog->findChild<Control *>(name);
    }
    QPushButton *button(const char *name) const
    {
        return control<QPushButton>(QLatin1String(name));
    }
    QLineEdit *sample() const { return control<QLineEdit>(QStringLiteral("txtSample")); }
    // deleteLater() only posts an event that waits for the event loop. Sending the DeferredDelete
    // events to all receivers, which the null stands for, carries the deletions out at once.
    static void runDeferredDeletes()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Reads the font and palette the sample line really has, not the stored settings, so it
    // catches a change that reached the working copy but not the screen. Any flag other than 0
    // counts as on.
    void verifySampleShows(const DisplaySettings &settings)
    {
        const QFont font = sample()->font();
        // The face named, or its stand-in where it is missing here.
        QCOMPARE(font.family(), displayFace(settings.FontName));
        QCOMPARE(font.pointSize(), int(settings.FontSize));
        QCOMPARE(font.bold(), settings.FontBold != 0);
        QCOMPARE(font.italic(), settings.FontItalic != 0);
        const QColor fore(
            redOf(settings.ForeColor), greenOf(settings.ForeColor), blueOf(settings.ForeColor));
        const QColor back(
            redOf(settings.BackColor), greenOf(settings.BackColor), blueOf(settings.BackColor));
        QCOMPARE(sample()->palette().color(QPalette::Text), fore);
        QCOMPARE(sample()->palette().color(QPalette::Base), back);
    }

private slots:
    void init()
    {
        // The main window comes first because open() passes it to the dialog, and it is shown so
        // that a test can activate it later.
        m_main = std::make_unique<QWidget>();
        m_main->show();
        m_prompts = ScriptedPrompts();
        m_accepted.clear();
        open(m_prompts);
    }
    void cleanup() { m_main.reset(); }

    // "Open where I left off" is on and "Ignore accents and vowel marks when
    // finding" off until the program says otherwise; Ok hands both back.
    void readingOptionsAreNamedAndHandedBack()
    {
        auto *resume = control<QCheckBox>(QStringLiteral("chkOpenWhereLeftOff"));
        auto *accents = control<QCheckBox>(QStringLiteral("chkIgnoreAccents"));
        QCOMPARE(resume->accessibleName(), QStringLiteral("Open where I left off"));
        QCOMPARE(accents->accessibleName(),
            QStringLiteral("Ignore accents and vowel marks when finding"));
        QVERIFY(resume->isChecked());
        QVERIFY(!accents->isChecked());
        // Both boxes are then turned to the opposite of their defaults, so the expected false,
        // true differs from what an untouched or swapped pair would give: true, false.
        QSignalSpy chosen(m_dialog.data(), &OptionsDialog::readingOptionsAccepted);
        resume->setChecked(false);
        accents->setChecked(true);
        control<QPushButton>(QStringLiteral("cmdOptions(0)"))->click();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first(), (QList<QVariant> { false, true }));
    }

    void openingShowsTheCurrentSettings()
    {
        QCOMPARE(control<QComboBox>(QStringLiteral("cboParagraphsPerPage"))->currentText(),
            QStringLiteral("4"));
        QCOMPARE(sample()->text(), QStringLiteral("Sample"));
        QCOMPARE(sample()->alignment(), Qt::AlignCenter);
        verifySampleShows(current());
        QCOMPARE(m_dialog->workingCopy(), current());
    }

    // A tie goes to the even neighbour: 10.5 gives 10 and 11.5 gives 12. Rounding halves up would
    // turn 10.5 into 11, and cutting the fraction off would turn 11.5 into 11, so the two rows
    // together pin the rule.
    void fontSizeIsRoundedHalfToEven_data()
    {
        QTest::addColumn<double>("chosen");
        QTest::addColumn<int>("kept");
        QTest::newRow("10.5") << 10.5 << 10;
        QTest::newRow("11.5") << 11.5 << 12;
        QTest::newRow("whole") << 9.0 << 9;
        // Sizes are held between 4 and 144, so 32000 comes back as 144 and 2 as 4.
        QTest::newRow("too large to show") << 32000.0 << 144;
        QTest::newRow("too small to read") << 2.0 << 4;
    }
    void fontSizeIsRoundedHalfToEven()
    {
        QFETCH(double, chosen);
        QFETCH(int, kept);
        // Bold off and italic on are the reverse of current(), so both flags have to change.
        m_prompts.fonts.push_back(
            FontChoice { QStringLiteral("Courier New"), chosen, false, true });
        button("cmdChangeFont")->click();

        // The chooser must open on the font in use, Arial 14 bold, and be asked just once.
        QCOMPARE(m_prompts.fontAsked.size(), 1);
        const FontChoice asked = m_prompts.fontAsked[0];
        QCOMPARE(asked.name, QStringLiteral("Arial"));
        QCOMPARE(asked.pointSize, 14.0);
        QVERIFY(asked.bold && !asked.italic);
        DisplaySettings expected = current();
        expected.FontName = QStringLiteral("Courier New");
        expected.FontSize = qint16(kept);
        expected.FontBold = 0;
        expected.FontItalic = -1;
        QCOMPARE(m_dialog->workingCopy(), expected);
        verifySampleShows(expected);
    }

    void coloursComeBackIntoTheirOwnField_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<qint32 DisplaySettings::*>("field");
        QTest::newRow("Text Color") << "cmdColor" << &DisplaySettings::ForeColor;
        QTest::newRow("Back Color") << "cmdBackColor" << &DisplaySettings::BackColor;
    }
    void coloursComeBackIntoTheirOwnField()
    {
        QFETCH(QString, buttonName);
        QFETCH(qint32 DisplaySettings::*, field);
        m_prompts.colors.push_back(quint32(packedColor(1, 2, 3)));
        control<QPushButton>(buttonName)->click();

        // The chooser starts from the colour of its own field: for the text colour that is 10, 20,
        // 30 and not the background's 200, 210, 220.
        QCOMPARE(m_prompts.colorAsked, QList<quint32> { quint32(current().*field) });
        DisplaySettings expected = current();
        // Only the field under test takes the new colour; comparing the whole copy shows that the
        // other one kept its value.
        expected.*field = packedColor(1, 2, 3);
        QCOMPARE(m_dialog->workingCopy(), expected);
        verifySampleShows(expected);
    }

    void cancellingAChooserChangesNothing_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::newRow("Font") << "cmdChangeFont";
        QTest::newRow("Text Color") << "cmdColor";
        QTest::newRow("Back Color") << "cmdBackColor";
    }
    void cancellingAChooserChangesNothing()
    {
        QFETCH(QString, buttonName);
        control<QPushButton>(buttonName)->click(); // nothing queued: the chooser is cancelled
        // One chooser in total was asked. Without this check a button that did nothing at all
        // would pass.
        QCOMPARE(m_prompts.fontAsked.size() + m_prompts.colorAsked.size(), 1);
        QCOMPARE(m_dialog->workingCopy(), current());
        verifySampleShows(current());
    }

    void okHandsBackTheWorkingCopy_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("Ok clicked") << false;
        QTest::newRow("Enter") << true;
    }
    void okHandsBackTheWorkingCopy()
    {
        QFETCH(bool, byEnter);
        // The list starts at 1, so index 2 stands for 3 paragraphs.
        control<QComboBox>(QStringLiteral("cboParagraphsPerPage"))->setCurrentIndex(2);
        m_prompts.fonts.push_back(FontChoice { QStringLiteral("Courier New"), 12, false, false });
        button("cmdChangeFont")->click();
        // Enter is pressed in the list and not on the Ok button, so the dialog itself has to take
        // the key as Ok.
        if (byEnter)
            QTest::keyClick(
                control<QComboBox>(QStringLiteral("cboParagraphsPerPage")), Qt::Key_Return);
        else
            button("cmdOptions(0)")->click();

        DisplaySettings expected = current();
        expected.ParagraphsPerPage = 3;
        expected.FontName = QStringLiteral("Courier New");
        expected.FontSize = 12;
        expected.FontBold = 0;
        // Exactly one signal, carrying both the list choice and the chosen font.
        QCOMPARE(m_accepted, QList<DisplaySettings> { expected });
        runDeferredDeletes();
        QVERIFY(m_dialog.isNull());
    }

    // clicked is the index of the radio button, 0 for the observed dates and 1 for the table. The
    // choice comes back on Ok even when it is the one already set; after Cancel the list stays
    // empty.
    void feastDatesChoiceComesBackOnOk_data()
    {
        QTest::addColumn<bool>("fixedBefore");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QList<FeastDates>>("handedBack");
        QTest::newRow("to the fixed table")
            << false << 1 << true << QList<FeastDates> { FeastDates::FixedTable };
        QTest::newRow("back to the observed dates")
            << true << 0 << true << QList<FeastDates> { FeastDates::Observed };
        QTest::newRow("unchanged")
            << true << 1 << true << QList<FeastDates> { FeastDates::FixedTable };
        QTest::newRow("cancelled") << false << 1 << false << QList<FeastDates> {};
    }
    void feastDatesChoiceComesBackOnOk()
    {
        QFETCH(bool, fixedBefore);
        QFETCH(int, clicked);
        QFETCH(bool, ok);
        QFETCH(QList<FeastDates>, handedBack);
        // The dialog from init() was opened without a choice of feast dates, so it makes way for
        // one that is given the choice to start from.
        m_dialog->close();
        runDeferredDeletes();
        m_dialog = new OptionsDialog(m_prompts, current(), m_main.get(),
            fixedBefore ? FeastDates::FixedTable : FeastDates::Observed);
        QList<FeastDates> chosen;
        connect(m_dialog, &OptionsDialog::feastDatesAccepted, this,
            [&chosen](FeastDates dates) { chosen.append(dates); });
        m_dialog->show();
        auto *observed = control<QRadioButton>(QStringLiteral("optFeastDates(0)"));
        auto *table = control<QRadioButton>(QStringLiteral("optFeastDates(1)"));
        QCOMPARE(observed->text(), QStringLiteral("as observed since 2015"));
        QCOMPARE(table->text(), QStringLiteral("fixed table"));
        QCOMPARE(control<QLabel>(QStringLiteral("lblFeastDates"))->text(),
            QStringLiteral("Feast dates:"));
        QCOMPARE(table->isChecked(), fixedBefore);
        QCOMPARE(observed->isChecked(), !fixedBefore);
        QTest::mouseClick(clicked == 0 ? observed : table, Qt::LeftButton);
        button(ok ? "cmdOptions(0)" : "cmdOptions(1)")->click();
        QCOMPARE(chosen, handedBack);
    }

    void leavingWithoutOkHandsBackNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("another window activated") << "another window";
    }
    void leavingWithoutOkHandsBackNothing()
    {
        QFETCH(QString, how);
        // A font is changed first, so that there is an edit to lose on each way out.
        m_prompts.fonts.push_back(FontChoice { QStringLiteral("Courier New"), 20, false, false });
        button("cmdChangeFont")->click();
        if (how == QLatin1String("Cancel")) {
            button("cmdOptions(1)")->click();
        } else if (how == QLatin1String("Esc")) {
            // The key goes to whichever control has the focus, as it would from a keyboard.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            m_main->activateWindow();
            QCoreApplication::processEvents();
        }
        QVERIFY(m_accepted.isEmpty());
        runDeferredDeletes();
        QVERIFY(m_dialog.isNull());
    }

    // Activating the main window closes the dialog, as the test before shows. A chooser the dialog
    // opened itself also takes the activation away, yet must leave it open.
    void itsOwnChoosersAreNotAnotherWindow()
    {
        m_dialog->close();
        WindowedPrompts prompts(m_main.get());
        open(prompts);
        prompts.script.fonts.push_back(
            FontChoice { QStringLiteral("Courier New"), 12, false, false });
        prompts.script.colors.push_back(quint32(packedColor(1, 2, 3)));
        button("cmdChangeFont")->click();
        button("cmdColor")->click();
        // Lets a close set off by the change of activation happen before the checks look for it.
        QCoreApplication::processEvents();
        // Two activations, one for the font and one for the colour, show that the choosers really
        // came up as windows.
        QCOMPARE(prompts.windowsActivated, 2);
        QVERIFY(!m_dialog.isNull() && m_dialog->isVisible());
        QCOMPARE(QApplication::activeWindow(), m_dialog.data());
        QCOMPARE(m_dialog->workingCopy().ForeColor, packedColor(1, 2, 3));
        // The dialog was opened on the local prompts, so it is closed before they go out of scope.
        m_dialog->close();
    }
};

QTEST_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"
