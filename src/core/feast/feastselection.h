#pragma once

#include "feast/feastdocument.h"
#include "text/criterion.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class DataSource;

// Finding the writings of a theme and turning the chosen ones into the Feast
// document, on the wizard's own data source.

// The condition of the theme query: the theme (blanks around it removed)
// anywhere in the body, letters in any case. Wildcards the user types keep
// their meaning; quotes are plain characters.
//   "love" -> body Like '*love*'      "God's" -> body Like '*God''s*'
// An ill-formed pattern ("[love") gives nothing and the reason in *error.
// With Marks::Ignore the theme matches without accents and vowel marks.
std::optional<Criterion> themeCriterion(
    const QString &theme, QString *error, Marks marks = Marks::Keep);

// The selection list shows at most this many paragraphs of a theme.
inline constexpr int MaximumWritingsListed = 500;

struct WritingsList {
    QStringList lines; // feastListLine of each listed row, in result order
    std::vector<std::optional<qint32>> WritingIDs; // the ID of the row on each line
    bool capped = false; // the 500th line was reached, whether or not more rows exist
};

// The list of the theme result in datFeast, read without moving its current row.
WritingsList FillWritingsList(const DataSource &datFeast);

// FeastWritings for the chosen lines: entry 0 empty, then one block per line
// in list order (not the order they were picked in). Each line's row is the
// first row of the theme result with that line's ID.
QStringList buildFeastWritings(const DataSource &datFeast, const WritingsList &list,
    const QList<int> &chosenLines, const FeastHeading &heading);

// The Feast document with nothing chosen yet.
inline QStringList emptyFeastWritings()
{
    return { QString() };
}

namespace FeastMessages {
QString emptyTheme(); // "Please enter a concept or theme for this Feast."
QString nothingFound(); // "Sorry, there were no sections containing your text."
// "Only 3 Writtings were found, while you requested  5\r\n\r\nContinue on?"
QString fewerFound(qint32 found, int requested);
// "The theme is not a valid search pattern: " + reason
QString invalidTheme(const QString &reason);
// "The Feast writings could not be read from the book: " + the engine's reason
QString themeNotSearched(const QString &reason);
QString nothingSelected(); // "Please select at least one item please."
// "Done. Now exit this program ... load the file: \r\n\r\n" + path + " to edit it."
QString documentSaved(const QString &path);
QString selectionCaption(); // "Select those Writtings for your Feast"
QString cappedCaption(); // "Only 500 headers can be shown"
}
