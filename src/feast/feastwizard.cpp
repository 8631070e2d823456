/*
 * Leads the user through five steps in one small window by moving the current step's frame into
 * view and the others out of it. CurrentStep counts from 1, frames and buttons from 0, and
 * ShowStep has to follow a change of step. Next at the topic step runs the theme query on
 * m_datFeast and opens the selection window, which fills the shared document and itself advances
 * the wizard to step 5. The output step hands that document to the printer or to a file.
 */
#include "feastwizard.h"

#include "boxtext.h"
#include "busycursor.h"
#include "dialogcontrols.h"
#include "displaylook.h"
#include "feast/feastcalendar.h"
#include "feast/feastselection.h"
#include "feasthost.h"
#include "feastoutput.h"
#include "feastselectwindow.h"
#include "program/clock.h"
#include "program/prompts.h"
#include "recordbuttons.h"
#include "text/trimblanks.h"
#include "windowgeometry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr double HiddenLeft = -20000; // outside the window
constexpr double ShownLeft = 1000;
constexpr double FrameTop = 105;

// The multi-line box holds "\n"; the program's texts and the document use CR LF.
QString withCrLf(QString text)
{
    // Existing pairs are first reduced to "\n"; otherwise the second replacement would turn "\r\n"
    // into "\r\r\n". A text mixing both kinds comes out with CR LF throughout.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(u'\n', QStringLiteral("\r\n"));
}

QString withLf(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The stand-in faces run wider than the design's: a wrapped instruction that
// would lose its last line gets a smaller size instead, down to a limit.
void shrinkToFit(QLabel &label)
{
    // The label must already have its final size, since its width sets the wrapping and its height
    // is the limit. From 8 points the sizes tried are 8, 7.5, 7 and 6.5; the last is used even if
    // the text is still too tall. A font that starts below 6.5 is left as it is.
    QFont font = label.font();
    for (double size = font.pointSizeF(); size >= 6.5; size -= 0.5) {
        font.setPointSizeF(size);
        // The rectangle is far taller than any label here, so the width alone decides where lines
        // break.
        const QRect needed = QFontMetrics(font).boundingRect(
            QRect(0, 0, label.width(), 100000), Qt::TextWordWrap, label.text());
        if (needed.height() <= label.height())
            break;
    }
    label.setFont(font);
}

QLabel *stepLabel(QWidget *parent, const QString &objectName, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setAccessibleName(text);
    label->setAlignment(Qt::AlignCenter);
    // A label normally lets its parent's background show through; this makes it paint the blue set
    // in the palette below.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 255));
    palette.setColor(QPalette::WindowText, QColor(255, 255, 255));
    label->setPalette(palette);
    QFont font = displayFont(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(13.5);
    label->setFont(font);
    return label;
}

// A drop-down list of a step, named for the screen reader by the step's
// question. On Linux a combo box reaches the screen reader named by its
// current text; the description still says what the list is.
QComboBox *stepList(QWidget *parent, const QString &objectName, const QString &name)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(objectName);
    list->setAccessibleName(name);
    list->setAccessibleDescription(name);
    return list;
}

}

