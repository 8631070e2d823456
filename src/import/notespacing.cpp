/*
 * Adjusts the spacing of OSIS markup by scanning the string for tags, without an XML parser.
 * spaceAroundNotes puts a space before a note that stands between two word characters;
 * loosenParagraphsAndEmphasis puts one before paragraph, line break and opening div tags and
 * removes hi tags. The two do not depend on each other. Where a tag is not closed, the rest of the
 * text is left as it is.
 */
#include "notespacing.h"

#include <QChar>
#include <QString>

#include <cstring>

namespace {

bool isContinuation(unsigned char c)
{
    // In UTF-8 the bytes after the first of a character have the form 10xxxxxx.
    return (c & 0xC0) == 0x80;
}

// lead must be the first byte of a UTF-8 character; its continuation bytes are gathered from
// there. A character beyond U+FFFF decodes to two QChars, which are joined again before the test.
// Combining marks count too, so a letter written with a separate accent is still part of a word.
bool isWordCharacterAt(const std::string &text, std::size_t lead)
{
    std::size_t end = lead + 1;
    while (end < text.size() && isContinuation(static_cast<unsigned char>(text[end])))
        ++end;
    const QString character = QString::fromUtf8(text.data() + lead, qsizetype(end - lead));
    if (character.isEmpty())
        return false;
    const char32_t codePoint = character.size() == 2
        ? QChar::surrogateToUcs4(character[0], character[1])
        : char32_t(character[0].unicode());
    return QChar::isLetterOrNumber(codePoint) || QChar::isMark(codePoint);
}

// Whether the nearest text before `pos`, skipping whole tags, is a letter.
bool wordCharacterBefore(const std::string &text, std::size_t pos)
{
    while (pos > 0) {
        --pos;
        if (text[pos] == '>') {
            const std::size_t open = text.rfind('<', pos);
            if (open == std::string::npos)
                return false;
            // The next round steps back from here, to the byte before the tag. In
            // "word</hi><note>" the search jumps over "</hi>" and finds the "d".
            pos = open;
            continue;
        }
        // Goes back from the last byte of a character to its first, as isWordCharacterAt needs:
        // for C3 A9 from A9 to C3.
        while (pos > 0 && isContinuation(static_cast<unsigned char>(text[pos])))
            --pos;
        return isWordCharacterAt(text, pos);
    }
    return false;
}

// Whether the nearest text from `pos` on, skipping whole tags, is a letter.
bool wordCharacterFrom(const std::string &text, std::size_t pos)
{
    while (pos < text.size()) {
        if (text[pos] == '<') {
            const std::size_t close = text.find('>', pos);
            if (close == std::string::npos)
                return false;
            pos = close + 1;
            continue;
        }
        return isWordCharacterAt(text, pos);
    }
    return false;
}

bool isNoteTagAt(const std::string &text, std::size_t pos)
{
    static constexpr char Name[] = "<note";
    if (text.compare(pos, sizeof Name - 1, Name) != 0)
        return false;
    // The character after the name decides, so that a longer name such as "<notes>" does not
    // match.
    const std::size_t after = pos + sizeof Name - 1;
    return after < text.size()
        && (text[after] == '>' || text[after] == ' ' || text[after] == '/' || text[after] == '\t'
            || text[after] == '\n');
}

} // namespace

void spaceAroundNotes(std::string &osis)
{
    static constexpr char End[] = "</note>";
    std::size_t pos = 0;
    while ((pos = osis.find("<note", pos)) != std::string::npos) {
        if (!isNoteTagAt(osis, pos)) {
            ++pos;
            continue;
        }
        const std::size_t tagEnd = osis.find('>', pos);
        if (tagEnd == std::string::npos)
            return;
        // An empty note has no end tag of its own; searching for one would take that of a later
        // note and treat all between as its content.
        if (osis[tagEnd - 1] == '/') { // an empty note
            pos = tagEnd + 1;
            continue;
        }
        const std::size_t end = osis.find(End, tagEnd);
        if (end == std::string::npos)
            return;
        // Both sides must be word characters: "word<note>x</note>next" becomes "word
        // <note>x</note>next", while a note followed by a comma or a space stays as it is. sizeof
        // End counts the closing NUL, hence the - 1.
        if (wordCharacterBefore(osis, pos) && wordCharacterFrom(osis, end + sizeof End - 1)) {
            osis.insert(pos, 1, ' ');
            ++pos;
        }
        // If a space was put in, the end tag now begins at end + 1; if not, this is its second
        // character. Either way the search goes on behind the note's content, and "</note>" cannot
        // match "<note".
        pos = end + 1;
    }
}

namespace {

// Whether the tag at pos is <name ...>, <name> or <name/>, or its end tag
// when `end` is set.
bool isTagAt(const std::string &text, std::size_t pos, const char *name, bool end)
{
    // pos is the place of the "<". The name must be followed by a delimiter, so "p" does not match
    // "<pb/>"; a text that ends right after the name does not match either.
    std::size_t at = pos + 1;
    if (end) {
        if (text.compare(at, 1, "/") != 0)
            return false;
        ++at;
    }
    const std::size_t length = std::strlen(name);
    if (text.compare(at, length, name) != 0 || at + length >= text.size())
        return false;
    const char after = text[at + length];
    return after == '>' || after == ' ' || after == '/' || after == '\t' || after == '\n';
}

} // namespace

void loosenParagraphsAndEmphasis(std::string &osis)
{
    // Saves the copy when there is nothing to change. The search for "hi" also hits ordinary words
    // such as "this", which costs a copy but gives the same text.
    if (osis.find("<p") == std::string::npos && osis.find("</p") == std::string::npos
        && osis.find("<lb") == std::string::npos && osis.find("<div") == std::string::npos
        && osis.find("hi") == std::string::npos)
        return;
    // Built as a new string, so that each kept piece is copied once and not moved again at every
    // insertion or removal.
    std::string loose;
    loose.reserve(osis.size() + 16);
    std::size_t pos = 0;
    while (pos < osis.size()) {
        const std::size_t open = osis.find('<', pos);
        if (open == std::string::npos) {
            loose.append(osis, pos, std::string::npos);
            break;
        }
        loose.append(osis, pos, open - pos);
        const std::size_t close = osis.find('>', open);
        if (close == std::string::npos) {
            loose.append(osis, open, std::string::npos);
            break;
        }
        // No space takes the place of these tags, so a word that is only partly emphasised stays
        // whole: "<hi>L</hi>ord" becomes "Lord".
        if (isTagAt(osis, open, "hi", false) || isTagAt(osis, open, "hi", true)) {
            pos = close + 1; // emphasis: its text stays, its tags go
            continue;
        }
        // The space goes before the tag: "one<lb/>two" becomes "one <lb/>two", and "a</p><p>b"
        // becomes "a </p> <p>b". A closing div tag gets none.
        if (isTagAt(osis, open, "p", false) || isTagAt(osis, open, "p", true)
            || isTagAt(osis, open, "lb", false) || isTagAt(osis, open, "div", false))
            loose += ' ';
        loose.append(osis, open, close + 1 - open);
        pos = close + 1;
    }
    osis = std::move(loose);
}
