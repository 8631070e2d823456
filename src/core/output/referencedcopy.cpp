/*
 * Appends a source line to copied text, and finds a paragraph's index by adding up lengths.
 */
#include "output/referencedcopy.h"

QString referencedCopy(const QString &text, const QString &bookName, const QString &reference,
    std::optional<qint32> page)
{
    QString line = QStringLiteral("— ") + bookName;
    if (!reference.isEmpty())
        line += QStringLiteral(", ") + reference;
    if (page)
        line += QStringLiteral(", p. ") + QString::number(*page);
    QString body = text;
    while (body.endsWith(u'\n'))
        body.chop(1);
    return body + u'\n' + line;
}

int paragraphAtOffset(const QStringList &boxParagraphs, qsizetype offset)
{
    // The first offset past paragraph i. For {"ab", "cd"} it is 3, then 4 + 3 = 7, so offset 3
    // gives 1.
    qsizetype end = 0;
    for (int i = 0; i < boxParagraphs.size(); ++i) {
        end += boxParagraphs[i].size() + 1; // the paragraph and its line break
        if (offset < end)
            return i;
        end += 1; // the empty line: the next paragraph's
    }
    // An empty list gives 0, not -1.
    return std::max(0, int(boxParagraphs.size()) - 1);
}
