/*
 * Runs the find buttons and Enter in the find box. A find for the next occurrence first looks
 * further on in the page shown, and only when that fails moves the data source; the other three
 * move it straight away. After a move the page text is read afresh and the occurrence in it
 * selected. The caret in the page text is the shared state: it marks where the next search in the
 * page goes on from.
 */
#include "findcommands.h"

#include "program/prompts.h"
#include "text/findtext.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

// The anchor goes to the start and the caret to the end: start 10 and length 4 select positions 10
// to 14.
void selectInPage(QPlainTextEdit &pageText, qsizetype start, qsizetype length)
{
    pageText.setFocus();
    QTextCursor cursor(pageText.document());
    cursor.setPosition(int(start));
    cursor.setPosition(int(start + length), QTextCursor::KeepAnchor);
    pageText.setTextCursor(cursor);
}

FindCommands::FindCommands(ReaderView view, QObject *parent)
    : QObject(parent)
    , m_view(std::move(view))
{
    m_view.findBox.installEventFilter(this);
}

void FindCommands::find(int index)
{
    QLineEdit &box = m_view.findBox;
    // The box may be rewritten to suit the whole-word choice, so the text to find is read back
    // from it afterwards.
    box.setText(findBoxText(box.text(), m_view.wholeWord.isChecked()));
    const QString findText = box.text();
    if (isBlankFindText(findText)) {
        m_view.prompts.message(
            QStringLiteral("Please enter some text to first look for."), MessageIcon::Information);
        return;
    }
    DataSource &source = m_view.dataSource;
    // Taken before any move, so that a failed find can return to the paragraph the reader was on.
    const std::optional<DataSource::Bookmark> remembered = source.bookmark();
    m_view.pageText.setFocus();

    const Criterion criterion = findCriterion(findText, m_view.marks());
    switch (index) {
    case Next:
        // A hit here leaves the data source where it is, so the page is not composed again.
        if (FindNextInPage(findText))
            return;
        source.find(DataSource::Find::Next, criterion);
        break;
    case Previous:
        source.find(DataSource::Find::Previous, criterion);
        break;
    case First:
        source.find(DataSource::Find::First, criterion);
        break;
    case Last:
        source.find(DataSource::Find::Last, criterion);
        break;
    default:
        return;
    }
    // Without a remembered bookmark there is no place to return to, and only the message is shown.
    if (source.noMatch()) {
        if (remembered)
            source.setBookmark(*remembered);
        m_view.prompts.message(
            QStringLiteral("There were no more paragraphs found containing your search text."),
            MessageIcon::Information);
        return;
    }
    qsizetype length = 0;
    // Read only now, because the move has replaced the page's text; text taken before it would
    // give positions in the old page.
    const qsizetype at
        = occurrenceToSelect(m_view.pageText.toPlainText(), findText, m_view.marks(), &length);
    if (at > 0)
        selectInPage(m_view.pageText, at, length);
}

bool FindCommands::FindNextInPage(const QString &findText)
{
    qsizetype length = 0;
    // Searches from the start of the selection, which is also where the caret is left after a key
    // in the find box.
    const qsizetype at = nextInPage(m_view.pageText.toPlainText(),
        m_view.pageText.textCursor().selectionStart(), findText, m_view.marks(), &length);
    if (at < 0)
        return false;
    selectInPage(m_view.pageText, at, length);
    return true;
}

bool FindCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_view.findBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            find(Next);
        // Every key leaves the caret where the selection began, without a
        // highlight, so the next "&Next" goes on from there.
        QTextCursor cursor = m_view.pageText.textCursor();
        cursor.setPosition(cursor.selectionStart());
        m_view.pageText.setTextCursor(cursor);
    }
    // The key is passed on even after a find, so the box still receives what is typed.
    return QObject::eventFilter(watched, event);
}
