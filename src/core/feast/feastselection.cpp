/*
 * Carries a theme through to the chosen writings. themeCriterion makes the search condition,
 * FillWritingsList turns the rows of the result into lines with their IDs, and buildFeastWritings
 * uses those IDs to find the chosen rows again and hands each to feastBlock. The list and the data
 * source must therefore come from the same theme result. FeastMessages holds the wording shown to
 * the user along the way.
 */
#include "feast/feastselection.h"

#include "books/datasource.h"
#include "text/trimblanks.h"

#include <algorithm>

std::optional<Criterion> themeCriterion(const QString &theme, QString *error, Marks marks)
{
    return Criterion::like(TextField::Body, u'*' + trimBlanks(theme) + u'*', error, marks);
}

WritingsList FillWritingsList(const DataSource &datFeast)
{
    WritingsList list;
    const int count = std::min(datFeast.recordCount(), MaximumWritingsListed);
    list.lines.reserve(count);
    list.WritingIDs.reserve(size_t(count));
    for (int line = 0; line < count; ++line) {
        const Paragraph row = *datFeast.paragraphAt(line);
        // Both appends belong to the same pass, so a line's index is also the index of its ID.
        list.lines.append(feastListLine(row));
        list.WritingIDs.push_back(row.id);
    }
    list.capped = count == MaximumWritingsListed;
    return list;
}

QStringList buildFeastWritings(const DataSource &datFeast, const WritingsList &list,
    const QList<int> &chosenLines, const FeastHeading &heading)
{
    QList<int> lines = chosenLines;
    // Sorting comes first because std::unique drops only neighbouring repeats: {4, 1, 4} becomes
    // {1, 4, 4}, then {1, 4}.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());

    QStringList writings = emptyFeastWritings();
    for (int line : lines) {
        if (line < 0 || line >= int(list.WritingIDs.size()))
            continue;
        const std::optional<qint32> id = list.WritingIDs[size_t(line)];
        // The row is looked up by ID, not by its line number; an ID that is not found adds no
        // block.
        for (int position = 0; position < datFeast.recordCount(); ++position) {
            if (datFeast.idAt(position) == id) {
                writings.append(feastBlock(heading, *datFeast.paragraphAt(position)));
                break;
            }
        }
    }
    return writings;
}

namespace FeastMessages {

QString emptyTheme()
{
    return QStringLiteral("Please enter a concept or theme for this Feast.");
}

QString nothingFound()
{
    return QStringLiteral("Sorry, there were no sections containing your text.");
}

QString fewerFound(qint32 found, int requested)
{
    return QStringLiteral("Only ") + QString::number(found)
        + QStringLiteral(" Writtings were found, while you requested  ")
        + QString::number(requested) + QStringLiteral("\r\n\r\nContinue on?");
}

QString invalidTheme(const QString &reason)
{
    return QStringLiteral("The theme is not a valid search pattern: ") + reason;
}

QString themeNotSearched(const QString &reason)
{
    return QStringLiteral("The Feast writings could not be read from the book: ") + reason;
}

QString nothingSelected()
{
    return QStringLiteral("Please select at least one item please.");
}

QString documentSaved(const QString &path)
{
    return QStringLiteral("Done. Now exit this program and go to your copy of Microsoft Word, or "
                          "Lotus Word Pro, or WordPerfect etc. and load the file: ")
        + QStringLiteral("\r\n\r\n") + path + QStringLiteral(" to edit it.");
}

QString selectionCaption()
{
    return QStringLiteral("Select those Writtings for your Feast");
}

QString cappedCaption()
{
    // The number is written out here, so it must change together with MaximumWritingsListed.
    return QStringLiteral("Only 500 headers can be shown");
}

}
