/*
 * Drives the wizard through its real buttons, lists and keys, while a fake host supplies the day,
 * the book and scripted answers to dialogs, and records what was asked, stored and printed. One
 * book is written for the whole run, and each test starts with a new host, a new FeastPreparation
 * and an open wizard at step 1. A theme search narrows the wizard's data and opens a selection
 * window, whose OK button fills FeastWritings, and printing and saving read from there. Windows
 * are deleted late, so tests flush deferred deletions before checking that one is gone or opening
 * another.
 */
#include "fakefeasthost.h"
#include "feastpreparation.h"
#include "feastselectwindow.h"
#include "feastwizard.h"
#include "testbook.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSizeGrip>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The wizard over a small book of its own, with a fake host.
class TestFeastWizard : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<FakeFeastHost> m_host;
    // Works on the host it was given, so it must go first. Being declared after m_host gives that
    // order on destruction, and cleanup() keeps the same order by hand.
    std::unique_ptr<FeastPreparation> m_feast;

    FeastWizard *wizard() const { return m_feast->wizard(); }
    template <typename T> T *control(const QString &name) const
    {
        T *found = wizard()->findChild<T *>(name);
        // Callers use the result without a check, so the warning puts the mistyped or renamed
        // control in the log before the null pointer is used.
        if (!found)
            qWarning("no control %s", qPrintable(name));
        return found;
    }
    QPushButton *button(const QString &name) const { return control<QPushButton>(name); }
    QLineEdit *theme() const { return control<QLineEdit>(QStringLiteral("txtConcept")); }
    QComboBox *number() const { return control<QComboBox>(QStringLiteral("cmbNumber")); }
    QString stepLabel() const { return control<QLabel>(QStringLiteral("lblStepNumber"))->text(); }
    // Returns the index of the one visible step frame, -1 when none is visible and -2 when several
    // are. With frames 0 and 3 visible, shown goes from -1 to 0 to -2, and a further visible frame
    // leaves it at -2. A plain "last visible" would hide the case of two frames on top of each
    // other.
    int shownFrame() const
    {
        int shown = -1;
        for (int i = 0; i < FeastWizard::StepCount; ++i) {
            if (control<QGroupBox>(QStringLiteral("famFeast(%1)").arg(i))->isVisible())
                shown = shown == -1 ? i : -2;
        }
        return shown;
    }
    void open()
    {
        // Loads a new wizard only if none is open, otherwise it raises the existing one. A test
        // that wants another day or book must therefore close the wizard and run the deferred
        // deletes before calling this.
        m_feast->showWizard();
        QVERIFY(wizard());
        QVERIFY(QTest::qWaitForWindowExposed(wizard()));
    }
    // Steps 1 to 3 with their defaults, then the theme; Next of step 4.
    void searchTheme(const QString &text, int requested = 5)
    {
        // click() also works on a button whose frame is hidden, so this can be called again while
        // step 4 is showing. Going through step 1 stores the community name in the host as a side
        // effect.
        for (int i = 0; i < 3; ++i)
            button(QStringLiteral("cmdNext(%1)").arg(i))->click();
        // The entries run from 1 to 19, so the index is one less than the number: the default
        // request of 5 selects index 4. Other values of requested must stay within that range.
        number()->setCurrentIndex(requested - 1);
        theme()->setText(text);
        button(QStringLiteral("cmdNext(3)"))->click();
    }
    FeastSelectWindow *selectWindow() const { return wizard()->selectWindow(); }
    QListWidget *list() const
    {
        return selectWindow()->findChild<QListWidget *>(QStringLiteral("lstFeast"));
    }
    void clickLine(int line)
    {
        QListWidgetItem *item = list()->item(line);
        // visualItemRect() answers in viewport coordinates, so a line that is scrolled out of
        // sight would have a rectangle outside the viewport and the click would miss it. A real
        // mouse click is used, rather than setSelected(), to exercise the way the list itself
        // switches lines on and off.
        list()->scrollToItem(item);
        QTest::mouseClick(
            list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(item).center());
    }
    // Steps 1 to 4 with the theme "love", then these lines and OK.
    void chooseWritings(const QList<int> &lines)
    {
        searchTheme(QStringLiteral("love"));
        QVERIFY(selectWindow());
        for (int line : lines)
            clickLine(line);
        // cmdFeastSelect(1) is OK and cmdFeastSelect(0) is Cancel. The lines are counted from 0,
        // and line must exist in the list of twelve that "love" finds.
        selectWindow()->findChild<QPushButton *>(QStringLiteral("cmdFeastSelect(1)"))->click();
        QCOMPARE(wizard()->CurrentStep, 5);
    }
    static void runDeferredDeletes()
    {
        // Closed windows are only marked for deletion. Until this runs, wizard() or a QPointer to
        // the selection window can still point to the old object.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensAtStepOneWithEveryStepReady();
    void proposesTheComingFeastOfToday_data();
    void proposesTheComingFeastOfToday();
    void proposesTheObservedFeastAroundEachMonthsStart_data();
    void proposesTheObservedFeastAroundEachMonthsStart();
    void nextAndPreviousKeepEveryInput();
    void nextOnStepOneStoresTheCommunityNameAsTyped_data();
    void nextOnStepOneStoresTheCommunityNameAsTyped();
    void showingItAgainBringsTheOpenWizardForward();
    void blankThemeIsRefusedWithoutAQuery();
    void themeFoundNowhereStaysAtStepFour();
    void illFormedThemeIsExplainedAndStaysAtStepFour();
    void fewerFoundThanRequestedAsks_data();
    void fewerFoundThanRequestedAsks();
    void enoughFoundOpensTheListWithoutAQuestion();
    void aNewThemeReplacesTheOpenList();
    void aNewThemeThatGoesNowhereClosesTheOpenList_data();
    void aNewThemeThatGoesNowhereClosesTheOpenList();
    void listCapsAtFiveHundredLines_data();
    void listCapsAtFiveHundredLines();
    void writingsFollowTheListOrderAndOkGoesToStepFive();
    void okWithNothingSelectedThenCancelLeavesNoWriting();
    void closeBoxLeavesTheWritingsAsTheyWere();
    void previousFromStepFiveKeepsTheWritings();
    void closingForgetsTheInputsButNotTheWritings();
    void printMakesOneJobOfAllTheWritings();
    void copiesRepeatTheWritingsInOrder();
    void printToAnExistingFileAsksFirst_data();
    void printToAnExistingFileAsksFirst();
    void cancelledPrintIsSilentAndStaysAtStepFive();
    void saveWritesTheDocumentSaysWhereAndCloses();
    void saveCancelledOrDeclinedWritesNothingAndCloses_data();
    void saveCancelledOrDeclinedWritesNothingAndCloses();
    void everyControlHasAnAccessibleName();
};