FeastWizard::FeastWizard(FeastHost &host, QStringList &FeastWritings, QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_host(host)
    , m_FeastWritings(FeastWritings)
{
    setUpDialogWindow(*this, QStringLiteral("frmFeast"),
        QStringLiteral("19-Day Feast Preparation Wizard"), 4365, 2310);
    // The window's design size holds its texts in the dialog font of its design.
    QFont dialogFont = displayFont(QStringLiteral("MS Sans Serif"));
    dialogFont.setPointSize(8);
    // Set before the children are made: they inherit this font, and the instructions are measured
    // with it as soon as they are placed.
    setFont(dialogFont);

    lblStep = stepLabel(this, QStringLiteral("lblStep"), QStringLiteral("Step"));
    placeInTwips(*lblStep, 105, 210, 855, 435);
    lblStepNumber = stepLabel(this, QStringLiteral("lblStepNumber"), QStringLiteral("1 of 5"));
    placeInTwips(*lblStepNumber, 105, 630, 855, 435);

    // Too narrow to show a caption; a screen reader still reads one.
    datFeast = new RecordButtons(QString(), this);
    datFeast->setObjectName(QStringLiteral("datFeast"));
    datFeast->setAccessibleName(QStringLiteral("Theme result"));
    // The labels inside were given an empty caption, so they take the name of the whole control.
    for (QLabel *caption : datFeast->findChildren<QLabel *>())
        caption->setAccessibleName(datFeast->accessibleName());
    placeInTwips(*datFeast, 0, 1890, 1140, 330);
    // The buttons move the same data source that the theme query fills and the selection window
    // reads.
    connect(datFeast, &RecordButtons::firstClicked, &m_datFeast, &DataSource::moveFirst);
    connect(datFeast, &RecordButtons::previousClicked, &m_datFeast, &DataSource::movePrevious);
    connect(datFeast, &RecordButtons::nextClicked, &m_datFeast, &DataSource::moveNext);
    connect(datFeast, &RecordButtons::lastClicked, &m_datFeast, &DataSource::moveLast);

    QGroupBox *community = stepFrame(0, QStringLiteral("Community Name"));
    instruction(community, 0,
        QStringLiteral("Please enter the name of the Assembly administering this Feast. eg 'Local "
                       "Spiritual Assembly of the Bahá'ís of London'"),
        105, 315, 3060, 645);
    txtCommunityName = new QPlainTextEdit(community);
    txtCommunityName->setObjectName(QStringLiteral("txtCommunityName"));
    txtCommunityName->setAccessibleName(QStringLiteral("Community Name"));
    // Without this, Tab would type a tab character into the box and the keyboard could not leave
    // it that way.
    txtCommunityName->setTabChangesFocus(true);
    placeInTwips(*txtCommunityName, 105, 945, 2955, 540);
    nextButton(community, 0);

    QGroupBox *feastName = stepFrame(1, QStringLiteral("Feast Name"));
    instruction(
        feastName, 1, QStringLiteral("Please choose the name of the Feast."), 105, 315, 3060, 330);
    cmbFeastname
        = stepList(feastName, QStringLiteral("cmbFeastname"), QStringLiteral("Feast Name"));
    placeInTwips(*cmbFeastname, 630, 945, 2430, 315);
    // A Previous button is numbered by the frame it leads to: number 0 stands in frame 1 and goes
    // back to frame 0. A Next button has the number of its own frame.
    previousButton(feastName, 0);
    nextButton(feastName, 1);

    QGroupBox *howMany = stepFrame(2, QStringLiteral("How Many Writings to Use"));
    // The label's number goes into its object name and nowhere else, so it need not agree with the
    // frame: label 3 is in frame 2, label 2 in frame 3.
    instruction(howMany, 3,
        QStringLiteral("How many Writings would you like to use? You will be able to change this "
                       "later if you wish."),
        210, 315, 2955, 645);
    cmbNumber = stepList(
        howMany, QStringLiteral("cmbNumber"), QStringLiteral("How Many Writings to Use"));
    // The number n lands at index n - 1, which requestedWritings relies on.
    for (int n = 1; n <= FeastCount; ++n)
        cmbNumber->addItem(QString::number(n));
    placeInTwips(*cmbNumber, 840, 945, 1380, 315);
    previousButton(howMany, 1);
    nextButton(howMany, 2);

    QGroupBox *topic = stepFrame(3, QStringLiteral("Topic for this Feast"));
    instruction(topic, 2,
        QStringLiteral("Enter ONE word describing a theme for the Writings to be selected. eg "
                       "'unity'"),
        105, 315, 3060, 540);
    txtConcept = new QLineEdit(topic);
    txtConcept->setObjectName(QStringLiteral("txtConcept"));
    txtConcept->setAccessibleName(QStringLiteral("Topic for this Feast"));
    placeInTwips(*txtConcept, 210, 945, 2850, 330);
    previousButton(topic, 2);
    nextButton(topic, 3);

    QGroupBox *outputFrame = stepFrame(4, QStringLiteral("Output"));
    instruction(outputFrame, 4,
        QStringLiteral("How would you like to output the Writings you chose? SAVE TO DISK is "
                       "strongly recommended as it gives you more control."),
        105, 315, 3060, 645);
    cmdOutput[0]
        = captionedButton(outputFrame, QStringLiteral("cmdOutput(0)"), QStringLiteral("&Print"));
    placeInTwips(*cmdOutput[0], 840, 1050, 1065, 435);
    cmdOutput[1] = captionedButton(
        outputFrame, QStringLiteral("cmdOutput(1)"), QStringLiteral("&Save to Disk"));
    placeInTwips(*cmdOutput[1], 1995, 1050, 1065, 435);
    previousButton(outputFrame, 3);
    cmdcancel
        = captionedButton(outputFrame, QStringLiteral("cmdcancel"), QStringLiteral("&Cancel"));
    placeInTwips(*cmdcancel, 1995, 1575, 1065, 435);
    // The lambda copies the index; a reference would outlive the loop variable.
    for (int index = 0; index < 2; ++index)
        connect(cmdOutput[index], &QPushButton::clicked, this, [this, index] { output(index); });
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::close);

    // Tab goes from a step's input on to Next, then back to Previous.
    QWidget *inputs[] = { txtCommunityName, cmbFeastname, cmbNumber, txtConcept };
    // For index 2 the chain is cmbNumber, cmdNext(2), cmdPrevious(1). The first step has no
    // Previous button, hence the test.
    for (int index = 0; index < 4; ++index) {
        setTabOrder(inputs[index], cmdNext[index]);
        if (index > 0)
            setTabOrder(cmdNext[index], cmdPrevious[index - 1]);
    }
    setTabOrder(cmdOutput[0], cmdOutput[1]);
    setTabOrder(cmdOutput[1], cmdPrevious[3]);
    setTabOrder(cmdPrevious[3], cmdcancel);

    // Runs last because it fills and shows the controls made above.
    Load();
}

