/*
 * Parses one input line by cutting it at tabs and checking the fields from left to right, so the
 * message names the first problem found. The pieces are views into the caller's line; text is
 * copied when the Verse is built, so the result outlives that line.
 */
#include "versereader.h"

#include <charconv>
#include <vector>

namespace {

constexpr std::size_t FieldCount = 4;

std::vector<std::string_view> splitTabs(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // Empty fields are kept, and an empty line yields one empty field.
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

std::optional<int> positiveNumber(std::string_view field)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // from_chars stops at the first character it cannot use, so the end test refuses "12a"; a
    // number too large for int sets ec, and "0" or "-1" fail the last test.
    if (ec != std::errc() || end != field.data() + field.size() || value <= 0)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<Verse> parseVerseLine(std::string_view line, std::string *error)
{
    // Done before splitting, or the CR would end up in the text and hide an empty one.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const std::vector<std::string_view> fields = splitTabs(line);
    // A tab inside the text makes a fifth field, so such a line is refused rather than cut short.
    if (fields.size() != FieldCount) {
        *error = "expected " + std::to_string(FieldCount) + " tab-separated fields, found "
            + std::to_string(fields.size());
        return std::nullopt;
    }
    if (fields[0].empty()) {
        *error = "book name is empty";
        return std::nullopt;
    }
    const std::optional<int> chapter = positiveNumber(fields[1]);
    if (!chapter) {
        *error = "chapter is not a positive number: \"" + std::string(fields[1]) + "\"";
        return std::nullopt;
    }
    const std::optional<int> number = positiveNumber(fields[2]);
    if (!number) {
        *error = "verse is not a positive number: \"" + std::string(fields[2]) + "\"";
        return std::nullopt;
    }
    if (fields[3].empty()) {
        *error = "verse text is empty";
        return std::nullopt;
    }
    return Verse { std::string(fields[0]), *chapter, *number, std::string(fields[3]) };
}
