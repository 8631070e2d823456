/*
 * Turns positioned PDF lines into a book's paragraphs by measuring them against each other. The
 * steps share the pages' line lists: orderColumns sets the reading order, the drop functions and
 * placeOutline mark lines as dropped, and composeParagraphs joins what is left. Columns must be
 * ordered before placeOutline and composeParagraphs, which follow the list as it stands. Running
 * heads and footnotes must be dropped before placeOutline, or a section label could land on a line
 * that is dropped later and be lost.
 */
#include "pdflayout.h"

#include "documentparagraphs.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The text of a line with its numbers made alike: "Page 12" and "Page 13"
// give the same key, "xii" and "3" both give "#".
QString repeatKey(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    QString key = text.simplified().toLower();
    key.replace(digits, QStringLiteral("#"));
    const QStringList words = key.split(u' ', Qt::SkipEmptyParts);
    QStringList out;
    for (const QString &word : words) {
        QString bare = word;
        // The stripped copy serves only the test; a numeral is replaced together with its marks,
        // so "(xii)" gives "#", while other words keep theirs.
        bare.remove(QRegularExpression(QStringLiteral("^\\W+|\\W+$")));
        out << (isRomanNumeral(bare) ? QStringLiteral("#") : word);
    }
    return out.join(u' ');
}

// Line indexes of a page from the top down.
std::vector<size_t> topDown(const PdfPage &page)
{
    // Holds indexes rather than lines, so callers can mark the lines themselves; the stable sort
    // keeps list order for lines of equal top.
    std::vector<size_t> order;
    for (size_t i = 0; i < page.lines.size(); ++i) {
        if (!page.lines[i].dropped)
            order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(),
        [&](size_t a, size_t b) { return page.lines[a].box.top() < page.lines[b].box.top(); });
    return order;
}

// The yardstick for "small", "gap" and "indent" in dropFootnotes and composeParagraphs. A median
// is hardly moved by a few large headings or small notes. With an even count the upper middle is
// taken (10 and 12 give 12), and with no lines the result is 12.
double medianLineHeight(const std::vector<PdfPage> &pages)
{
    std::vector<double> heights;
    for (const PdfPage &page : pages) {
        for (const PdfLine &line : page.lines) {
            if (!line.dropped)
                heights.push_back(line.box.height());
        }
    }
    if (heights.empty())
        return 12;
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    return heights[heights.size() / 2];
}

// Reduces text to lower-case letters and digits, so that an outline title matches its heading
// despite other blanks or punctuation: "1. On Light" gives "1onlight".
QString simpleText(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            out += c.toLower();
    }
    return out;
}

// Closing quotes and brackets count too, as they often follow the full stop.
bool endsSentence(const QString &text)
{
    static const QString enders = QStringLiteral(".!?:;\"”’)»");
    return !text.isEmpty() && enders.contains(text.back());
}

// A list item's mark: a bullet, then a blank.
bool startsWithBullet(const QString &text)
{
    static const QString bullets
        = QStringLiteral("\u2022\u25E6\u25AA\u2023\u25CF\u25CB\u25A0\u25A1\u2043");
    return text.size() > 1 && bullets.contains(text.front()) && text.at(1).isSpace();
}

} // namespace

