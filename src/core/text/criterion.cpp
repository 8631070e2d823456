/*
 * Builds conditions over the paragraphs of a book and evaluates them against its contents. Each
 * factory fills in the fields its kind needs, and the other methods switch on that kind. matches()
 * decides for one paragraph, while nextMatch(), previousMatch() and matchingIndexes() must agree
 * with it but take shortcuts: a Like scans the folded copy, and And and Or combine the answers of
 * their two operands. Kinds without a shortcut fall through to a loop over matches(). Compiled
 * patterns, needles and operands sit behind shared pointers to const, so copies of a criterion
 * share them.
 */
#include "text/criterion.h"

#include "text/patternscan.h"

#include <algorithm>
#include <iterator>

namespace {

// Inner quotes are doubled before the outer pair is added; the other order would double the outer
// pair too.
QString quoted(const QString &text)
{
    QString doubled = text;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

// Note leaves the switch and gets its name after it, so a value outside the enumeration would read
// as note as well.
QString fieldName(TextField field)
{
    switch (field) {
    case TextField::Roman:
        return QStringLiteral("roman");
    case TextField::Body:
        return QStringLiteral("body");
    case TextField::Note:
        break;
    }
    return QStringLiteral("note");
}

} // namespace

// The number stays a double, and matches() widens the paragraph's 32-bit value to compare. A
// double holds such a value exactly, so 12.5 equals no id and a number beyond 32 bits matches
// nothing instead of wrapping.
Criterion Criterion::idEquals(double id)
{
    Criterion c;
    c.m_kind = Kind::IdEquals;
    c.m_number = id;
    return c;
}

Criterion Criterion::pageEquals(double page)
{
    Criterion c;
    c.m_kind = Kind::PageEquals;
    c.m_number = page;
    return c;
}

// The label as given is kept for description(); matches() compares through the needle, made from
// the folded label.
Criterion Criterion::romanEquals(const QString &label)
{
    Criterion c;
    c.m_kind = Kind::RomanEquals;
    c.m_text = label;
    c.m_foldedText = LikePattern::fold(label);
    c.m_needle = std::make_shared<const FoldedNeedle>(c.m_foldedText);
    return c;
}

Criterion Criterion::romanNotEmpty()
{
    Criterion c;
    c.m_kind = Kind::RomanNotEmpty;
    return c;
}

std::optional<Criterion> Criterion::like(
    TextField field, const QString &pattern, QString *error, Marks marks)
{
    // Without marks, the pattern's letters are reduced as the texts are;
    // its special characters are ASCII and stay as they are. A message
    // about an ill-formed pattern names the pattern as typed.
    const QString used = marks == Marks::Ignore ? foldWithoutMarks(pattern) : pattern;
    // Compiled from the reduced pattern, while m_text below keeps the typed one for description().
    auto compiled = LikePattern::compile(used, error);
    if (!compiled)
        return std::nullopt;
    Criterion c;
    c.m_kind = Kind::Like;
    c.m_field = field;
    c.m_marks = marks;
    c.m_text = pattern;
    c.m_pattern = std::make_shared<const LikePattern>(std::move(*compiled));
    // m_contains and m_needle are set together or not at all: the evaluating methods test
    // m_contains and then dereference m_needle. Without them the compiled pattern does the work.
    if (const std::optional<QString> text = FoldedSubstring::plainContainsText(used)) {
        c.m_contains = std::make_shared<const FoldedSubstring>(*text);
        c.m_needle = std::make_shared<const FoldedNeedle>(LikePattern::fold(*text));
    }
    return c;
}

// And and Or hold exactly two operands, and the other methods index [0] and [1] without a check.
// Longer conditions are made by nesting.
Criterion Criterion::allOf(Criterion left, Criterion right)
{
    Criterion c;
    c.m_kind = Kind::And;
    c.m_operands = std::make_shared<const std::vector<Criterion>>(
        std::vector<Criterion> { std::move(left), std::move(right) });
    return c;
}

Criterion Criterion::anyOf(Criterion left, Criterion right)
{
    Criterion c = allOf(std::move(left), std::move(right));
    c.m_kind = Kind::Or;
    return c;
}

// No operand, needle or pattern is set, so each method must handle this kind before it touches one
// of those.
Criterion Criterion::unusable(const QString &text, const QString &reason)
{
    Criterion c;
    c.m_kind = Kind::Unusable;
    c.m_text = text;
    c.m_refusal = reason;
    return c;
}

namespace {

// The null and replaced cases come first because the copy's bytes still hold the old text of a
// replaced paragraph.
bool containsAt(
    const FoldedCopy &copy, int index, const FoldedNeedle &needle, const FoldedSubstring &contains)
{
    if (copy.isNull(index))
        return false;
    if (copy.isReplaced(index))
        return contains.occursIn(copy.replacement(index));
    // No encoding means the needle has a character that a Latin-1 copy cannot hold, so the copy's
    // bytes cannot contain it.
    const QByteArray *bytes = copy.encoded(needle);
    if (!bytes)
        return false;
    const QByteArrayView text = copy.bytes(index);
    const std::size_t length = std::size_t(bytes->size());
    return findBytes(text.data(), std::size_t(text.size()), bytes->constData(), length,
               rarestAnchors(bytes->constData(), length, copy.frequencies()))
        >= 0;
}

// An empty label equals an empty text but not a null one. The null test has to come first, since
// Qt compares a null string and an empty one as equal.
bool equalsAt(const FoldedCopy &copy, int index, const FoldedNeedle &needle)
{
    if (copy.isNull(index))
        return false;
    if (copy.isReplaced(index))
        return copy.replacement(index) == needle.folded;
    const QByteArray *bytes = copy.encoded(needle);
    return bytes && copy.bytes(index) == QByteArrayView(*bytes);
}

} // namespace

// The index is passed on unchecked and must be a paragraph of contents. And and Or skip their
// right side when the left one decides.
bool Criterion::matches(const BookContents &contents, int index) const
{
    switch (m_kind) {
    case Kind::IdEquals: {
        const std::optional<qint32> id = contents.id(index);
        return id && double(*id) == m_number;
    }
    case Kind::PageEquals: {
        const std::optional<qint32> page = contents.page(index);
        return page && double(*page) == m_number;
    }
    case Kind::RomanEquals:
        return equalsAt(contents.foldedCopy(TextField::Roman), index, *m_needle);
    case Kind::RomanNotEmpty:
        return !contents.isEmpty(index, TextField::Roman);
    case Kind::Like: {
        const FoldedCopy &copy = contents.foldedCopy(m_field, m_marks);
        return m_contains ? containsAt(copy, index, *m_needle, *m_contains)
                          : PatternScan::matches(*m_pattern, copy, index);
    }
    case Kind::And:
        return (*m_operands)[0].matches(contents, index)
            && (*m_operands)[1].matches(contents, index);
    case Kind::Or:
        return (*m_operands)[0].matches(contents, index)
            || (*m_operands)[1].matches(contents, index);
    case Kind::Unusable:
        break;
    }
    return false;
}

int Criterion::nextMatch(const BookContents &contents, int from) const
{
    // A negative start means the first paragraph; one past the end finds nothing.
    from = std::max(from, 0);
    if (from >= contents.size())
        return -1;
    switch (m_kind) {
    case Kind::Like: {
        const FoldedCopy &copy = contents.foldedCopy(m_field, m_marks);
        if (m_contains)
            return copy.nextContaining(*m_needle, from);
        return PatternScan(*m_pattern, copy).next(from);
    }
    case Kind::And: {
        // Each side's next match is a bound for the other's.
        const Criterion &left = (*m_operands)[0];
        const Criterion &right = (*m_operands)[1];
        // If left matches 3, 9 and 20 and right matches 5 and 20, the pairs (a, b) from 0 are (3,
        // 5), (9, 20) and (20, 20), which gives 20. When a and b differ, b is greater than a, so
        // index grows and the loop ends.
        for (int index = from;;) {
            const int a = left.nextMatch(contents, index);
            const int b = a < 0 ? -1 : right.nextMatch(contents, a);
            if (b < 0 || a == b)
                return b;
            index = b;
        }
    }
    case Kind::Or: {
        const int a = (*m_operands)[0].nextMatch(contents, from);
        const int b = (*m_operands)[1].nextMatch(contents, from);
        // -1 stands for none, so it is ruled out before taking the smaller index.
        return a < 0 ? b : b < 0 ? a : std::min(a, b);
    }
    case Kind::Unusable:
        return -1;
    default:
        break;
    }
    for (int index = from; index < contents.size(); ++index) {
        if (matches(contents, index))
            return index;
    }
    return -1;
}

int Criterion::previousMatch(const BookContents &contents, int from) const
{
    // In an empty book this gives -1, which the next test catches.
    from = std::min(from, contents.size() - 1);
    if (from < 0)
        return -1;
    switch (m_kind) {
    case Kind::Like: {
        const FoldedCopy &copy = contents.foldedCopy(m_field, m_marks);
        if (m_contains)
            return copy.previousContaining(*m_needle, from);
        return PatternScan(*m_pattern, copy).previous(from);
    }
    case Kind::And: {
        const Criterion &left = (*m_operands)[0];
        const Criterion &right = (*m_operands)[1];
        // The mirror of nextMatch(): b is at most a, so index falls until both sides agree or one
        // has no more.
        for (int index = from;;) {
            const int a = left.previousMatch(contents, index);
            const int b = a < 0 ? -1 : right.previousMatch(contents, a);
            if (b < 0 || a == b)
                return b;
            index = b;
        }
    }
    case Kind::Or: {
        const int a = (*m_operands)[0].previousMatch(contents, from);
        const int b = (*m_operands)[1].previousMatch(contents, from);
        // No test for -1 is needed here, as it is below any index.
        return std::max(a, b);
    }
    case Kind::Unusable:
        return -1;
    default:
        break;
    }
    for (int index = from; index >= 0; --index) {
        if (matches(contents, index))
            return index;
    }
    return -1;
}

// Indexes come out ascending and without duplicates in each branch; the set operations below
// depend on that order from both operands.
std::vector<int> Criterion::matchingIndexes(const BookContents &contents) const
{
    std::vector<int> found;
    switch (m_kind) {
    case Kind::Like: {
        const FoldedCopy &copy = contents.foldedCopy(m_field, m_marks);
        if (m_contains) {
            // Going on from index + 1 lists a paragraph once, however often the text occurs in it.
            // After the last paragraph the start equals size(), for which nextContaining() gives
            // -1.
            for (int index = copy.nextContaining(*m_needle, 0); index >= 0;
                 index = copy.nextContaining(*m_needle, index + 1))
                found.push_back(index);
            return found;
        }
        // One scan object serves the whole loop, where repeated nextMatch() calls would construct
        // one each time.
        const PatternScan scan(*m_pattern, copy);
        for (int index = scan.next(0); index >= 0; index = scan.next(index + 1))
            found.push_back(index);
        return found;
    }
    case Kind::And: {
        const std::vector<int> left = (*m_operands)[0].matchingIndexes(contents);
        const Criterion &right = (*m_operands)[1];
        // A few rows are tested one by one; many are met with the other side's.
        if (left.size() * 32 < size_t(contents.size())) {
            std::copy_if(left.cbegin(), left.cend(), std::back_inserter(found),
                [&](int index) { return right.matches(contents, index); });
            return found;
        }
        const std::vector<int> other = right.matchingIndexes(contents);
        std::set_intersection(
            left.cbegin(), left.cend(), other.cbegin(), other.cend(), std::back_inserter(found));
        return found;
    }
    case Kind::Or: {
        const std::vector<int> left = (*m_operands)[0].matchingIndexes(contents);
        const std::vector<int> right = (*m_operands)[1].matchingIndexes(contents);
        // A paragraph that both sides match is listed once.
        std::set_union(
            left.cbegin(), left.cend(), right.cbegin(), right.cend(), std::back_inserter(found));
        return found;
    }
    case Kind::Unusable:
        return found;
    default:
        break;
    }
    for (int index = 0; index < contents.size(); ++index) {
        if (matches(contents, index))
            found.push_back(index);
    }
    return found;
}

QString Criterion::description() const
{
    switch (m_kind) {
    case Kind::IdEquals:
        return QStringLiteral("ID = ") + QString::number(m_number);
    case Kind::PageEquals:
        return QStringLiteral("page = ") + QString::number(m_number);
    case Kind::RomanEquals:
        return QStringLiteral("ROMAN = ") + quoted(m_text);
    case Kind::RomanNotEmpty:
        return QStringLiteral("roman <> ''");
    case Kind::Like:
        return fieldName(m_field) + QStringLiteral(" Like ") + quoted(m_text);
    case Kind::Unusable:
        return m_text;
    case Kind::And:
    case Kind::Or:
        break;
    }
    // Only And and Or get here. The brackets around each pair keep nested conditions unambiguous:
    // (page = 12 AND (roman <> '' OR ID = 5)).
    const QString joint = m_kind == Kind::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
    return u'(' + (*m_operands)[0].description() + joint + (*m_operands)[1].description() + u')';
}
