#include "text/findtext.h"

#include "text/likepattern.h"
#include "text/trimblanks.h"

#include <algorithm>

QString findBoxText(const QString &typed, bool wholeWord)
{
    const QString trimmed = trimBlanks(typed);
    return wholeWord ? u' ' + trimmed + u' ' : trimmed;
}

bool isBlankFindText(const QString &findText)
{
    return trimBlanks(findText).isEmpty();
}

QString literalContainsPattern(const QString &text)
{
    QString pattern;
    pattern.reserve(text.size() + 2);
    pattern += u'*';
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'*':
        case u'?':
        case u'#':
        case u'[':
            pattern += u'[';
            pattern += c;
            pattern += u']';
            break;
        default:
            pattern += c;
        }
    }
    pattern += u'*';
    return pattern;
}

Criterion findCriterion(const QString &findText, Marks marks)
{
    // Every special character is inside a one-character list, so the
    // pattern is always well-formed.
    return *Criterion::like(TextField::Body, literalContainsPattern(findText), nullptr, marks);
}

qsizetype indexOfIgnoringCase(QStringView text, QStringView needle, qsizetype from)
{
    if (from < 0 || from > text.size())
        return -1;
    // The folding keeps every character at its position.
    const QString foldedText = LikePattern::fold(text);
    const QString foldedNeedle = LikePattern::fold(needle);
    return foldedText.indexOf(foldedNeedle, from);
}

qsizetype indexInPage(
    QStringView text, QStringView needle, qsizetype from, Marks marks, qsizetype *length)
{
    if (marks == Marks::Ignore)
        return indexIgnoringMarks(text, needle, from, length);
    if (length)
        *length = needle.size();
    return indexOfIgnoringCase(text, needle, from);
}

qsizetype nextInPage(QStringView pageText, qsizetype selectionStart, QStringView findText,
    Marks marks, qsizetype *length)
{
    if (selectionStart <= 0 || findText.isEmpty())
        return -1;
    // From the last character of the occurrence selected, so two whole words
    // that share a blank are both found; a one-character text goes on from
    // the character after it instead of finding itself again.
    const qsizetype from = selectionStart + std::max<qsizetype>(findText.size() - 1, 1);
    return indexInPage(pageText, findText, from, marks, length);
}

qsizetype occurrenceToSelect(
    QStringView pageText, QStringView findText, Marks marks, qsizetype *length)
{
    if (findText.isEmpty())
        return -1;
    const qsizetype at = indexInPage(pageText, findText, 0, marks, length);
    return at > 0 ? at : -1;
}
