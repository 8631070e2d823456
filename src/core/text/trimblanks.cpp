/*
 * Narrows a half-open range from both ends, so a text of blanks alone comes out empty.
 */
#include "text/trimblanks.h"

QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text.at(first) == u' ')
        ++first;
    while (end > first && text.at(end - 1) == u' ')
        --end;
    return text.mid(first, end - first);
}