FeastWizard::~FeastWizard()
{
    // The selection window is also a child of this one, but QObject would delete it after this
    // class's members, to which it refers, are gone.
    delete m_select;
}

QGroupBox *FeastWizard::stepFrame(int index, const QString &caption)
{
    auto *frame = new QGroupBox(caption, this);
    frame->setObjectName(QStringLiteral("famFeast(%1)").arg(index));
    frame->setAccessibleName(caption);
    // Frames start outside the window; ShowStep brings in the one that is wanted.
    placeInTwips(*frame, HiddenLeft, FrameTop, 3270, 2115);
    famFeast[index] = frame;
    return frame;
}

QLabel *FeastWizard::instruction(QGroupBox *frame, int index, const QString &text, double x,
    double y, double width, double height)
{
    auto *label = new QLabel(text, frame);
    label->setObjectName(QStringLiteral("Label1(%1)").arg(index));
    label->setAccessibleName(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The placing comes first because shrinkToFit compares the text with the label's size.
    placeInTwips(*label, x, y, width, height);
    shrinkToFit(*label);
    return label;
}

QPushButton *FeastWizard::nextButton(QGroupBox *frame, int index)
{
    QPushButton *button = captionedButton(
        frame, QStringLiteral("cmdNext(%1)").arg(index), QStringLiteral(">> &Next"));
    button->setAccessibleName(QStringLiteral("Next"));
    placeInTwips(*button, 1995, 1575, 1065, 435);
    connect(button, &QPushButton::clicked, this, [this, index] { next(index); });
    cmdNext[index] = button;
    return button;
}

QPushButton *FeastWizard::previousButton(QGroupBox *frame, int index)
{
    QPushButton *button = captionedButton(
        frame, QStringLiteral("cmdPrevious(%1)").arg(index), QStringLiteral("<< Previous"));
    button->setAccessibleName(QStringLiteral("Previous"));
    placeInTwips(*button, 840, 1575, 1065, 435);
    connect(button, &QPushButton::clicked, this, [this, index] { previous(index); });
    cmdPrevious[index] = button;
    return button;
}

// Brings the wizard to its starting state: the book the main window shows now, the stored
// community name, the proposed Feast, and step 1. The choices are filled in before ShowStep gives
// the focus to the first input.
void FeastWizard::Load()
{
    CenterForm(*this);
    m_datFeast.setDatabaseFile(m_host.currentBookFile());
    m_datFeast.setRecordSource(std::nullopt);
    // A book that cannot be read now is reported by the theme query, which
    // reads it again.
    m_datFeast.refresh();

    txtCommunityName->setPlainText(withLf(m_host.communityName()));
    txtCommunityName->moveCursor(QTextCursor::End);
    const FeastList feasts = feastList(m_host.clock().today(), m_host.feastDates());
    cmbFeastname->addItems(feasts.entries);
    // Index 4 is the entry "5", the number proposed.
    cmbNumber->setCurrentIndex(4);
    // The proposal counts from 1 and the list from 0, so a proposal of 3 selects index 2.
    cmbFeastname->setCurrentIndex(feasts.proposed - 1);

    // Clears these two states and leaves the other window state bits alone.
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    CurrentStep = 1;
    ShowStep();
}

void FeastWizard::ShowStep()
{
    lblStepNumber->setText(QString::number(CurrentStep) + QStringLiteral(" of 5"));
    // The visible text is "3 of 5"; a screen reader hears "Step 3 of 5", because the word stands
    // in a separate label.
    lblStepNumber->setAccessibleName(QStringLiteral("Step ") + lblStepNumber->text());
    for (int index = 0; index < StepCount; ++index) {
        const bool shown = index == CurrentStep - 1;
        placeInTwips(*famFeast[index], shown ? ShownLeft : HiddenLeft, FrameTop, 3270, 2115);
        // Out of sight is also out of the Tab order and the screen reader's view.
        famFeast[index]->setVisible(shown);
    }
    // Done after the loop: hiding a frame that holds the focus makes Qt move the focus elsewhere.
    focusStepInput();
}

void FeastWizard::focusStepInput()
{
    switch (CurrentStep) {
    case 1:
        txtCommunityName->setFocus();
        break;
    case 2:
        cmbFeastname->setFocus();
        break;
    case 3:
        cmbNumber->setFocus();
        break;
    case 4:
        txtConcept->setFocus();
        break;
    // Step 5 lands here, with the focus on Save to Disk, the choice its instruction recommends.
    default:
        cmdOutput[1]->setFocus();
        break;
    }
}

// Read from the controls at each call, so that the selection window's OK uses what they hold at
// that moment, even if the user has gone back and changed them.
FeastHeading FeastWizard::heading() const
{
    return { withCrLf(boxText(*txtCommunityName)), cmbFeastname->currentText() };
}

Prompts &FeastWizard::prompts()
{
    return m_host.prompts();
}

int FeastWizard::requestedWritings() const
{
    // With nothing selected the index is -1 and the result 0, which no count of found paragraphs
    // falls below.
    return cmbNumber->currentIndex() + 1;
}

// The index is that of the frame being left. The first three steps simply advance, while the topic
// step stays current until a selection is confirmed.
void FeastWizard::next(int index)
{
    switch (index) {
    case 0:
        m_host.storeCommunityName(withCrLf(boxText(*txtCommunityName)));
        CurrentStep = 2;
        ShowStep();
        break;
    case 1:
        CurrentStep = 3;
        ShowStep();
        break;
    case 2:
        CurrentStep = 4;
        ShowStep();
        txtConcept->setFocus();
        break;
    case 3:
        // Blanks are trimmed for this test alone; the query gets the text as typed. A tab is not a
        // blank here and passes.
        if (trimBlanks(txtConcept->text()).isEmpty()) {
            m_host.prompts().message(FeastMessages::emptyTheme(), MessageIcon::Information);
            txtConcept->setFocus();
            return;
        }
        if (!SelectByTheme())
            return;
        // CurrentStep is still 4 at this point; OK in the selection window sets it to 5.
        showSelectWindow();
        break;
    default:
        break;
    }
}

void FeastWizard::previous(int index)
{
    if (index < 0 || index > 3)
        return;
    // The frame's index plus one is its step: the button on the output frame has index 3 and leads
    // to step 4.
    CurrentStep = qint16(index + 1);
    ShowStep();
}

// Runs the theme query and tells whether there is something to select from. A bad pattern, a
// failed search and an empty result are reported and the result reset; a user who declines too
// small a result also gets false, but that result stays loaded.
bool FeastWizard::SelectByTheme()
{
    // A list still open from an earlier theme holds rows that datFeast is
    // about to lose: its OK would look for them in the new result.
    delete m_select;
    // Held in an optional so that the busy cursor can be ended before a message waits for the
    // user.
    std::optional<BusyCursor> busy(std::in_place);
    QString error;
    std::optional<Criterion> theme = themeCriterion(
        txtConcept->text(), &error, m_host.ignoreAccents() ? Marks::Ignore : Marks::Keep);
    if (theme) {
        m_datFeast.setRecordSource(std::move(theme));
        if (!m_datFeast.refresh())
            error = FeastMessages::themeNotSearched(m_datFeast.lastError());
    } else {
        // The argument is the reason given by themeCriterion; the full message replaces it in the
        // same variable, which the test below reads for both kinds of failure.
        error = FeastMessages::invalidTheme(error);
    }
    busy.reset();

    if (!error.isEmpty()) {
        m_host.prompts().message(error, MessageIcon::Information);
        resetThemeResult();
        return false;
    }
    if (m_datFeast.recordCount() == 0) {
        m_host.prompts().message(FeastMessages::nothingFound(), MessageIcon::Information);
        resetThemeResult();
        return false;
    }
    m_datFeast.moveLast();
    const qint32 found = m_datFeast.recordCount();
    const int requested = requestedWritings();
    // With 3 found and 5 requested the user is asked whether to go on; with 5 or more found there
    // is no question.
    if (found < requested && !m_host.prompts().ask(FeastMessages::fewerFound(found, requested)))
        return false;
    return true;
}

// Drops the criterion of the theme that failed, so that its result does not stay behind the record
// buttons, and puts the user back at the word to change.
void FeastWizard::resetThemeResult()
{
    m_datFeast.setRecordSource(std::nullopt);
    m_datFeast.refresh();
    txtConcept->setFocus();
}

void FeastWizard::showSelectWindow()
{
    m_select = new FeastSelectWindow(*this);
    // The keyboard comes back to the wizard, at step 5 after OK, else at 4.
    connect(m_select, &QDialog::finished, this, [this] {
        raise();
        activateWindow();
        focusStepInput();
    });
    m_select->show();
    m_select->activateWindow();
}

// Index 0 prints and leaves the wizard open, so the same document can be printed again or saved;
// index 1 saves and closes.
void FeastWizard::output(int index)
{
    if (index == 0) {
        printFeastWritings(m_host, m_FeastWritings);
        return;
    }
    SaveFeastDocument(m_host, m_FeastWritings);
    close(); // whatever became of the save
}

void FeastWizard::keyPressEvent(QKeyEvent *event)
{
    // Esc does not throw away what was entered; the close box does.
    if (event->key() == Qt::Key_Escape) {
        // Kept from QDialog, which would close the window on Esc. Unlike in the selection window,
        // this holds with modifier keys too.
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
