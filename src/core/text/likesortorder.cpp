#include "text/likesortorder.h"

#include <QChar>
#include <QString>

namespace {

bool isCombiningMark(char32_t value)
{
    switch (QChar::category(value)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

// The first code point of text and the number of UTF-16 units it takes.
char32_t firstCodePoint(const QString &text, qsizetype *length)
{
    if (text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate()) {
        *length = 2;
        return QChar::surrogateToUcs4(text[0], text[1]);
    }
    *length = 1;
    return text[0].unicode();
}

// Qt gives one level of the decomposition ("ǖ" -> "ü" + macron), so the base
// is decomposed again until it has no canonical decomposition of its own.
bool baseLetterOf(char32_t value, char32_t *base)
{
    bool hasMarks = false;
    while (QChar::decompositionTag(value) == QChar::Canonical) {
        const QString decomposed = QChar::decomposition(value);
        if (decomposed.isEmpty())
            break;
        qsizetype length = 0;
        const char32_t first = firstCodePoint(decomposed, &length);
        for (qsizetype i = length; i < decomposed.size();) {
            qsizetype markLength = 0;
            const char32_t mark = firstCodePoint(decomposed.sliced(i), &markLength);
            if (!isCombiningMark(mark))
                return false;
            hasMarks = true;
            i += markLength;
        }
        value = first;
    }
    if (!hasMarks || !QChar::isLetter(value))
        return false;
    *base = value;
    return true;
}

} // namespace

quint64 likeSortKey(char32_t foldedCharacter)
{
    // Latin-1 below U+00C0 has no letter with diacritics; this is the usual case.
    char32_t base = 0;
    if (foldedCharacter < 0xC0 || !baseLetterOf(foldedCharacter, &base))
        return quint64(foldedCharacter) << 32;
    // After the base letter itself (low half 0), the accented forms among
    // themselves by code point.
    return quint64(QChar::toCaseFolded(base)) << 32 | foldedCharacter;
}
