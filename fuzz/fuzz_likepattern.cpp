// The Like matcher against a plain table-filling matcher written from the
// syntax alone: they must agree on every pattern and text, on which patterns
// are ill-formed, and matches() must agree with matchesFolded(fold()).
#include "fuzzinput.h"

#include "text/likepattern.h"
#include "text/likesortorder.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// One character as the matcher counts it, with the number of UTF-16 units it takes up, so that
// callers know how far to advance.
struct CodePoint {
    char32_t value;
    qsizetype length;
};

// Needs i < text.size(). An unpaired surrogate comes back as its own value with length 1, so a
// walk through damaged text still moves forward.
CodePoint codePointAt(QStringView text, qsizetype i)
{
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return { QChar::surrogateToUcs4(text[i], text[i + 1]), 2 };
    return { text[i].unicode(), 1 };
}

// In a pattern, half of a surrogate pair stands for U+FFFD.
CodePoint patternCodePointAt(QStringView pattern, qsizetype i)
{
    CodePoint c = codePointAt(pattern, i);
    // Whole pairs are already joined above, so a value still in this range is an unpaired half.
    // Its length stays 1, the one unit it occupies.
    if (c.value >= 0xD800 && c.value <= 0xDFFF)
        c.value = 0xFFFD;
    return c;
}

// Splitting by code point rather than by UTF-16 unit lets ? or a list in referenceMatch consume a
// surrogate pair as one character.
std::vector<char32_t> codePoints(QStringView text)
{
    std::vector<char32_t> result;
    for (qsizetype i = 0; i < text.size(); i += codePointAt(text, i).length)
        result.push_back(codePointAt(text, i).value);
    return result;
}

// Folds through LikePattern::fold itself, so pattern characters get the same folding as the text;
// the reference is therefore no independent check of the folding.
char32_t folded(char32_t value)
{
    QString one;
    if (QChar::requiresSurrogates(value)) {
        one.append(QChar(QChar::highSurrogate(value)));
        one.append(QChar(QChar::lowSurrogate(value)));
    } else {
        one.append(QChar(char16_t(value)));
    }
    return codePointAt(LikePattern::fold(one), 0).value;
}

// One element of a parsed pattern. Literals are stored folded, and ranges are inclusive pairs of
// sort keys, not of code points; a single listed character is a range whose two ends are equal.
struct Token {
    enum Kind { Star, Literal, Any, Digit, List } kind = Literal;
    char32_t literal = 0;
    std::vector<std::pair<quint64, quint64>> ranges;
    bool negated = false;

    // Expects a folded character, since literals and range ends were folded in parse().
    bool holds(char32_t c) const
    {
        switch (kind) {
        case Literal:
            return c == literal;
        case Any:
            return true;
        case Digit:
            return c >= U'0' && c <= U'9';
        case List: {
            const quint64 key = likeSortKey(c);
            bool listed = false;
            for (const auto &range : ranges)
                listed = listed || (key >= range.first && key <= range.second);
            // For [!a-c] and b, listed and negated are both true, so the result is false.
            return listed != negated;
        }
        // A star consumes no fixed number of characters; referenceMatch handles it before it would
        // call holds().
        case Star:
            break;
        }
        return false;
    }
};