// Puts a two-column page into reading order, left column before right, and leaves the list
// untouched when the page does not look like two columns.
void orderColumns(std::vector<PdfLine> *lines)
{
    if (lines->size() < 6)
        return;
    double left = lines->front().box.left();
    double right = lines->front().box.right();
    for (const PdfLine &line : *lines) {
        left = std::min(left, line.box.left());
        right = std::max(right, line.box.right());
    }
    // The middle of the text's own extent, not of the sheet, so uneven margins do not shift it.
    const double middle = (left + right) / 2;
    // 0: spans the middle, 1: left of it, 2: right of it.
    std::vector<int> side(lines->size());
    int sided = 0;
    double leftEdge = left; // the right edge of the left column
    double rightEdge = right; // the left edge of the right column
    int leftCount = 0;
    int rightCount = 0;
    for (size_t i = 0; i < lines->size(); ++i) {
        const QRectF &box = (*lines)[i].box;
        if (box.right() < middle) {
            side[i] = 1;
            leftEdge = std::max(leftEdge, box.right());
            ++leftCount;
        } else if (box.left() > middle) {
            side[i] = 2;
            rightEdge = std::min(rightEdge, box.left());
            ++rightCount;
        }
        sided += side[i] ? 1 : 0;
    }
    // Two columns need three lines on each side and at least 60% of the lines clear of the middle:
    // of 10 lines, 6 are enough.
    if (leftCount < 3 || rightCount < 3 || sided * 10 < int(lines->size()) * 6
        || leftEdge >= rightEdge)
        return;
    std::vector<size_t> byTop(lines->size());
    for (size_t i = 0; i < byTop.size(); ++i)
        byTop[i] = i;
    std::stable_sort(byTop.begin(), byTop.end(),
        [&](size_t a, size_t b) { return (*lines)[a].box.top() < (*lines)[b].box.top(); });
    std::vector<PdfLine> ordered;
    ordered.reserve(lines->size());
    std::vector<size_t> rightColumn;
    // Left lines go out at once and right ones wait until a spanning line or the end. From the
    // top, L1 R1 L2 R2 W L3 R3 becomes L1 L2 R1 R2 W L3 R3, so a wide heading still parts the text
    // above it from the text below.
    for (const size_t i : byTop) {
        if (side[i] == 0) {
            // Each index occurs once in byTop, so no line is moved twice.
            for (const size_t r : rightColumn)
                ordered.push_back(std::move((*lines)[r]));
            rightColumn.clear();
            ordered.push_back(std::move((*lines)[i]));
        } else if (side[i] == 1) {
            ordered.push_back(std::move((*lines)[i]));
        } else {
            rightColumn.push_back(i);
        }
    }
    for (const size_t r : rightColumn)
        ordered.push_back(std::move((*lines)[r]));
    *lines = std::move(ordered);
}

// Drops lines that recur at the head or foot of many pages. All pages are counted before a line is
// dropped, since the decision needs the totals.
void dropRunningHeads(std::vector<PdfPage> *pages)
{
    const int pageCount = int(pages->size());
    // Two pages or 40% of them, rounded up: 3 pages need 2, 12 need 5. A single page can never
    // reach 2, so it loses nothing.
    const int needed = std::max(2, int(std::ceil(pageCount * 0.4)));
    // Keys of the two topmost and two lowest lines of each page, counted
    // once per page.
    QHash<QString, int> topCounts;
    QHash<QString, int> bottomCounts;
    for (const PdfPage &page : *pages) {
        const std::vector<size_t> order = topDown(page);
        // Sets, so that two equal lines on one page count as one page.
        QSet<QString> top;
        QSet<QString> bottom;
        for (size_t i = 0; i < order.size() && i < 2; ++i) {
            top.insert(repeatKey(page.lines[order[i]].text));
            bottom.insert(repeatKey(page.lines[order[order.size() - 1 - i]].text));
        }
        for (const QString &key : top)
            ++topCounts[key];
        for (const QString &key : bottom)
            ++bottomCounts[key];
    }
    for (PdfPage &page : *pages) {
        const std::vector<size_t> order = topDown(page);
        // A head must begin in the top seventh of the page and a foot end in the bottom seventh:
        // at height 700, above 100 or below 600. Where the height is unknown the huge band lets
        // every head pass, and the foot test is skipped.
        const double band = page.height > 0 ? page.height / 7 : 1e9;
        for (size_t i = 0; i < order.size() && i < 2; ++i) {
            PdfLine &line = page.lines[order[i]];
            // Stops at the first line that fails, so the second line goes only if the outer one
            // did; a repeated line beneath ordinary text stays.
            if (topCounts.value(repeatKey(line.text)) < needed || line.box.top() > band)
                break;
            line.dropped = true;
        }
        for (size_t i = 0; i < order.size() && i < 2; ++i) {
            PdfLine &line = page.lines[order[order.size() - 1 - i]];
            // `order` was taken before the heads were dropped, so on a short page the same line
            // can turn up again here.
            if (line.dropped || bottomCounts.value(repeatKey(line.text)) < needed
                || (page.height > 0 && line.box.bottom() < page.height - band))
                break;
            line.dropped = true;
        }
    }
}