// Runs once before the tests and writes the book they share. The expected counts and page numbers
// below depend on these rows: 23 in all, 12 with "love" and 3 with "kindness". A changed row means
// changed expectations.
void TestFeastWizard::initTestCase()
{
    std::vector<TestParagraph> rows;
    for (int i = 1; i <= 20; ++i) {
        const bool loving = i == 2 || i == 5 || i == 9 || i >= 12;
        // Every fourth row has a section title. Writing 12 therefore gives "Section 12" before its
        // text, while writing 2 has none and starts with just the two separating spaces.
        rows.push_back({ i, i % 4 == 0 ? QStringLiteral("Section %1").arg(i) : QString(),
            QStringLiteral("Writing %1 %2").arg(i).arg(loving ? "on love" : "on unity"), {} });
    }
    // Three rows are fewer than the default request of five, which is what brings up the question.
    // The last one begins with a capital K, so finding all three also needs a search that ignores
    // case.
    rows.push_back({ 21, QString(), QStringLiteral("Only here: kindness"), {} });
    rows.push_back({ 22, QString(), QStringLiteral("And kindness again"), {} });
    rows.push_back({ 23, QString(), QStringLiteral("Kindness the third"), {} });
    QVERIFY(writeTestBook(m_dir.filePath(QStringLiteral("95feast.mdb")), rows));
}

void TestFeastWizard::init()
{
    m_host = std::make_unique<FakeFeastHost>();
    // The book must be set before open(), since the wizard reads it while it is being loaded.
    m_host->bookFile = m_dir.filePath(QStringLiteral("95feast.mdb"));
    m_host->owner.show();
    m_feast = std::make_unique<FeastPreparation>(*m_host);
    open();
}

// The wizard's owner goes before the host it relies on. The last call then removes windows whose
// deletion was only scheduled, so that none of them lives on into the next test and disturbs its
// focus or active window checks.
void TestFeastWizard::cleanup()
{
    m_feast.reset();
    m_host.reset();
    runDeferredDeletes();
}

void TestFeastWizard::opensAtStepOneWithEveryStepReady()
{
    QCOMPARE(wizard()->windowTitle(), QStringLiteral("19-Day Feast Preparation Wizard"));
    QVERIFY(!wizard()->isModal());
    QCOMPARE(wizard()->CurrentStep, 1);
    QCOMPARE(stepLabel(), QStringLiteral("1 of 5"));
    QCOMPARE(control<QLabel>(QStringLiteral("lblStep"))->text(), QStringLiteral("Step"));
    QCOMPARE(shownFrame(), 0);

    const QStringList captions = { "Community Name", "Feast Name", "How Many Writings to Use",
        "Topic for this Feast", "Output" };
    for (int i = 0; i < FeastWizard::StepCount; ++i)
        QCOMPARE(control<QGroupBox>(QStringLiteral("famFeast(%1)").arg(i))->title(), captions[i]);

    auto *community = control<QPlainTextEdit>(QStringLiteral("txtCommunityName"));
    QCOMPARE(community->toPlainText(),
        QStringLiteral("The Local Spiritual Assembly of the Bahá'ís of "));
    // The default text ends in "of " with a trailing space, and the cursor stands right after it,
    // so the user can type the name of the place straight away.
    QCOMPARE(community->textCursor().position(), community->toPlainText().size());
    QCOMPARE(community->accessibleName(), QStringLiteral("Community Name"));

    auto *feasts = control<QComboBox>(QStringLiteral("cmbFeastname"));
    QCOMPARE(feasts->count(), 19);
    QCOMPARE(feasts->itemText(0), QStringLiteral("Splendor (March 21)"));
    // May 8, 2027 lies in the year 184, whose Loftiness is 19 days before
    // Naw-Rúz on March 20, 2028.
    QCOMPARE(feasts->itemText(18), QStringLiteral("Loftiness (March 1)"));
    QVERIFY(!feasts->isEditable());

    QCOMPARE(number()->count(), 19);
    QCOMPARE(number()->itemText(0), QStringLiteral("1"));
    QCOMPARE(number()->itemText(18), QStringLiteral("19"));
    // Index 4 of the list. This default is also what searchTheme() asks for when no number is
    // given.
    QCOMPARE(number()->currentText(), QStringLiteral("5"));
    QCOMPARE(theme()->text(), QString());
    QCOMPARE(theme()->accessibleName(), QStringLiteral("Topic for this Feast"));

    QCOMPARE(button(QStringLiteral("cmdNext(0)"))->text(), QStringLiteral(">> &Next"));
    QCOMPARE(button(QStringLiteral("cmdPrevious(3)"))->text(), QStringLiteral("<< Previous"));
    QCOMPARE(button(QStringLiteral("cmdOutput(0)"))->text(), QStringLiteral("&Print"));
    QCOMPARE(button(QStringLiteral("cmdOutput(1)"))->text(), QStringLiteral("&Save to Disk"));
    QCOMPARE(button(QStringLiteral("cmdcancel"))->text(), QStringLiteral("&Cancel"));

    // The wizard starts on the host's book with no search applied, so all 23 rows are counted.
    // Later tests use isWholeBook() to tell that a refused theme left this state alone or that a
    // failed one came back to it.
    QCOMPARE(wizard()->dataFeast().databaseFile(), m_host->bookFile);
    QVERIFY(wizard()->dataFeast().isWholeBook());
    QCOMPARE(wizard()->dataFeast().recordCount(), 23);
}

