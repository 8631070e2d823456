/*
 * Reads a text box in Qt's internal form, where U+2029 separates paragraphs and U+2028 breaks a
 * line within one, and turns both into LF.
 */
#include "boxtext.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace {
QString withLineFeeds(QString raw)
{
    raw.replace(QChar::ParagraphSeparator, u'\n');
    return raw.replace(QChar::LineSeparator, u'\n');
}
} // namespace

QString boxText(const QPlainTextEdit &box)
{
    return withLineFeeds(box.document()->toRawText());
}

QString selectedBoxText(const QPlainTextEdit &box)
{
    return withLineFeeds(box.textCursor().selectedText());
}