// Drops the run of small lines at the foot of a page when a clear gap parts it from the text
// above.
void dropFootnotes(std::vector<PdfPage> *pages)
{
    const double body = medianLineHeight(*pages);
    for (PdfPage &page : *pages) {
        const std::vector<size_t> order = topDown(page);
        if (order.size() < 2)
            continue;
        // From the foot up, the run of small lines; a note needs a gap
        // above it, wider than the lines' own spacing.
        size_t first = order.size();
        // Small means under 85% of the median: with 12, below 10.2. Stopping at 1 keeps the top
        // line out of the run, so there is a line above to measure the gap from.
        while (first > 1 && page.lines[order[first - 1]].box.height() < 0.85 * body)
            --first;
        if (first == order.size() || first == 0)
            continue;
        const PdfLine &above = page.lines[order[first - 1]];
        const PdfLine &note = page.lines[order[first]];
        // With a median of 12 the gap must be at least 6. Without one, the small lines are taken
        // for text and stay.
        if (note.box.top() - above.box.bottom() < 0.5 * body)
            continue;
        for (size_t i = first; i < order.size(); ++i)
            page.lines[order[i]].dropped = true;
    }
}

// Moves each outline title onto the line that begins its section, as that line's `section`. A
// heading found in the text is dropped so that it is not repeated as a paragraph.
void placeOutline(std::vector<PdfPage> *pages, const std::vector<PdfOutlineEntry> &outline)
{
    for (const PdfOutlineEntry &entry : outline) {
        // Pages count from 0; an entry pointing outside the document is ignored.
        if (entry.page < 0 || entry.page >= int(pages->size()))
            continue;
        PdfPage &page = (*pages)[size_t(entry.page)];
        const QString title = simpleText(entry.title);
        // The 2 units of slack admit a line that ends just above the target; a negative position
        // means none is given, and -1 then stands for the top of the page.
        const double top = entry.top < 0 ? -1 : entry.top - 2;
        // The heading: lines in reading order, at or below the place the
        // entry points to, whose text together is the title.
        bool found = false;
        for (size_t i = 0; i < page.lines.size() && !found && !title.isEmpty(); ++i) {
            const PdfLine &line = page.lines[i];
            if (line.dropped || line.box.bottom() < top)
                continue;
            QString joined;
            size_t end = i;
            // Gathers lines while they still form the beginning of the title: for "Chapter 1
            // Light", the lines "Chapter 1" and "Light" give "chapter1" and then "chapter1light",
            // a match. Dropped lines in between add nothing, and the first mismatch moves the
            // search on to the next starting line.
            while (end < page.lines.size() && joined.size() < title.size()) {
                if (!page.lines[end].dropped)
                    joined += simpleText(page.lines[end].text);
                if (!title.startsWith(joined))
                    break;
                ++end;
            }
            if (joined != title || end == i)
                continue;
            found = true;
            for (size_t k = i; k < end; ++k)
                page.lines[k].dropped = true;
            // The label goes on the next line that is text, on this page or after.
            for (size_t p = size_t(entry.page); p < pages->size(); ++p) {
                PdfPage &later = (*pages)[p];
                const size_t from = p == size_t(entry.page) ? end : 0;
                auto next = std::find_if(later.lines.begin() + qsizetype(from), later.lines.end(),
                    [](const PdfLine &l) { return !l.dropped; });
                if (next != later.lines.end()) {
                    // If this line is itself a heading that a later entry finds, it is dropped
                    // along with this label, and the later title names the section.
                    next->section = entry.title.simplified();
                    break;
                }
            }
        }
        if (found)
            continue;
        // No heading matched, so the label goes on the first remaining line at or below the
        // target, and that line stays as text. If the page has none, the entry is passed over.
        auto next = std::find_if(page.lines.begin(), page.lines.end(),
            [&](const PdfLine &l) { return !l.dropped && l.box.bottom() >= top; });
        if (next != page.lines.end())
            next->section = entry.title.simplified();
    }
}

// Rejoins a word split at a line's end: "begin-" and "ning" give "beginning". The hyphen goes only
// between a letter and a small letter; before a capital or a digit it stays. Other lines are
// joined with a blank.
QString joinLines(const QString &before, const QString &after)
{
    if (before.isEmpty())
        return after;
    const QChar last = before.back();
    const bool hyphen = last == u'-' || last == QChar(0x00AD) || last == QChar(0x2010);
    if (hyphen && before.size() >= 2 && before[before.size() - 2].isLetter() && !after.isEmpty()
        && after.front().isLower())
        return before.left(before.size() - 1) + after;
    return before + u' ' + after;
}