void TestFeastWizard::proposesTheComingFeastOfToday_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("proposed");

    // The days and the Feasts they propose are tst_feastcalendar's table;
    // here, the one the wizard's list shows chosen.
    QTest::newRow("March 22") << QDate(2027, 3, 22) << "Glory (April 9)";
}

// The fixed Gregorian table and its rule, for a community that keeps the older usage.
void TestFeastWizard::proposesTheComingFeastOfToday()
{
    QFETCH(QDate, today);
    QFETCH(QString, proposed);
    // init() has already opened a wizard for the host's usual day. The day and the kind of dates
    // are taken up when a wizard is loaded, so the old one has to be closed and deleted before the
    // changed host can have any effect.
    wizard()->close();
    runDeferredDeletes();
    m_host->fixedClock.day = today;
    m_host->dates = FeastDates::FixedTable;
    open();
    QCOMPARE(control<QComboBox>(QStringLiteral("cmbFeastname"))->currentText(), proposed);
}

// The calendar observed since 2015: the days around each month's start are
// tst_feastcalendar's table; here, the proposed Feast and the list of its
// year as the wizard shows them.
void TestFeastWizard::proposesTheObservedFeastAroundEachMonthsStart_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("firstEntry");
    QTest::addColumn<QString>("lastEntry");

    // The day after Loftiness proposes Splendor of the next year, 18 days on.
    QTest::newRow("2028-03-02") << QDate(2028, 3, 2) << "Splendor (March 20)"
                                << "Splendor (March 20)"
                                << "Loftiness (March 1)";
    // The two days shown in the program under faketime: the Loftiness of
    // the year 184, a day before the table's, and Naw-Rúz of 185.
    QTest::newRow("2028-02-29") << QDate(2028, 2, 29) << "Loftiness (March 1)"
                                << "Splendor (March 21)"
                                << "Loftiness (March 1)";
    // On the day of a Feast, that Feast itself is proposed and not the one after it. Compared with
    // the row above, the list has also moved on to the next year, so its first entry changes from
    // March 21 to March 20.
    QTest::newRow("2028-03-20") << QDate(2028, 3, 20) << "Splendor (March 20)"
                                << "Splendor (March 20)"
                                << "Loftiness (March 1)";
}

void TestFeastWizard::proposesTheObservedFeastAroundEachMonthsStart()
{
    QFETCH(QDate, today);
    QFETCH(QString, proposed);
    QFETCH(QString, firstEntry);
    QFETCH(QString, lastEntry);
    wizard()->close();
    runDeferredDeletes();
    // Only the day is changed here. The host's dates setting stays at its default, which is the
    // observed calendar, unlike the test above that switches to the fixed table.
    m_host->fixedClock.day = today;
    open();
    const QComboBox *feasts = control<QComboBox>(QStringLiteral("cmbFeastname"));
    QCOMPARE(feasts->currentText(), proposed);
    QCOMPARE(feasts->count(), 19);
    // The first and last entries show which year the list was built for. The proposed text alone
    // could be right while the other entries still belonged to the year before.
    QCOMPARE(feasts->itemText(0), firstEntry);
    QCOMPARE(feasts->itemText(18), lastEntry);
}

void TestFeastWizard::nextAndPreviousKeepEveryInput()
{
    auto *community = control<QPlainTextEdit>(QStringLiteral("txtCommunityName"));
    community->setPlainText(QStringLiteral("The LSA of Leeds"));
    button(QStringLiteral("cmdNext(0)"))->click();
    QCOMPARE(stepLabel(), QStringLiteral("2 of 5"));
    QCOMPARE(shownFrame(), 1);
    // Index 6 is the seventh Feast, which the heading at the end must give as "Words (July 13)".
    // It differs from the proposed one, so a wizard that recalculated the proposal on the way back
    // would be noticed.
    control<QComboBox>(QStringLiteral("cmbFeastname"))->setCurrentIndex(6);
    button(QStringLiteral("cmdNext(1)"))->click();
    QCOMPARE(stepLabel(), QStringLiteral("3 of 5"));
    number()->setCurrentIndex(11);
    button(QStringLiteral("cmdNext(2)"))->click();
    QCOMPARE(stepLabel(), QStringLiteral("4 of 5"));
    QCOMPARE(QApplication::focusWidget(), theme());
    // Tab from the theme leads to the Next button of the same step, not to a control of a frame
    // that is hidden.
    QCOMPARE(theme()->nextInFocusChain(), button(QStringLiteral("cmdNext(3)")));
    theme()->setText(QStringLiteral("unity"));

    // cmdPrevious(i) belongs to step i + 2 and leads to step i + 1. With index 2 the wizard leaves
    // step 4, CurrentStep becomes 3 and frame 2 is shown, since frames count from 0 and steps from
    // 1.
    for (int index = 2; index >= 0; --index) {
        button(QStringLiteral("cmdPrevious(%1)").arg(index))->click();
        QCOMPARE(wizard()->CurrentStep, index + 1);
        QCOMPARE(shownFrame(), index);
    }
    QCOMPARE(stepLabel(), QStringLiteral("1 of 5"));
    QCOMPARE(community->toPlainText(), QStringLiteral("The LSA of Leeds"));
    QCOMPARE(control<QComboBox>(QStringLiteral("cmbFeastname"))->currentIndex(), 6);
    QCOMPARE(number()->currentText(), QStringLiteral("12"));
    QCOMPARE(theme()->text(), QStringLiteral("unity"));
    QCOMPARE(wizard()->heading().feast, QStringLiteral("Words (July 13)"));
}