// nullopt for an ill-formed pattern.
std::optional<std::vector<Token>> parse(QStringView pattern)
{
    std::vector<Token> tokens;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar unit = pattern[i];
        if (unit == u'*' || unit == u'?' || unit == u'#') {
            Token token;
            token.kind = unit == u'*' ? Token::Star : unit == u'?' ? Token::Any : Token::Digit;
            tokens.push_back(std::move(token));
            ++i;
            continue;
        }
        if (unit != u'[') {
            const CodePoint c = patternCodePointAt(pattern, i);
            Token token;
            token.literal = folded(c.value);
            tokens.push_back(std::move(token));
            i += c.length;
            continue;
        }
        // The list ends at the first ], so a list can't contain one: []a] is an empty list
        // followed by the literals a and ]. A ] outside a list is an ordinary literal.
        const qsizetype close = pattern.indexOf(u']', i + 1);
        if (close < 0)
            return std::nullopt;
        const QStringView list = pattern.sliced(i + 1, close - i - 1);
        i = close + 1;
        // An empty list adds no token, so a[]b parses like ab.
        if (list.isEmpty())
            continue;
        Token token;
        token.kind = Token::List;
        qsizetype k = 0;
        // A lone ! is a listed character: [!] matches an exclamation mark, not its opposite.
        if (list.size() > 1 && list[0] == u'!') {
            token.negated = true;
            k = 1;
        }
        const qsizetype start = k;
        while (k < list.size()) {
            const CodePoint first = patternCodePointAt(list, k);
            const qsizetype after = k + first.length;
            // A hyphen right at the start, or right after the negating !, stands for itself and
            // can't begin a range.
            const bool literalHyphen = k == start && first.value == U'-';
            if (!literalHyphen && after + 1 < list.size() && list[after] == u'-') {
                const CodePoint last = patternCodePointAt(list, after + 1);
                const quint64 low = likeSortKey(folded(first.value));
                const quint64 high = likeSortKey(folded(last.value));
                // The ends are compared by sort key, the same order holds() uses, so a range
                // running backwards is ill-formed.
                if (low > high)
                    return std::nullopt;
                k = after + 1 + last.length;
                // No hyphen may follow a finished range: [a-c-e] is ill-formed, and so is [a-c-].
                if (k < list.size() && list[k] == u'-')
                    return std::nullopt;
                token.ranges.push_back({ low, high });
            } else {
                // A hyphen that is not first, not last and not a range's own.
                if (first.value == U'-' && !literalHyphen && after < list.size())
                    return std::nullopt;
                const quint64 key = likeSortKey(folded(first.value));
                token.ranges.push_back({ key, key });
                k = after;
            }
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// matchFrom[t][c]: tokens from t match the text's code points from c on.
bool referenceMatch(const std::vector<Token> &tokens, const std::vector<char32_t> &text)
{
    // Only two rows of the table are kept: next for the tokens after t, current for those from t
    // on. With a* against ab, next starts as 0 0 1, the star makes it 1 1 1 and the literal 1 0 0;
    // the final next[0] is 1, a match.
    const size_t n = text.size();
    std::vector<char> next(n + 1, 0);
    std::vector<char> current(n + 1, 0);
    next[n] = 1; // no tokens left: only the end of the text
    for (size_t t = tokens.size(); t-- > 0;) {
        const Token &token = tokens[t];
        current.assign(n + 1, 0);
        // Runs from the end down because a star reads current[c + 1], which must already be filled
        // in.
        for (size_t c = n + 1; c-- > 0;) {
            if (token.kind == Token::Star)
                current[c] = next[c] || (c < n && current[c + 1]);
            else
                current[c] = c < n && token.holds(text[c]) && next[c + 1];
        }
        std::swap(current, next);
    }
    return next[0];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = fuzzText(data, size);
    // The first line is the pattern and the rest, later newlines included, is the text. Without a
    // newline the text is empty.
    const qsizetype split = input.indexOf(u'\n');
    const QString pattern = split < 0 ? input : input.first(split);
    const QString text = split < 0 ? QString() : input.sliced(split + 1);

    const std::optional<LikePattern> like = LikePattern::compile(pattern);
    QString error;
    // Asking for the error message must not change the verdict, and a message must be there
    // exactly when compiling fails.
    FUZZ_CHECK(LikePattern::compile(pattern, &error).has_value() == like.has_value());
    FUZZ_CHECK(like.has_value() == error.isEmpty());
    const std::optional<std::vector<Token>> tokens = parse(pattern);
    FUZZ_CHECK(tokens.has_value() == like.has_value());
    if (!like)
        return 0;

    const QString foldedText = LikePattern::fold(text);
    FUZZ_CHECK(foldedText.size() == text.size());
    const bool matched = like->matches(text);
    FUZZ_CHECK(like->matchesFolded(foldedText) == matched);
    // Taken from the folded text, because the tokens hold folded characters.
    const std::vector<char32_t> textCodePoints = codePoints(foldedText);
    // The reference costs tokens times characters; long inputs get the other checks only.
    if (double(tokens->size()) * double(textCodePoints.size()) <= 1e6)
        FUZZ_CHECK(referenceMatch(*tokens, textCodePoints) == matched);
    // The same term as a search makes it: anywhere in the text.
    const std::optional<LikePattern> contains = LikePattern::compile(u'*' + pattern + u'*');
    // Stars around a well-formed pattern can't make it ill-formed. The match is checked in one
    // direction only: *b* matches abc although b alone does not.
    FUZZ_CHECK(contains.has_value());
    if (matched)
        FUZZ_CHECK(contains->matches(text));
    return 0;
}
