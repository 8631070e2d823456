// The criteria the program builds from what a user types: the seven query
// terms and six connectors, the find box (plain and whole word), the note
// search and the Feast theme, each evaluated over a small book whose
// paragraphs come from the same input, and the in-page find over a page of
// them. Nothing may crash; a find (which knows no wildcards) must hold
// exactly where the in-page search sees the text; a criterion is missing only
// with a reason, and a page position is always inside the page.
#include "fuzzinput.h"

#include "books/bookcontents.h"
#include "feast/feastselection.h"
#include "notes/notesearch.h"
#include "text/criterion.h"
#include "text/findtext.h"
#include "text/querycondition.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Fields 0-6: the terms; 7: the connectors, one character each ("|" OR,
    // anything else AND) and then the whole-word flag; 8 on: the paragraphs.
    const QStringList fields = fuzzFields(data, size);
    QueryTermTexts terms;
    for (int k = 0; k < QueryTermCount; ++k)
        terms[size_t(k)] = fields.value(k);
    const QString switches = fields.value(7);
    QueryConnectors connectors;
    for (int k = 0; k < QueryTermCount - 1; ++k)
        connectors[size_t(k)]
            = k < switches.size() && switches[k] == u'|' ? Connector::Or : Connector::And;
    const bool wholeWord = switches.size() > QueryTermCount - 1 && switches.back() == u'w';

    std::vector<Paragraph> paragraphs;
    QString page;
    for (qsizetype i = 8; i < fields.size(); ++i) {
        Paragraph paragraph;
        paragraph.rowid = i;
        paragraph.id = qint32(i);
        paragraph.body = fields[i];
        paragraph.note = fields[i].repeated(2);
        paragraph.roman = fields[i].left(3);
        page += fields[i] + QStringLiteral("\r\n\r\n");
        paragraphs.push_back(std::move(paragraph));
    }
    paragraphs.push_back({}); // NULL fields everywhere
    const BookContents book(std::move(paragraphs));

    const QueryCondition query = buildQueryCondition(terms, connectors);
    FUZZ_CHECK(query.criterion.has_value() == query.error.isEmpty());
    const QString findText = findBoxText(fields.value(0), wholeWord);
    const Criterion find = findCriterion(findText);
    QString error;
    const std::optional<Criterion> noteSearch = NoteSearch::criterion(fields.value(0), &error);
    FUZZ_CHECK(noteSearch.has_value() == error.isEmpty());
    error.clear();
    const std::optional<Criterion> theme = themeCriterion(fields.value(0), &error);
    FUZZ_CHECK(theme.has_value() == error.isEmpty());
    const Criterion section = Criterion::romanEquals(fields.value(0));

    // Over the whole book, each criterion finds what it matches paragraph by
    // paragraph: every row of a query, and the next and the previous match
    // from every row.
    auto checkScans = [&](const Criterion &criterion) {
        std::vector<int> matching;
        for (int i = 0; i < book.size(); ++i) {
            if (criterion.matches(book, i))
                matching.push_back(i);
        }
        FUZZ_CHECK(criterion.matchingIndexes(book) == matching);
        for (int from = 0; from < book.size(); ++from) {
            const auto after = std::lower_bound(matching.cbegin(), matching.cend(), from);
            FUZZ_CHECK(criterion.nextMatch(book, from) == (after == matching.cend() ? -1 : *after));
            const auto upTo = std::upper_bound(matching.cbegin(), matching.cend(), from);
            FUZZ_CHECK(criterion.previousMatch(book, from)
                == (upTo == matching.cbegin() ? -1 : *(upTo - 1)));
        }
    };
    if (query.criterion)
        checkScans(*query.criterion);
    if (noteSearch)
        checkScans(*noteSearch);
    if (theme)
        checkScans(*theme);
    checkScans(section);
    checkScans(find);
    for (int i = 0; i < book.size(); ++i) {
        // A NULL body is matched by no pattern, as in the database.
        const QString &body = book.text(i, TextField::Body);
        if (!body.isNull())
            FUZZ_CHECK(find.matches(book, i) == (indexOfIgnoringCase(body, findText) >= 0));
    }
    (void)find.description();

    const qsizetype first = occurrenceToSelect(page, findText);
    FUZZ_CHECK(first >= -1 && first < qMax<qsizetype>(page.size(), 1));
    for (qsizetype at = first, steps = 0; at > 0 && steps < 64; ++steps) {
        const qsizetype next = nextInPage(page, at, findText);
        FUZZ_CHECK(next == -1 || (next > at && next < page.size()));
        at = next;
    }
    return 0;
}
