/*
 * Builds the short text that names a paragraph from its section label and the verse number opening
 * its body. paragraphReference() joins the two, looking back through the contents for the label;
 * verseReferenceOfId() first asks numbersVerses() about the book and then finds the row by its ID.
 */
#include "reading/paragraphreference.h"

#include "books/bookcontents.h"

std::optional<int> leadingVerseNumber(QStringView body)
{
    qsizetype digits = 0;
    // Only ASCII digits count, at most four: with "12345 x" the loop stops after the 4, and the 5
    // found where the blank should be gives none.
    while (digits < body.size() && digits < 4 && body[digits].isDigit()
        && body[digits].unicode() < 0x80)
        ++digits;
    if (digits == 0 || digits >= body.size() || body[digits] != u' ')
        return std::nullopt;
    return body.left(digits).toInt();
}

bool numbersVerses(const BookContents &contents)
{
    int withBody = 0;
    int numbered = 0;
    for (int i = 0; i < contents.size() && withBody < 200; ++i) {
        const QString body = contents.text(i, TextField::Body);
        if (body.trimmed().isEmpty())
            continue;
        ++withBody;
        if (leadingVerseNumber(body))
            ++numbered;
    }
    // Nine in ten in whole numbers: 18 of 20 passes (180 >= 180), 17 does not.
    return withBody > 0 && numbered * 10 >= withBody * 9;
}

int sectionStartAtOrBefore(const BookContents &contents, int index)
{
    // An index past the end starts at the last row; empty contents start at -1 and skip the loop.
    for (int i = std::min(index, contents.size() - 1); i >= 0; --i) {
        if (!contents.text(i, TextField::Roman).trimmed().isEmpty())
            return i;
    }
    return -1;
}

QString verseReferenceOfId(const BookContents &contents, qint32 id)
{
    if (!numbersVerses(contents))
        return QString();
    for (int i = 0; i < contents.size(); ++i) {
        if (contents.id(i) == id)
            return paragraphReference(contents, i, true);
    }
    return QString();
}

QString paragraphReference(const BookContents &contents, int index, bool withVerses)
{
    if (index < 0 || index >= contents.size())
        return QString();
    const int start = sectionStartAtOrBefore(contents, index);
    QString reference = start >= 0 ? contents.text(start, TextField::Roman).trimmed() : QString();
    if (withVerses) {
        if (const std::optional<int> verse
            = leadingVerseNumber(contents.text(index, TextField::Body)))
            reference += u':' + QString::number(*verse);
    }
    return reference;
}
