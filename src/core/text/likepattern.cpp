#include "text/likepattern.h"

#include "text/likesegment.h"
#include "text/likesortorder.h"

#include <QVarLengthArray>

#include <cstring>

namespace {

// The start of the last `count` characters of text, or -1 if it has fewer.
qsizetype startOfLast(QStringView text, qsizetype count)
{
    qsizetype position = text.size();
    for (; count > 0; --count) {
        if (position == 0)
            return -1;
        --position;
        if (position > 0 && text[position].isLowSurrogate() && text[position - 1].isHighSurrogate())
            --position;
    }
    return position;
}

// Simple case folding: the same result as QString::toCaseFolded, except that
// a lone low surrogate stays as it is where Qt makes it U+FFFD. No character
// folds into or out of the Basic Multilingual Plane, so the folded text keeps
// every character at its position and matches() can fold into a buffer of the
// same size on the stack.
char32_t foldCodePoint(char32_t value)
{
    if (value < 0x80)
        return value - u'A' < 26u ? value + (u'a' - u'A') : value;
    const char32_t folded = QChar::toCaseFolded(value);
    return QChar::requiresSurrogates(folded) == QChar::requiresSurrogates(value) ? folded : value;
}

// output must hold text.size() units. This loop is most of the cost of
// matches(), hence four ASCII units at a time, in one 64-bit word.
void foldUnits(QStringView text, char16_t *output)
{
    const char16_t *input = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        for (; i + 4 <= size; i += 4) {
            quint64 units;
            std::memcpy(&units, input + i, sizeof units);
            if (units & 0xFF80FF80FF80FF80ull)
                break;
            const quint64 fromA = units + 0x003F003F003F003Full; // 0x80 set where unit >= 'A'
            const quint64 pastZ = units + 0x0025002500250025ull; // 0x80 set where unit > 'Z'
            units += ((fromA ^ pastZ) & 0x0080008000800080ull) >> 2; // + 0x20 on A..Z
            std::memcpy(output + i, &units, sizeof units);
        }
        if (i == size)
            break;
        const char16_t unit = input[i];
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(input[i + 1])) {
            const char32_t folded = foldCodePoint(QChar::surrogateToUcs4(unit, input[i + 1]));
            output[i++] = QChar::highSurrogate(folded);
            output[i++] = QChar::lowSurrogate(folded);
        } else {
            output[i++] = char16_t(foldCodePoint(unit));
        }
    }
}

LikeCharacterClass literalClass(char32_t folded)
{
    LikeCharacterClass characterClass;
    characterClass.literal = folded;
    return characterClass;
}

QString unclosedListError(QStringView pattern)
{
    return QStringLiteral("The search text has a \"[\" that is never closed: %1").arg(pattern);
}

QString reversedRangeError(QStringView range, QStringView pattern)
{
    return QStringLiteral("The search text has a range \"%1\" whose first character comes after "
                          "its last: %2")
        .arg(range, pattern);
}

QString hyphenAfterRangeError(QStringView range, QStringView pattern)
{
    return QStringLiteral("The search text has a \"-\" right after the range \"%1\"; to look for "
                          "a hyphen, put it first in the brackets: %2")
        .arg(range, pattern);
}

QString strayHyphenError(QStringView pattern)
{
    return QStringLiteral("The search text has a \"-\" inside brackets that is not part of a "
                          "range; to look for a hyphen, put it first in the brackets: %1")
        .arg(pattern);
}

// list is the text between "[" and "]". A list of one plain character comes
// back as a literal; "[]" comes back as no class at all, so it takes no
// character of the text.
std::optional<std::optional<LikeCharacterClass>> parseList(
    QStringView list, QStringView pattern, QString *error)
{
    if (list.isEmpty())
        return std::optional<LikeCharacterClass> {};
    LikeCharacterClass characterClass;
    characterClass.kind = LikeCharacterClass::Kind::List;
    qsizetype i = 0;
    if (list.size() > 1 && list[0] == u'!') {
        characterClass.negated = true;
        i = 1;
    }
    const qsizetype start = i;
    while (i < list.size()) {
        const LikeCodePoint first = likePatternCodePointAt(list, i);
        const qsizetype hyphen = i + first.length;
        const bool isRange = !(i == start && first.value == u'-') && hyphen + 1 < list.size()
            && list[hyphen] == u'-';
        if (!isRange) {
            // A hyphen that is neither first nor last and joins no range.
            if (first.value == u'-' && i != start && hyphen != list.size()) {
                if (error)
                    *error = strayHyphenError(pattern);
                return std::nullopt;
            }
            const quint64 key = likeSortKey(foldCodePoint(first.value));
            characterClass.ranges.push_back({ key, key });
            i = hyphen;
            continue;
        }
        const LikeCodePoint last = likePatternCodePointAt(list, hyphen + 1);
        const qsizetype end = hyphen + 1 + last.length;
        const QStringView range = list.sliced(i, end - i);
        // Both ends are folded before comparing, as the text will be.
        const LikeCharacterClass::KeyRange keys { likeSortKey(foldCodePoint(first.value)),
            likeSortKey(foldCodePoint(last.value)) };
        if (keys.first > keys.last) {
            if (error)
                *error = reversedRangeError(range, pattern);
            return std::nullopt;
        }
        if (end < list.size() && list[end] == u'-') {
            if (error)
                *error = hyphenAfterRangeError(range, pattern);
            return std::nullopt;
        }
        characterClass.ranges.push_back(keys);
        i = end;
    }

    const bool isOneCharacter = !characterClass.negated && characterClass.ranges.size() == 1
        && characterClass.ranges.front().first == characterClass.ranges.front().last;
    if (isOneCharacter) {
        // Distinct characters have distinct keys, so the one character is the list's own.
        const LikeCodePoint only = likePatternCodePointAt(list, start);
        return std::optional<LikeCharacterClass>(literalClass(foldCodePoint(only.value)));
    }
    characterClass.finishList();
    return std::optional<LikeCharacterClass>(std::move(characterClass));
}

} // namespace