void TestFeastWizard::nextOnStepOneStoresTheCommunityNameAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");

    QTest::newRow("one line") << "The LSA of Leeds"
                              << "The LSA of Leeds";
    QTest::newRow("empty is accepted") << ""
                                       << "";
    // The editor separates lines with a single LF, while the stored name and the heading use CR
    // LF. The line break therefore has to be converted on the way out.
    QTest::newRow("two lines keep CR LF") << "The LSA\nof Leeds"
                                          << "The LSA\r\nof Leeds";
    // QTextDocument::toPlainText() turns a no-break space into an ordinary one, so a name read
    // that way would fail this row.
    QTest::newRow("a no-break space stays one") << "The LSA of\u00A0Leeds"
                                                << "The LSA of\u00A0Leeds";
}

void TestFeastWizard::nextOnStepOneStoresTheCommunityNameAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    auto *community = control<QPlainTextEdit>(QStringLiteral("txtCommunityName"));
    // With everything selected, the first typed character replaces the default text. Without this
    // the typed name would be added to it.
    community->selectAll();
    QTest::keyClicks(community, typed.section(u'\n', 0, 0));
    if (typed.contains(u'\n')) {
        QTest::keyClick(community, Qt::Key_Return);
        // section(1) is the rest of the text after the first break. "The LSA\nof Leeds" is typed
        // as "The LSA", the Return key and "of Leeds", so the break comes from a key press like
        // the user's.
        QTest::keyClicks(community, typed.section(u'\n', 1));
    }
    // Typing nothing leaves the selected default text in place, so the empty case needs Delete to
    // clear it.
    if (typed.isEmpty())
        QTest::keyClick(community, Qt::Key_Delete);
    button(QStringLiteral("cmdNext(0)"))->click();
    // Comparing the whole list also proves that the name was stored exactly once, on Next, and not
    // with every key.
    QCOMPARE(m_host->stored, QStringList { stored });
    QCOMPARE(wizard()->CurrentStep, 2);
    QCOMPARE(wizard()->heading().communityName, stored);
}

void TestFeastWizard::showingItAgainBringsTheOpenWizardForward()
{
    FeastWizard *first = wizard();
    button(QStringLiteral("cmdNext(0)"))->click();
    m_feast->showWizard();
    // The same pointer means the window was reused. The step would be back at 1 if showing it had
    // loaded it again.
    QCOMPARE(wizard(), first);
    QCOMPARE(wizard()->CurrentStep, 2); // not loaded again
}

void TestFeastWizard::blankThemeIsRefusedWithoutAQuery()
{
    searchTheme(QStringLiteral("   "));
    QCOMPARE(m_host->scripted.texts(),
        QStringList { QStringLiteral("Please enter a concept or theme for this Feast.") });
    QCOMPARE(m_host->scripted.messages.first().icon, MessageIcon::Information);
    QCOMPARE(wizard()->CurrentStep, 4);
    // The three blanks are turned away before any search, so the data still covers the whole book.
    QVERIFY(wizard()->dataFeast().isWholeBook());
    QVERIFY(!selectWindow());
    QCOMPARE(QApplication::focusWidget(), theme());
}

