// Criteria built from what a user types: a find text, up to seven query terms
// joined by AND and OR (AND first), a note search and a section label, each
// evaluated over a small book whose paragraphs come from the same input.
// Nothing may crash, and a text with no pattern character must be found in a
// paragraph that holds it.
#include "fuzzinput.h"

#include "bookcontents.h"
#include "criterion.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

bool hasPatternCharacter(const QString &text)
{
    for (QChar c : text) {
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[')
            return true;
    }
    return false;
}

std::optional<Criterion> contains(TextField field, const QString &text)
{
    QString error;
    std::optional<Criterion> criterion = Criterion::like(field, u'*' + text + u'*', &error);
    FUZZ_CHECK(criterion.has_value() == error.isEmpty());
    return criterion;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Fields 0-6: the terms; 7: the connectors, one character each ("&" AND,
    // anything else OR); 8 on: paragraphs, their bodies, notes and labels.
    const QStringList fields = fuzzFields(data, size);
    const QStringList terms = fields.mid(0, 7);
    const QString connectors = fields.value(7);

    std::vector<Paragraph> paragraphs;
    for (qsizetype i = 8; i < fields.size(); ++i) {
        Paragraph paragraph;
        paragraph.rowid = i;
        paragraph.id = qint32(i);
        paragraph.body = fields[i];
        paragraph.note = fields[i].repeated(2);
        paragraph.roman = fields[i].left(3);
        paragraphs.push_back(std::move(paragraph));
    }
    paragraphs.push_back({}); // NULL fields everywhere
    const BookContents book(std::move(paragraphs));

    // AND binds tighter than OR: a chain of ANDs is closed by each OR.
    std::optional<Criterion> query;
    std::optional<Criterion> conjunction;
    bool illFormed = false;
    for (qsizetype k = 0; k < terms.size() && !illFormed; ++k) {
        if (terms[k].isEmpty())
            continue;
        std::optional<Criterion> term = contains(TextField::Body, terms[k]);
        if (!term) {
            illFormed = true;
            break;
        }
        const bool isOr = k > 0 && (k > connectors.size() || connectors[k - 1] != u'&');
        if (!conjunction) {
            conjunction = std::move(term);
        } else if (isOr) {
            query = query ? Criterion::anyOf(std::move(*query), std::move(*conjunction))
                          : std::move(*conjunction);
            conjunction = std::move(term);
        } else {
            conjunction = Criterion::allOf(std::move(*conjunction), std::move(*term));
        }
    }
    if (conjunction && !illFormed)
        query = query ? Criterion::anyOf(std::move(*query), std::move(*conjunction))
                      : std::move(*conjunction);

    const QString findText = fields.value(0);
    const std::optional<Criterion> find = contains(TextField::Body, findText);
    const std::optional<Criterion> noteSearch = contains(TextField::Note, findText);
    const Criterion section = Criterion::romanEquals(findText);
    for (int i = 0; i < book.size(); ++i) {
        if (query)
            (void)query->matches(book, i);
        if (noteSearch)
            (void)noteSearch->matches(book, i);
        (void)section.matches(book, i);
        if (find) {
            const bool found = find->matches(book, i);
            // A NULL body is matched by no pattern, as in the database.
            const QString &body = book.text(i, TextField::Body);
            if (!hasPatternCharacter(findText) && !body.isNull()
                && body.contains(findText, Qt::CaseInsensitive))
                FUZZ_CHECK(found);
        }
    }
    if (query)
        (void)query->description();
    if (find)
        (void)find->description();
    return 0;
}
