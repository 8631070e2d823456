/*
 * Builds two results side by side from the same terms: the condition as text for display and the
 * criterion that does the matching. One pass over the boxes starts a new group at each OR; a
 * second joins the criteria inside a group with AND, then the groups with OR, which makes AND bind
 * tighter. An ill-formed pattern ends the work between the two passes.
 */
#include "text/querycondition.h"

#include <vector>

namespace {

QString termPattern(const QString &term)
{
    return u'*' + term + u'*';
}

QString termText(const QString &term)
{
    // Quotes are doubled for the text alone; the criterion gets the plain pattern. The term it's
    // is shown as '*it''s*'.
    QString doubled = termPattern(term);
    doubled.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("body Like '") + doubled + u'\'';
}

} // namespace

QueryCondition buildQueryCondition(
    const QueryTermTexts &terms, const QueryConnectors &connectors, Marks marks)
{
    QueryCondition condition;
    // Each group is a run of terms joined by AND; the groups are joined by OR.
    std::vector<std::vector<Criterion>> groups(1);
    for (int k = 0; k < QueryTermCount; ++k) {
        const QString &term = terms[size_t(k)];
        // An empty first term still counts, as the pattern "**", so the text does not begin with a
        // connector.
        if (k > 0 && term.isEmpty())
            continue;
        if (k > 0) {
            const bool isOr = connectors[size_t(k - 1)] == Connector::Or;
            condition.text += isOr ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
            if (isOr)
                groups.emplace_back();
        }
        condition.text += termText(term);
        QString error;
        std::optional<Criterion> match
            = Criterion::like(TextField::Body, termPattern(term), &error, marks);
        if (!match) {
            // The first error is the one kept, while the loop goes on so that the text covers the
            // remaining terms.
            if (condition.error.isEmpty())
                condition.error = error;
            continue;
        }
        groups.back().push_back(std::move(*match));
    }
    // A failed term may have left its group empty, and the fold below dereferences the result of
    // each group.
    if (!condition.error.isEmpty())
        return condition;

    std::optional<Criterion> whole;
    for (std::vector<Criterion> &group : groups) {
        std::optional<Criterion> all;
        for (Criterion &match : group)
            all = all ? Criterion::allOf(std::move(*all), std::move(match)) : std::move(match);
        whole = whole ? Criterion::anyOf(std::move(*whole), std::move(*all)) : std::move(all);
    }
    condition.criterion = std::move(whole);
    return condition;
}

QString queryCountReport(int rows)
{
    return QStringLiteral("Query Results:\r\n\r\nThere were ") + QString::number(rows)
        + QStringLiteral(" paragraph/sections found.\r\n\r\nTo see a nice list of their headers "
                         "choose the VIEW menu then the HEADERS INDEX option.");
}

QString queryFailureMessage(const QString &reason)
{
    return QStringLiteral("Error in Displaying Query: \n\n") + reason;
}