// Walks the lines in list order and decides for each whether it continues the open paragraph. A
// paragraph stays open across columns and pages and keeps the printed page it began on.
void composeParagraphs(const std::vector<PdfPage> &pages, SourceBook *book)
{
    const double body = medianLineHeight(pages);
    SourceParagraph current;
    bool open = false;
    bool listItem = false; // the open paragraph begins with a bullet
    const PdfLine *previous = nullptr;
    double previousColumnRight = 0;
    // The furthest right edge of the lines by where they start, in steps of
    // half a line's height.
    std::map<int, double> rightEdges;
    for (const PdfPage &page : pages) {
        for (const PdfLine &line : page.lines) {
            if (line.dropped)
                continue;
            // With a median of 12 a step is 6 wide, so a line starting at 72 falls in step 12.
            double &edge = rightEdges[int(line.box.left() / (0.5 * body))];
            edge = std::max(edge, line.box.right());
        }
    }
    auto close = [&] {
        if (open && !current.body.isEmpty())
            book->paragraphs.push_back(std::move(current));
        // Assigned anew because the move above leaves `current` in an unspecified state.
        current = SourceParagraph {};
        open = false;
    };
    for (const PdfPage &page : pages) {
        bool firstOnPage = true;
        bool labelPending = !page.label.isEmpty();
        for (const PdfLine &line : page.lines) {
            if (line.dropped)
                continue;
            // The right edge of this line's column: the furthest any line
            // that starts near it on this page reaches, or on any page where
            // this one has too few such lines to tell.
            double columnRight = line.box.right();
            int near = 0;
            for (const PdfLine &other : page.lines) {
                if (!other.dropped && std::abs(other.box.left() - line.box.left()) < 3 * body) {
                    columnRight = std::max(columnRight, other.box.right());
                    ++near;
                }
            }
            // `near` counts the line itself, so this means fewer than two companions. Six steps of
            // half a height are the same reach of three heights as in the loop above.
            if (near < 3) {
                const int bucket = int(line.box.left() / (0.5 * body));
                for (auto it = rightEdges.lower_bound(bucket - 6);
                     it != rightEdges.end() && it->first <= bucket + 6; ++it)
                    columnRight = std::max(columnRight, it->second);
            }
            bool startsNew = !open || !line.section.isEmpty();
            if (!startsNew && previous) {
                const double height = previous->box.height();
                // False at the top of a page or of a next column, where gap and indent to the
                // previous line mean nothing.
                const bool sameFlow
                    = line.box.top() >= previous->box.top() - 0.5 * height && !firstOnPage;
                // A line is full when it ends within two heights of its column's right edge; a
                // shorter one may be a paragraph's last.
                const bool previousFull = previous->box.right() >= previousColumnRight - 2 * body;
                // Heights 12 and 10 pass as one size (2 is not over 2.4), 12 and 9 do not.
                if (std::abs(line.box.height() - height)
                    > 0.2 * std::max(height, line.box.height()))
                    startsNew = true; // another type size
                else if (line.rightToLeft != previous->rightToLeft)
                    startsNew = true; // another writing direction
                else if (sameFlow && line.box.top() - previous->box.bottom() > 0.6 * body)
                    startsNew = true; // a blank line or a wider gap
                else if (sameFlow && line.box.left() > previous->box.left() + 0.6 * body
                    && !(listItem && previousFull))
                    startsNew = true; // an indented first line, not a list item's hanging indent
                else if (!previousFull && endsSentence(previous->text))
                    startsNew = true; // a short last line
                else if (startsWithBullet(line.text.trimmed()))
                    startsNew = true; // a list item
                else if (!sameFlow && !previousFull)
                    startsNew = true;
            }
            // Set only after the tests, which need the column edge of the previous line.
            previousColumnRight = columnRight;
            if (startsNew) {
                close();
                open = true;
                current.page = page.printed;
                current.section = line.section;
                // A section from the outline wins over the page's label. The label goes only to
                // the first paragraph that begins on the page, not to one running over from the
                // page before.
                if (current.section.isEmpty() && labelPending)
                    current.section = page.label;
                labelPending = false;
                current.body = line.text.simplified();
                listItem = startsWithBullet(line.text.trimmed());
            } else {
                current.body = joinLines(current.body, line.text.simplified());
            }
            previous = &line;
            firstOnPage = false;
        }
    }
    // The last paragraph has no following line to close it.
    close();
}
