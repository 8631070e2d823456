/*
 * Builds the quoted text with its source line and puts it on the clipboard. The start of the
 * selection, an offset in the page text, is mapped to a paragraph of the page and from there to a
 * row of the data source, which gives the reference and the printed page.
 */
#include "referencedcopycommand.h"

#include "books/booklibrary.h"
#include "books/datasource.h"
#include "output/referencedcopy.h"
#include "reading/paragraphreference.h"
#include "settings/appsettings.h"
#include "settings/displaysettings.h"
#include "studyhost.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QPlainTextEdit>

bool bookNumbersVerses(const BookContents &contents)
{
    // A look at the first 200 paragraphs: cheap enough to ask each time.
    return numbersVerses(contents);
}

ReferencedCopyCommand::ReferencedCopyCommand(StudyHost &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
    connect(
        host.copyWithReferenceCommand(), &QAction::triggered, this, &ReferencedCopyCommand::copy);
}

QString ReferencedCopyCommand::text() const
{
    const QPlainTextEdit &box = m_host.pageText();
    const QTextCursor cursor = box.textCursor();
    QString text = cursor.selectedText();
    // QTextCursor::selectedText separates paragraphs with U+2029 instead of a line feed.
    text.replace(QChar::ParagraphSeparator, u'\n');
    qsizetype start = cursor.selectionStart();
    if (text.isEmpty()) {
        text = box.toPlainText();
        start = 0;
    }
    const DataSource &source = m_host.dataMain();
    const BookLibrary &library = m_host.library();
    const QString bookName = library.book(library.CurrentBook).BookName;
    QStringList paragraphs;
    const int count = m_host.settings().display.ParagraphsPerPage;
    // Collects the paragraphs of the page from the current row on; the last page may hold fewer
    // than ParagraphsPerPage.
    for (int k = 0; k < count; ++k) {
        if (!source.hasRowAt(source.position() + k))
            break;
        // The text box counts a line break as one character. "ab\r\ncd" has six characters but
        // takes up five in the box, so without this the offsets would drift.
        paragraphs.append(source.textAt(source.position() + k, TextField::Body)
                              .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    // With the page starting at row 40, a selection that starts in its third paragraph gives row
    // 42.
    const int position = source.position() + paragraphAtOffset(paragraphs, start);
    const BookContents *contents = source.contents();
    // Without a row to refer to, the text is still copied, with the book name but no reference or
    // page.
    if (!source.hasRowAt(position) || !contents)
        return referencedCopy(text, bookName, QString(), std::nullopt);
    const QString reference = paragraphReference(
        *contents, source.contentsIndexAt(position), bookNumbersVerses(*contents));
    return referencedCopy(text, bookName, reference, source.pageAt(position));
}

void ReferencedCopyCommand::copy()
{
    const QString copied = text();
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(copied);
}