QString LikePattern::fold(QStringView text)
{
    QString folded(text.size(), Qt::Uninitialized);
    foldUnits(text, reinterpret_cast<char16_t *>(folded.data()));
    return folded;
}

void LikePattern::foldInto(QStringView text, char16_t *output)
{
    foldUnits(text, output);
}

std::optional<LikePattern> LikePattern::compile(QStringView pattern, QString *error)
{
    std::vector<std::vector<LikeCharacterClass>> pieces(1);
    bool hasStar = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar unit = pattern[i];
        if (unit == u'*') {
            hasStar = true;
            // Runs of "*" mean no more than one; a leading "*" leaves the first piece empty.
            if (pieces.size() == 1 || !pieces.back().empty())
                pieces.emplace_back();
            ++i;
        } else if (unit == u'?' || unit == u'#') {
            LikeCharacterClass characterClass;
            characterClass.kind = unit == u'?' ? LikeCharacterClass::Kind::AnyCharacter
                                               : LikeCharacterClass::Kind::Digit;
            pieces.back().push_back(std::move(characterClass));
            ++i;
        } else if (unit == u'[') {
            const qsizetype close = pattern.indexOf(u']', i + 1);
            if (close < 0) {
                if (error)
                    *error = unclosedListError(pattern);
                return std::nullopt;
            }
            auto characterClass = parseList(pattern.sliced(i + 1, close - i - 1), pattern, error);
            if (!characterClass)
                return std::nullopt;
            if (*characterClass)
                pieces.back().push_back(std::move(**characterClass));
            i = close + 1;
        } else {
            const LikeCodePoint codePoint = likePatternCodePointAt(pattern, i);
            pieces.back().push_back(literalClass(foldCodePoint(codePoint.value)));
            i += codePoint.length;
        }
    }

    auto segments = std::make_shared<std::vector<LikeSegment>>();
    segments->reserve(pieces.size());
    // 4 MiB of mask tables at most: a pattern of thousands of short pieces
    // between stars ("*?a*?a*...") would otherwise take 2 KiB for each.
    qsizetype tableBudget = qsizetype(4) << 17;
    qsizetype characterCount = 0;
    for (auto &piece : pieces) {
        characterCount += qsizetype(piece.size());
        segments->emplace_back(std::move(piece), &tableBudget);
    }

    LikePattern result;
    result.m_pattern = pattern.toString();
    result.m_segments = std::move(segments);
    result.m_hasStar = hasStar;
    result.m_characterCount = characterCount;
    return result;
}

bool LikePattern::matches(QStringView text) const
{
    QVarLengthArray<char16_t, 1024> folded(text.size());
    foldUnits(text, folded.data());
    return matchesFolded(QStringView(folded.data(), folded.size()));
}

// Each piece matches a fixed number of characters, so the first piece sits at
// the start, the last one at the end, and each one between is best placed
// where it ends earliest: nothing is ever tried twice.
bool LikePattern::matchesFolded(QStringView foldedText) const
{
    // Every character of the pattern takes at least one unit of the text.
    if (foldedText.size() < m_characterCount)
        return false;
    const std::vector<LikeSegment> &segments = *m_segments;
    const LikeSegment &head = segments.front();
    const qsizetype headEnd = head.matchAt(foldedText, 0);
    if (!m_hasStar || headEnd < 0)
        return headEnd == foldedText.size();

    const LikeSegment &tail = segments.back();
    const qsizetype tailStart = startOfLast(foldedText, tail.characterCount());
    if (tailStart < headEnd || tail.matchAt(foldedText, tailStart) != foldedText.size())
        return false;

    const QStringView between = foldedText.first(tailStart);
    qsizetype from = headEnd;
    for (size_t k = 1; k + 1 < segments.size(); ++k) {
        from = segments[k].findEnd(between, from);
        if (from < 0)
            return false;
    }
    return true;
}
