#include "likepattern.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

namespace {

struct CodePoint {
    char32_t value;
    qsizetype length; // in UTF-16 units
};

// A lone surrogate counts as one character of its own, so that no input is refused.
CodePoint codePointAt(QStringView text, qsizetype index)
{
    const QChar unit = text[index];
    if (unit.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
        return { QChar::surrogateToUcs4(unit, text[index + 1]), 2 };
    return { unit.unicode(), 1 };
}

bool equalUnits(const QChar *left, const QChar *right, qsizetype count)
{
    return std::memcmp(left, right, count * sizeof(QChar)) == 0;
}

qsizetype countCodePoints(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); i += codePointAt(text, i).length)
        ++count;
    return count;
}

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

template <typename Output> void appendCodePoint(Output &output, char32_t value)
{
    if (QChar::requiresSurrogates(value)) {
        output.append(QChar(QChar::highSurrogate(value)));
        output.append(QChar(QChar::lowSurrogate(value)));
    } else {
        output.append(QChar(char16_t(value)));
    }
}

// output must hold text.size() units. This loop is most of the cost of
// matches(), hence four ASCII units at a time, in one 64-bit word.
void foldInto(QStringView text, char16_t *output)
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

QString foldedCharacter(CodePoint codePoint)
{
    QString folded;
    appendCodePoint(folded, foldCodePoint(codePoint.value));
    return folded;
}

} // namespace

QString LikePattern::fold(QStringView text)
{
    QString folded(text.size(), Qt::Uninitialized);
    foldInto(text, reinterpret_cast<char16_t *>(folded.data()));
    return folded;
}

std::optional<LikePattern> LikePattern::compile(QStringView pattern, QString *error)
{
    LikePattern result;
    result.m_pattern = pattern.toString();
    result.m_segments.resize(1);

    for (qsizetype i = 0; i < pattern.size();) {
        const QChar unit = pattern[i];
        if (unit == u'*') {
            result.m_hasStar = true;
            // Runs of "*" mean no more than one; a leading "*" leaves the first segment empty.
            if (result.m_segments.size() == 1 || !result.m_segments.back().tokens.isEmpty())
                result.m_segments.append(Segment {});
            ++i;
        } else if (unit == u'?' || unit == u'#') {
            Token token;
            token.kind = unit == u'?' ? Token::Kind::AnyCharacter : Token::Kind::Digit;
            appendToken(&result.m_segments, std::move(token));
            ++i;
        } else if (unit == u'[') {
            const qsizetype close = pattern.indexOf(u']', i + 1);
            if (close < 0) {
                if (error)
                    *error = QStringLiteral("The search text has a \"[\" that is never closed: %1")
                                 .arg(pattern);
                return std::nullopt;
            }
            std::optional<Token> token
                = parseList(pattern.sliced(i + 1, close - i - 1), pattern, error);
            if (!token)
                return std::nullopt;
            appendToken(&result.m_segments, std::move(*token));
            i = close + 1;
        } else {
            const CodePoint codePoint = codePointAt(pattern, i);
            Token token;
            token.literal = foldedCharacter(codePoint);
            appendToken(&result.m_segments, std::move(token));
            i += codePoint.length;
        }
    }

    for (Segment &segment : result.m_segments) {
        for (const Token &token : segment.tokens)
            segment.codePoints
                += token.kind == Token::Kind::Literal ? countCodePoints(token.literal) : 1;
    }
    return result;
}

// list is the text between "[" and "]". A list of one plain character comes
// back as a literal, so "[*]" joins the literal runs around it; "[]" comes back
// as an empty literal, which matches nothing at all.
std::optional<LikePattern::Token> LikePattern::parseList(
    QStringView list, QStringView pattern, QString *error)
{
    Token token;
    token.kind = Token::Kind::CharacterList;
    qsizetype i = 0;
    if (list.size() > 1 && list[0] == u'!') {
        token.negated = true;
        i = 1;
    }
    const qsizetype start = i;
    while (i < list.size()) {
        const CodePoint first = codePointAt(list, i);
        const qsizetype hyphen = i + first.length;
        const bool isRange = !(i == start && first.value == u'-') && hyphen + 1 < list.size()
            && list[hyphen] == u'-';
        if (!isRange) {
            const char32_t folded = foldCodePoint(first.value);
            token.ranges.append({ folded, folded });
            i = hyphen;
            continue;
        }
        const CodePoint last = codePointAt(list, hyphen + 1);
        const qsizetype end = hyphen + 1 + last.length;
        // Both ends are folded before comparing, as the text will be.
        const CodePointRange range { foldCodePoint(first.value), foldCodePoint(last.value) };
        if (range.first > range.last) {
            if (error)
                *error = QStringLiteral("The search text has a range \"%1\" whose first character "
                                        "comes after its last: %2")
                             .arg(list.sliced(i, end - i), pattern);
            return std::nullopt;
        }
        token.ranges.append(range);
        i = end;
    }

    const bool isOneCharacter = !token.negated && token.ranges.size() == 1
        && token.ranges.front().first == token.ranges.front().last;
    if (list.isEmpty() || isOneCharacter) {
        Token literal;
        if (isOneCharacter)
            appendCodePoint(literal.literal, token.ranges.front().first);
        return literal;
    }
    return token;
}

