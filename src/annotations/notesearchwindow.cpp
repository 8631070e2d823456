/*
 * Builds the note search dialog and runs its searches. A button click reaches cmdNoteSearchClick()
 * with the button's index, and the three Find buttons go on to search() with a direction. There
 * the typed text becomes a criterion, the main data source moves to a matching row, and the text
 * is selected in the note box. The data source, accent setting and note box are asked of the host
 * during each search.
 */
#include "notesearchwindow.h"

#include "annotationhost.h"
#include "busycursor.h"
#include "dialogcontrols.h"
#include "notes/notesearch.h"
#include "program/prompts.h"
#include "windowgeometry.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

// Qt::CustomizeWindowHint turns off the default title bar hints, so the window gets a title but
// requests no close button.
NoteSearchWindow::NoteSearchWindow(AnnotationHost &host, Prompts &prompts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_host(host)
    , m_prompts(prompts)
{
    setUpDialogWindow(
        *this, QStringLiteral("frmNoteSearch"), QStringLiteral("Search Notes"), 4530, 990);

    lblNoteSearch = new QLabel(QStringLiteral("Find what:"), this);
    lblNoteSearch->setObjectName(QStringLiteral("lblNoteSearch"));
    placeInTwips(*lblNoteSearch, 105, 630, 840, 255);
    shrinkCaptionToFit(*lblNoteSearch);
    txtNoteSearch = new QLineEdit(this);
    txtNoteSearch->setObjectName(QStringLiteral("txtNoteSearch"));
    txtNoteSearch->setAccessibleName(QStringLiteral("Find what:"));
    lblNoteSearch->setBuddy(txtNoteSearch);
    placeInTwips(*txtNoteSearch, 945, 600, 2325, 285);

    struct Button {
        const char *caption;
        double left, top, width;
    };
    // The position in this array is the index cmdNoteSearchClick() switches on, not the order on
    // screen. The top row shows 0, 2 and 3 from left to right (1050, 2205, 3360), and 1 stands
    // below 3 at 525.
    const Button buttons[4] = { { "Find &First", 1050, 105, 1080 }, { "&Close", 3360, 525, 1110 },
        { "Find &Next", 2205, 105, 1080 }, { "Find &Previous", 3360, 105, 1110 } };
    for (int i = 0; i < 4; ++i) {
        cmdNoteSearch[i] = captionedButton(this, QStringLiteral("cmdNoteSearch(%1)").arg(i),
            QString::fromUtf8(buttons[i].caption));
        placeInTwips(*cmdNoteSearch[i], buttons[i].left, buttons[i].top, buttons[i].width, 375);
        shrinkCaptionToFit(*cmdNoteSearch[i]);
        // The index is captured by value because the loop variable is gone when a click arrives.
        connect(
            cmdNoteSearch[i], &QPushButton::clicked, this, [this, i] { cmdNoteSearchClick(i); });
    }
    // Enter runs "Find &First" from the search box, and the focused button
    // from a button; Esc closes (QDialog's reject).
    cmdNoteSearch[0]->setDefault(true);
    // The Tab key follows the screen order, so index 1, "&Close", comes last; creation order would
    // put it second.
    setTabOrder(txtNoteSearch, cmdNoteSearch[0]);
    setTabOrder(cmdNoteSearch[0], cmdNoteSearch[2]);
    setTabOrder(cmdNoteSearch[2], cmdNoteSearch[3]);
    setTabOrder(cmdNoteSearch[3], cmdNoteSearch[1]);

    const QScreen *screen
        = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    // The screen's own x is added for desktops with several screens: with x 1920, width 1920 and a
    // dialog 300 wide, the left edge is 3540.
    move(screen->geometry().x() + screen->geometry().width() - width(), screen->geometry().y());
    txtNoteSearch->setFocus();
}

void NoteSearchWindow::cmdNoteSearchClick(int index)
{
    switch (index) {
    case 0:
        search(DataSource::Find::First);
        break;
    case 1:
        close();
        break;
    case 2:
        search(DataSource::Find::Next);
        break;
    case 3:
        search(DataSource::Find::Previous);
        break;
    }
}

void NoteSearchWindow::search(DataSource::Find direction)
{
    // The text is used as typed, without trimming, so a lone blank counts as a search text.
    const QString text = txtNoteSearch->text();
    if (text.isEmpty()) {
        m_prompts.message(NoteSearch::emptySearchMessage(), MessageIcon::Information);
        txtNoteSearch->setFocus();
        return;
    }
    DataSource &data = m_host.dataMain();
    QString error;
    const std::optional<Criterion> criterion
        = NoteSearch::criterion(text, &error, m_host.ignoreAccents() ? Marks::Ignore : Marks::Keep);
    // Unlike an empty text, which leaves the dialog open for another try, a text that yields no
    // criterion closes it.
    if (!criterion) {
        m_prompts.message(NoteSearch::failureMessage(error), MessageIcon::None);
        close();
        return;
    }
    // Taken before find() can move the row, so that a search without a match can return to it.
    const std::optional<DataSource::Bookmark> remembered = data.bookmark();
    {
        // The inner block ends the busy cursor's lifetime before a message can be shown.
        BusyCursor busy;
        // A note that cannot be saved keeps the row; the reader has been told.
        if (!data.find(direction, *criterion))
            return;
    }
    if (data.noMatch()) {
        m_prompts.message(NoteSearch::noMoreNotesMessage(text), MessageIcon::Information);
        if (remembered)
            data.setBookmark(*remembered);
        return;
    }
    QPlainTextEdit *note = m_host.noteBox();
    note->setFocus();
    const qsizetype start = NoteSearch::selectionStart(note->toPlainText(), text);
    QTextCursor cursor(note->document());
    // characterCount() includes the document's final separator, so the last valid position is one
    // less. Both ends are capped there because QTextCursor rejects a position out of range: with
    // length 10, start 8 and a text of 4, the selection runs from 8 to 10.
    const int length = int(note->document()->characterCount()) - 1;
    cursor.setPosition(int(std::min<qsizetype>(start, length)));
    cursor.setPosition(
        int(std::min<qsizetype>(start + text.size(), length)), QTextCursor::KeepAnchor);
    note->setTextCursor(cursor);
}