void TestFeastWizard::themeFoundNowhereStaysAtStepFour()
{
    searchTheme(QStringLiteral("zqxj"));
    QCOMPARE(m_host->scripted.texts(),
        QStringList { QStringLiteral("Sorry, there were no sections containing your text.") });
    QCOMPARE(m_host->scripted.messages.first().icon, MessageIcon::Information);
    QCOMPARE(wizard()->CurrentStep, 4);
    // Here a search did run and found nothing. The wizard must go back to all 23 rows, not stay on
    // an empty result, and put the focus on the theme so that another one can be typed.
    QVERIFY(wizard()->dataFeast().isWholeBook());
    QCOMPARE(wizard()->dataFeast().recordCount(), 23);
    QVERIFY(!selectWindow());
    QCOMPARE(QApplication::focusWidget(), theme());
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestFeastWizard::illFormedThemeIsExplainedAndStaysAtStepFour()
{
    // An opening bracket without its closing one is no valid pattern. The error must end in a
    // message, with the data, the step and the cursor as they were before the attempt.
    searchTheme(QStringLiteral("[love"));
    QCOMPARE(m_host->scripted.messages.size(), 1);
    QVERIFY2(m_host->scripted.messages.first().text.startsWith(
                 QStringLiteral("The theme is not a valid search pattern: ")),
        qPrintable(m_host->scripted.messages.first().text));
    // The fixed beginning of the message is 41 characters long, so anything above that means an
    // explanation follows it. Its wording is left open here.
    QVERIFY(m_host->scripted.messages.first().text.size() > 41);
    QCOMPARE(m_host->scripted.messages.first().icon, MessageIcon::Information);
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(wizard()->dataFeast().isWholeBook());
    QCOMPARE(wizard()->dataFeast().recordCount(), 23);
    QCOMPARE(wizard()->CurrentStep, 4);
    QVERIFY(!selectWindow());
    QCOMPARE(QApplication::focusWidget(), theme());
}

void TestFeastWizard::fewerFoundThanRequestedAsks_data()
{
    QTest::addColumn<bool>("goOn");
    QTest::newRow("Yes opens the list") << true;
    QTest::newRow("No stays at step 4") << false;
}

void TestFeastWizard::fewerFoundThanRequestedAsks()
{
    QFETCH(bool, goOn);
    // The answer is queued before the search, because the question comes up inside the click on
    // Next.
    m_host->scripted.answers = { goOn };
    searchTheme(QStringLiteral("kindness"), 5);
    QCOMPARE(m_host->scripted.questions,
        QStringList { QStringLiteral(
            "Only 3 Writtings were found, while you requested  5\r\n\r\nContinue on?") });
    QCOMPARE(wizard()->CurrentStep, 4);
    // The three rows found stay in force after either answer. Saying No only keeps the selection
    // window from opening, it does not bring the whole book back.
    QCOMPARE(wizard()->dataFeast().recordCount(), 3);
    QCOMPARE(bool(selectWindow()), goOn);
    if (goOn) {
        QCOMPARE(list()->count(), 3);
        QCOMPARE(list()->item(0)->text(), QStringLiteral("Page: 21    Only here: kindness..."));
        QVERIFY(!selectWindow()->isModal());
    }
}

void TestFeastWizard::enoughFoundOpensTheListWithoutAQuestion()
{
    // The blanks and capitals around and in " LOVE " must make no difference: it finds the same 12
    // writings as "love". As 12 is more than the 5 requested, no question is asked.
    searchTheme(QStringLiteral(" LOVE "), 5);
    QVERIFY(m_host->scripted.questions.isEmpty());
    QVERIFY(m_host->scripted.messages.isEmpty());
    QVERIFY(selectWindow());
    QCOMPARE(
        selectWindow()->windowTitle(), QStringLiteral("Select those Writtings for your Feast"));
    QCOMPARE(list()->count(), 12);
    QCOMPARE(list()->accessibleName(), QStringLiteral("Writings"));
    QCOMPARE(list()->item(0)->text(), QStringLiteral("Page: 2    Writing 2 on love..."));
    QCOMPARE(wizard()->CurrentStep, 4);
    QVERIFY(!QGuiApplication::overrideCursor());

    // Sizable, with every control where it was.
    QList<QRect> places;
    QList<QWidget *> controls;
    for (QWidget *w : selectWindow()->findChildren<QWidget *>()) {
        // The list of controls is collected once and kept, so that each position recorded before
        // resizing is compared with the same widget afterwards.
        if (!qobject_cast<QSizeGrip *>(w)) // the grip stays in the corner
            controls.append(w);
    }
    for (QWidget *w : controls)
        places.append(w->geometry());
    const QSize larger = selectWindow()->size() + QSize(120, 80);
    selectWindow()->resize(larger);
    QCOMPARE(selectWindow()->size(), larger);
    for (qsizetype i = 0; i < controls.size(); ++i)
        QCOMPARE(controls[i]->geometry(), places[i]);
}

void TestFeastWizard::aNewThemeReplacesTheOpenList()
{
    // This answer is for the second search. The first finds 12 writings and asks nothing, so the
    // Yes is still waiting when "kindness" finds only 3 of the 5 requested.
    m_host->scripted.answers = { true };
    searchTheme(QStringLiteral("love"));
    QPointer<FeastSelectWindow> first = selectWindow();
    QVERIFY(first);
    // The list stays open while the user goes back and asks for another theme.
    theme()->setText(QStringLiteral("kindness"));
    button(QStringLiteral("cmdNext(3)"))->click();
    runDeferredDeletes();
    // The QPointer turns null only when the first window is really destroyed. Together with the
    // child count of one it shows that the list was replaced and not merely covered by a second
    // one.
    QVERIFY(!first);
    QCOMPARE(wizard()->findChildren<FeastSelectWindow *>().size(), 1);
    QCOMPARE(list()->count(), 3);
    clickLine(2);
    selectWindow()->findChild<QPushButton *>(QStringLiteral("cmdFeastSelect(1)"))->click();
    // Entry 0 is an empty placeholder, so one chosen writing gives a size of 2 and is found at
    // index 1.
    QCOMPARE(m_feast->FeastWritings.size(), 2);
    QVERIFY(m_feast->FeastWritings.at(1).contains(QStringLiteral("  Kindness the third\r\n")));
}

void TestFeastWizard::aNewThemeThatGoesNowhereClosesTheOpenList_data()
{
    QTest::addColumn<QString>("secondTheme");
    QTest::addColumn<QList<bool>>("answers");
    // Only this row needs a scripted answer, since the other two themes end in a message and not a
    // question.
    QTest::newRow("fewer found, No") << QStringLiteral("kindness") << QList<bool> { false };
    QTest::newRow("found nowhere") << QStringLiteral("zqxj") << QList<bool> {};
    QTest::newRow("ill-formed") << QStringLiteral("[love") << QList<bool> {};
}

// The list of the first theme no longer matches what datFeast holds, so its
// OK would build blocks from rows it cannot find.
void TestFeastWizard::aNewThemeThatGoesNowhereClosesTheOpenList()
{
    QFETCH(QString, secondTheme);
    QFETCH(QList<bool>, answers);
    searchTheme(QStringLiteral("love"));
    QPointer<FeastSelectWindow> first = selectWindow();
    QVERIFY(first);
    // Selects a line first, so that the old window has something to lose. Closing it must not turn
    // that selection into a writing, as the last check shows.
    clickLine(0);
    m_host->scripted.answers.assign(answers.begin(), answers.end());
    theme()->setText(secondTheme);
    button(QStringLiteral("cmdNext(3)"))->click();
    runDeferredDeletes();
    QVERIFY(!first);
    QVERIFY(!selectWindow());
    QCOMPARE(wizard()->CurrentStep, 4);
    QCOMPARE(m_feast->FeastWritings, emptyFeastWritings());
}

void TestFeastWizard::listCapsAtFiveHundredLines_data()
{
    QTest::addColumn<int>("found");
    QTest::addColumn<int>("listed");
    QTest::addColumn<QString>("caption");

    // The rows up to and past the cap are tst_feastselection's table; here,
    // a list that reached it, as the selection window shows it.
    QTest::newRow("700") << 700 << 500 << "Only 500 headers can be shown";
}

void TestFeastWizard::listCapsAtFiveHundredLines()
{
    QFETCH(int, found);
    QFETCH(int, listed);
    QFETCH(QString, caption);
    // The file name carries the row count, so each data row would get a book of its own in the
    // shared folder.
    const QString path = m_dir.filePath(QStringLiteral("95many%1.mdb").arg(found));
    QVERIFY(writeTestBook(path, numberedParagraphs(found)));
    wizard()->close();
    runDeferredDeletes();
    m_host->bookFile = path;
    open();
    searchTheme(QStringLiteral("paragraph"));
    // The search matches far more than the five requested, so no question comes first. The list
    // stops at 500 lines and the window title says so in place of its usual text.
    QCOMPARE(list()->count(), listed);
    QCOMPARE(selectWindow()->windowTitle(), caption);
}

void TestFeastWizard::writingsFollowTheListOrderAndOkGoesToStepFive()
{
    searchTheme(QStringLiteral("love"), 2);
    QVERIFY(selectWindow());
    for (int line : { 5, 2, 9 })
        clickLine(line);
    clickLine(7);
    clickLine(7); // a second click switches the line off again
    QCOMPARE(list()->selectedItems().size(), 3);
    selectWindow()->findChild<QPushButton *>(QStringLiteral("cmdFeastSelect(1)"))->click();

    const QStringList &writings = m_feast->FeastWritings;
    // Three writings plus the empty entry 0. The requested number only decides whether the
    // question is asked, it does not limit how many lines may be chosen.
    QCOMPARE(writings.size(), 4); // more than the two requested
    QCOMPARE(writings.at(0), QString());
    // Lines 2, 5 and 9 of the love list are writings 9, 14 and 18.
    const QString heading = QStringLiteral(
        "The Local Spiritual Assembly of the Bahá'ís of   -  The Feast of Grandeur "
        "(May 17)\r\n\r\n");
    // The name still ends in "of " and the separator adds two more spaces before the dash, hence
    // the three in the heading. The writing follows after its section, empty here, and two spaces,
    // then the source with its page.
    QCOMPARE(writings.at(1), heading + "  Writing 9 on love\r\n\r\nThe Orvalis p.9");
    QCOMPARE(writings.at(2), heading + "  Writing 14 on love\r\n\r\nThe Orvalis p.14");
    QCOMPARE(writings.at(3), heading + "  Writing 18 on love\r\n\r\nThe Orvalis p.18");
    QCOMPARE(wizard()->CurrentStep, 5);
    QCOMPARE(stepLabel(), QStringLiteral("5 of 5"));
    QCOMPARE(shownFrame(), 4);
    runDeferredDeletes();
    QVERIFY(!selectWindow());
    // The keyboard is back in the wizard, on Save to Disk.
    QTRY_COMPARE(QApplication::activeWindow(), wizard());
    QCOMPARE(QApplication::focusWidget(), button(QStringLiteral("cmdOutput(1)")));
}

void TestFeastWizard::okWithNothingSelectedThenCancelLeavesNoWriting()
{
    // An earlier result is put in place so that its removal can be seen. OK clears it even when
    // nothing is selected, while the window stays open for another try.
    m_feast->FeastWritings = { QString(), QStringLiteral("an earlier writing") };
    searchTheme(QStringLiteral("love"));
    QPointer<FeastSelectWindow> window = selectWindow();
    window->findChild<QPushButton *>(QStringLiteral("cmdFeastSelect(1)"))->click();
    QCOMPARE(m_host->scripted.texts(),
        QStringList { QStringLiteral("Please select at least one item please.") });
    QCOMPARE(m_host->scripted.messages.first().icon, MessageIcon::Information);
    QVERIFY(window->isVisible());
    QCOMPARE(m_feast->FeastWritings, QStringList { QString() });

    window->findChild<QPushButton *>(QStringLiteral("cmdFeastSelect(0)"))->click();
    runDeferredDeletes();
    QVERIFY(!window);
    // Cancel leaves the list with its empty entry alone. The earlier writing does not come back.
    QCOMPARE(m_feast->FeastWritings, QStringList { QString() });
    QCOMPARE(wizard()->CurrentStep, 4);
    QTRY_COMPARE(QApplication::activeWindow(), wizard());
    QCOMPARE(QApplication::focusWidget(), theme());
}

void TestFeastWizard::closeBoxLeavesTheWritingsAsTheyWere()
{
    const QStringList earlier = { QString(), QStringLiteral("an earlier writing") };
    m_feast->FeastWritings = earlier;
    searchTheme(QStringLiteral("love"));
    clickLine(0);
    QPointer<FeastSelectWindow> window = selectWindow();
    // Closing the window by its frame is not the same as Cancel: the earlier writings survive
    // although a line was selected, whereas Esc further down clears them.
    window->close();
    runDeferredDeletes();
    QVERIFY(!window);
    QCOMPARE(m_feast->FeastWritings, earlier);
    QCOMPARE(wizard()->CurrentStep, 4);

    // Esc is the Cancel button.
    searchTheme(QStringLiteral("love"));
    QTest::keyClick(selectWindow(), Qt::Key_Escape);
    runDeferredDeletes();
    QVERIFY(!selectWindow());
    QCOMPARE(m_feast->FeastWritings, QStringList { QString() });
}

void TestFeastWizard::previousFromStepFiveKeepsTheWritings()
{
    searchTheme(QStringLiteral("love"));
    clickLine(0);
    selectWindow()->findChild<QPushButton *>(QStringLiteral("cmdFeastSelect(1)"))->click();
    const QStringList chosen = m_feast->FeastWritings;
    QCOMPARE(chosen.size(), 2);
    // Going back only changes the step. The chosen writings are replaced by the selection window,
    // so they stay until one is used again.
    button(QStringLiteral("cmdPrevious(3)"))->click();
    QCOMPARE(stepLabel(), QStringLiteral("4 of 5"));
    QCOMPARE(theme()->text(), QStringLiteral("love"));
    QCOMPARE(m_feast->FeastWritings, chosen);
}

void TestFeastWizard::closingForgetsTheInputsButNotTheWritings()
{
    searchTheme(QStringLiteral("love"));
    clickLine(0);
    selectWindow()->findChild<QPushButton *>(QStringLiteral("cmdFeastSelect(1)"))->click();
    const QStringList chosen = m_feast->FeastWritings;
    wizard()->close();
    runDeferredDeletes();
    // The inputs live in the wizard and die with it, but the writings belong to FeastPreparation,
    // which outlives it. A new wizard therefore starts with defaults next to the old writings.
    QVERIFY(!wizard());
    open();
    QCOMPARE(wizard()->CurrentStep, 1);
    QCOMPARE(theme()->text(), QString());
    QCOMPARE(number()->currentText(), QStringLiteral("5"));
    QCOMPARE(m_feast->FeastWritings, chosen);
}

void TestFeastWizard::printMakesOneJobOfAllTheWritings()
{
    if (!canReadPdf())
        QSKIP("pdftotext (poppler-utils) is needed to read the printed PDF back");
    chooseWritings({ 0, 1, 3 });
    const QString pdf = m_dir.filePath(QStringLiteral("feast.pdf"));
    // A file that already exists would bring up the overwrite question, and no answer is scripted
    // for one here.
    QFile::remove(pdf);
    // The scripted choice is the target file and the number of copies.
    m_host->scripted.printers = { ScriptedPrompts::PrinterChoice { pdf, 1 } };
    button(QStringLiteral("cmdOutput(0)"))->click();

    QCOMPARE(m_host->scripted.printDialogs, 1);
    QCOMPARE(m_host->printedJobs.size(), 1);
    // One file of three pages, one writing each, in the list's order.
    const QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), 3);
    const int writings[] = { 2, 5, 12 };
    for (int page = 0; page < 3; ++page) {
        const QString text = pages[page];
        QVERIFY2(text.contains(QStringLiteral("The Feast of Grandeur (May 17)")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Writing %1 on love").arg(writings[page])));
        QVERIFY(text.contains(QStringLiteral("The Orvalis p.%1").arg(writings[page])));
        // Finding the right writing on a page is not enough, as a page holding all three would
        // pass too. Each page must also be without the other two.
        for (int other : writings) {
            if (other != writings[page])
                QVERIFY(!text.contains(QStringLiteral("Writing %1 on love").arg(other)));
        }
        // The page break marker belongs to the saved text file. In print the writings are parted
        // by real pages.
        QVERIFY(!text.contains(QStringLiteral("INSERT PAGE BREAK")));
    }
    QCOMPARE(m_host->printedJobs.first(), pages);
    // A second file with a numbered name would mean one print job per writing.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("feast-2.pdf"))));
    QVERIFY(m_host->scripted.questions.isEmpty());
    QVERIFY(m_host->scripted.messages.isEmpty());
    QVERIFY(wizard()->isVisible());
    QCOMPARE(wizard()->CurrentStep, 5);
}

// Copies repeat the whole run of writings within the one job.
void TestFeastWizard::copiesRepeatTheWritingsInOrder()
{
    if (!canReadPdf())
        QSKIP("pdftotext (poppler-utils) is needed to read the printed PDF back");
    chooseWritings({ 0, 3 });
    const QString pdf = m_dir.filePath(QStringLiteral("copies.pdf"));
    QFile::remove(pdf);
    m_host->scripted.printers = { ScriptedPrompts::PrinterChoice { pdf, 2 } };
    button(QStringLiteral("cmdOutput(0)"))->click();

    const QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), 4);
    // Two writings in two copies give four pages. They run 2, 12, 2, 12, so each copy is complete
    // before the next begins, and not 2, 2, 12, 12.
    const int writings[] = { 2, 12, 2, 12 };
    for (int page = 0; page < 4; ++page)
        QVERIFY2(pages[page].contains(QStringLiteral("Writing %1 on love").arg(writings[page])),
            qPrintable(pages[page]));
}

