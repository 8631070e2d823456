#pragma once

#include "books/bookcontents.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class DataSource;

// The headers index: one line per paragraph, from the first paragraph of the
// page shown (or, in query mode, from the first result row), at most 500.

inline constexpr int HeadersLimit = 500;
inline constexpr int HeaderBodyLength = 74;

// " Page: " + page + two blanks + the first 74 characters of the body with
// its blanks trimmed + "...":
//   page 12, body "  In the beginning  " -> " Page: 12  In the beginning..."
//   no page, no body                      -> " Page:   ..."
QString headerLine(const Paragraph &paragraph);

// "All headers from current page onward (37 displayed)",
// "Headers from your 'Query' (5 displayed)", or at the limit
// "Only 500 headers can be shown".
QString headersCaption(int lines, bool queryMode, bool limitReached);
inline const QString HeadersDesignCaption = QStringLiteral("All Headers");

struct HeadersFill {
    QStringList lines;
    std::vector<qint16> ids; // the paragraph ID of each line
    QString caption = HeadersDesignCaption;
    // A row whose ID is above 32,767 ended the list before it; the source is
    // left on its rows, the page shown stays, and headersEndMessage() says why.
    bool endedAtLargeId = false;
    // A row whose ID is empty or below -32,768 stopped the fill; the source
    // has been put back on the whole book.
    bool failed = false;
};

// "Paragraphs after this one cannot be listed: their ID is above 32,767."
QString headersEndMessage();

// FillHeaders: walks the rows of `source` without moving its current row,
// holding pageBusy and sectionListBusy for the whole walk, so the page shown
// stays as it is. The list ends before a row whose ID is above 32,767 (the
// list keeps 16-bit IDs). On a failure both flags are cleared and the source
// is put back on the whole book and refreshed, which leaves query mode.
HeadersFill fillHeaders(DataSource &source, bool &pageBusy, bool &sectionListBusy);