void LikePattern::appendToken(QList<Segment> *segments, Token token)
{
    QList<Token> &tokens = segments->back().tokens;
    if (token.kind == Token::Kind::Literal) {
        if (token.literal.isEmpty())
            return;
        if (!tokens.isEmpty() && tokens.back().kind == Token::Kind::Literal) {
            tokens.back().literal += token.literal;
            return;
        }
    }
    tokens.append(std::move(token));
}

bool LikePattern::matches(QStringView text) const
{
    QVarLengthArray<char16_t, 1024> folded(text.size());
    foldInto(text, folded.data());
    return matchesFolded(QStringView(folded.data(), folded.size()));
}

// Each segment matches a fixed number of characters, so the first segment sits
// at the start, the last one at the end, and each one between is best placed
// as early as it fits: nothing is ever tried twice, and the cost stays within
// text length times pattern length.
bool LikePattern::matchesFolded(QStringView foldedText) const
{
    const Segment &head = m_segments.front();
    const qsizetype headEnd = matchAt(head, foldedText, 0);
    if (!m_hasStar || headEnd < 0)
        return headEnd == foldedText.size();

    const Segment &tail = m_segments.back();
    const qsizetype tailStart = startOfLast(foldedText, tail.codePoints);
    if (tailStart < headEnd || matchAt(tail, foldedText, tailStart) != foldedText.size())
        return false;

    const QStringView between = foldedText.first(tailStart);
    qsizetype from = headEnd;
    for (qsizetype k = 1; k + 1 < m_segments.size(); ++k) {
        from = findFrom(m_segments[k], between, from);
        if (from < 0)
            return false;
    }
    return true;
}

// The end of the segment matched at position, or -1.
qsizetype LikePattern::matchAt(
    const Segment &segment, QStringView text, qsizetype position, qsizetype firstToken)
{
    for (qsizetype k = firstToken; k < segment.tokens.size(); ++k) {
        const Token &token = segment.tokens[k];
        if (token.kind == Token::Kind::Literal) {
            const qsizetype length = token.literal.size();
            if (text.size() - position < length
                || !equalUnits(text.data() + position, token.literal.data(), length))
                return -1;
            position += length;
            continue;
        }
        if (position >= text.size())
            return -1;
        const CodePoint codePoint = codePointAt(text, position);
        switch (token.kind) {
        case Token::Kind::Digit:
            if (codePoint.value < u'0' || codePoint.value > u'9')
                return -1;
            break;
        case Token::Kind::CharacterList: {
            const bool listed
                = std::any_of(token.ranges.cbegin(), token.ranges.cend(), [&](auto range) {
                      return codePoint.value >= range.first && codePoint.value <= range.last;
                  });
            if (listed == token.negated)
                return -1;
            break;
        }
        case Token::Kind::AnyCharacter:
        case Token::Kind::Literal:
            break;
        }
        position += codePoint.length;
    }
    return position;
}

// The end of the earliest match of segment at or after from, or -1.
qsizetype LikePattern::findFrom(const Segment &segment, QStringView text, qsizetype from)
{
    if (segment.tokens.isEmpty())
        return from;
    if (segment.tokens.front().kind == Token::Kind::Literal) {
        // As SQLite does for LIKE: a vectorised scan for the first character, then a
        // comparison of the rest. Paragraphs are short, so this beats a skip table.
        const QString &literal = segment.tokens.front().literal;
        const qsizetype lastStart = text.size() - literal.size();
        for (qsizetype start = text.indexOf(literal.front(), from);
             start >= 0 && start <= lastStart; start = text.indexOf(literal.front(), start + 1)) {
            if (!equalUnits(text.data() + start + 1, literal.data() + 1, literal.size() - 1))
                continue;
            const qsizetype end = matchAt(segment, text, start + literal.size(), 1);
            if (end >= 0)
                return end;
        }
        return -1;
    }
    for (qsizetype start = from; text.size() - start >= segment.codePoints;
         start += codePointAt(text, start).length) {
        const qsizetype end = matchAt(segment, text, start);
        if (end >= 0)
            return end;
    }
    return -1;
}