// The print dialog offers the file printed to last; it is replaced only
// after the user says so.
void TestFeastWizard::printToAnExistingFileAsksFirst_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("No keeps the file") << false;
    QTest::newRow("Yes replaces it") << true;
}

void TestFeastWizard::printToAnExistingFileAsksFirst()
{
    QFETCH(bool, replace);
    if (!canReadPdf())
        QSKIP("pdftotext (poppler-utils) is needed to read the printed PDF back");
    chooseWritings({ 0, 1, 3 });
    const QString pdf = m_dir.filePath(QStringLiteral("earlier.pdf"));
    {
        // The inner block closes the file, and so writes it to disk, before the print job looks
        // for it.
        QFile earlier(pdf);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier print");
    }
    m_host->scripted.printers = { ScriptedPrompts::PrinterChoice { pdf, 1 } };
    m_host->scripted.answers = { replace };
    button(QStringLiteral("cmdOutput(0)"))->click();

    QCOMPARE(
        m_host->scripted.questions, QStringList { QStringLiteral("File Exists. Overwrite it?") });
    if (replace) {
        // The old content was plain text, so reading three pages shows that a real PDF has taken
        // its place.
        QCOMPARE(pdfPages(pdf).size(), 3);
    } else {
        QVERIFY(m_host->printedJobs.isEmpty());
        QFile earlier(pdf);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        // After No the bytes must be unchanged, which also rules out a file that was opened for
        // writing, and so emptied, before the question was asked.
        QCOMPARE(earlier.readAll(), QByteArray("an earlier print"));
    }
    QVERIFY(m_host->scripted.messages.isEmpty());
    QCOMPARE(wizard()->CurrentStep, 5);
}

