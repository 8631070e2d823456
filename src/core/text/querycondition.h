#pragma once

#include "text/criterion.h"

#include <QString>

#include <array>
#include <optional>

// The condition of a query from the seven term boxes and the six connectors
// between them. Connector k joins term k+1 to what comes before it; an empty
// box and its connector are left out; AND binds tighter than OR. Each term is
// matched as typed (not trimmed) between two "*", its own * ? # [..] [!..]
// keeping their pattern meaning, and a quote in it is just a character:
//   a AND b OR c            -> (body Like '*a*' AND body Like '*b*') OR body Like '*c*'
//   a OR b AND c            -> body Like '*a*' OR (body Like '*b*' AND body Like '*c*')
//   "a", "", "c" with connectors AND, OR -> body Like '*a*' OR body Like '*c*'
enum class Connector { And, Or };

inline constexpr int QueryTermCount = 7;
using QueryTermTexts = std::array<QString, QueryTermCount>;
using QueryConnectors = std::array<Connector, QueryTermCount - 1>;

struct QueryCondition {
    // Null when a term is an ill-formed pattern; error then says why.
    std::optional<Criterion> criterion;
    // The condition in the database's expression syntax, as the record
    // source shows it: body Like '*a*' AND body Like '*b*'
    QString text;
    QString error;
};

// With Marks::Ignore the terms match without accents and vowel marks.
QueryCondition buildQueryCondition(
    const QueryTermTexts &terms, const QueryConnectors &connectors, Marks marks = Marks::Keep);

// The report after a query of `rows` paragraphs, CR LF line breaks:
//   "Query Results:\r\n\r\nThere were 12 paragraph/sections found.\r\n\r\n"
//   "To see a nice list of their headers choose the VIEW menu then the HEADERS INDEX option."
QString queryCountReport(int rows);

// "Error in Displaying Query: \n\n" followed by the reason.
QString queryFailureMessage(const QString &reason);