void TestFeastWizard::cancelledPrintIsSilentAndStaysAtStepFive()
{
    chooseWritings({ 0 });
    // An empty choice stands for a print dialog that the user cancelled. Unlike a cancelled save,
    // it leaves the wizard open.
    m_host->scripted.printers = { std::nullopt };
    button(QStringLiteral("cmdOutput(0)"))->click();
    QCOMPARE(m_host->scripted.printDialogs, 1);
    QVERIFY(m_host->printedJobs.isEmpty());
    QVERIFY(m_host->scripted.messages.isEmpty());
    QVERIFY(wizard()->isVisible());
    QCOMPARE(wizard()->CurrentStep, 5);
}

void TestFeastWizard::saveWritesTheDocumentSaysWhereAndCloses()
{
    // Clicked in reverse, yet the file must hold writing 2 before writing 12.
    chooseWritings({ 3, 0 });
    const QString path = m_dir.filePath(QStringLiteral("feast.txt"));
    QFile::remove(path);
    m_host->scripted.fileNames = { path };
    button(QStringLiteral("cmdOutput(1)"))->click();

    QCOMPARE(m_host->scripted.saveDialogs.size(), 1);
    QCOMPARE(m_host->scripted.saveDialogs.first().caption, QStringLiteral("Save Feast Writings"));
    QCOMPARE(m_host->scripted.saveDialogs.first().filter, QStringLiteral("Text File (*.txt)"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Every writing is enclosed in quotes and ended by CR LF, and the marker has its own pair of
    // quotes around its line breaks. It follows the last writing as well, so two writings give two
    // markers.
    const QByteArray marker = "\"\r\n---------INSERT PAGE BREAK HERE (HIGHLIGHT THIS LINE AND "
                              "PRESS CTRL+ENTER)---------"
                              "\r\n\"\r\n";
    // The accented letters are single bytes, E1 and ED, as in Latin-1. UTF-8 would need two bytes
    // for each, so this comparison also fixes the encoding of the saved file.
    const QByteArray heading
        = "\"The Local Spiritual Assembly of the Bah\xE1'\xEDs of   -  The Feast of "
          "Grandeur (May 17)\r\n\r\n";
    QCOMPARE(file.readAll(),
        heading + "  Writing 2 on love\r\n\r\nThe Orvalis p.2\"\r\n" + marker + heading
            + "Section 12  Writing 12 on love\r\n\r\nThe Orvalis p.12\"\r\n" + marker);
    QCOMPARE(m_host->scripted.texts(),
        QStringList { QStringLiteral("Done. Now exit this program and go to your copy of Microsoft "
                                     "Word, or Lotus Word Pro, or WordPerfect etc. and load the "
                                     "file: \r\n\r\n")
            + QDir::toNativeSeparators(path) + QStringLiteral(" to edit it.") });
    QCOMPARE(m_host->scripted.messages.first().icon, MessageIcon::Information);
    // Saving ends the wizard, where printing keeps it open. Its deletion is only scheduled at this
    // point, so it has to be carried out before wizard() can be null.
    runDeferredDeletes();
    QVERIFY(!wizard());
}

void TestFeastWizard::saveCancelledOrDeclinedWritesNothingAndCloses_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("save dialog cancelled") << false;
    QTest::newRow("overwrite declined") << true;
}

void TestFeastWizard::saveCancelledOrDeclinedWritesNothingAndCloses()
{
    QFETCH(bool, existing);
    chooseWritings({ 0 });
    const QString path = m_dir.filePath(QStringLiteral("kept.txt"));
    QFile::remove(path);
    if (existing) {
        // The file object ends with this block, so the old text is on disk before the save begins.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("older text");
        m_host->scripted.fileNames = { path };
        m_host->scripted.answers = { false };
    } else {
        // No file name stands for a cancelled save dialog. The overwrite question is then never
        // reached, which is why no answer is set.
        m_host->scripted.fileNames = { std::nullopt };
    }
    button(QStringLiteral("cmdOutput(1)"))->click();

    QCOMPARE(m_host->scripted.questions,
        existing ? QStringList { QStringLiteral("File Exists. Overwrite it?") } : QStringList());
    QVERIFY(m_host->scripted.messages.isEmpty());
    if (existing) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("older text"));
    } else {
        QVERIFY(!QFile::exists(path));
    }
    runDeferredDeletes();
    QVERIFY(!wizard());
    QCOMPARE(m_feast->FeastWritings.size(), 2); // the document stays for another try
}

void TestFeastWizard::everyControlHasAnAccessibleName()
{
    // The search opens the selection window, so both windows exist and can be examined together.
    // Controls on the hidden steps are covered too, since findChildren() does not look at
    // visibility.
    searchTheme(QStringLiteral("love"));
    QVERIFY(selectWindow());
    QStringList unnamed;
    for (QWidget *window :
        { static_cast<QWidget *>(wizard()), static_cast<QWidget *>(selectWindow()) }) {
        for (QWidget *w : window->findChildren<QWidget *>()) {
            // Widgets without an object name, and Qt's internal ones whose names begin with "qt_",
            // are left out. All offenders are collected first, so that one failure lists every
            // name.
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_")
                && w->accessibleName().isEmpty())
                unnamed.append(w->objectName());
        }
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u',')));
    // The visible text is only "4 of 5", because the word "Step" stands in a label of its own. The
    // accessible name joins the two so that it makes sense when read alone.
    QCOMPARE(control<QLabel>(QStringLiteral("lblStepNumber"))->accessibleName(),
        QStringLiteral("Step 4 of 5"));
}

QTEST_MAIN(TestFeastWizard)
#include "tst_feastwizard.moc"
