#include "text/criterion.h"

namespace {

QString quoted(const QString &text)
{
    QString doubled = text;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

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

Criterion Criterion::romanEquals(const QString &label)
{
    Criterion c;
    c.m_kind = Kind::RomanEquals;
    c.m_text = label;
    c.m_foldedText = LikePattern::fold(label);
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
    auto compiled = LikePattern::compile(used, error);
    if (!compiled)
        return std::nullopt;
    Criterion c;
    c.m_kind = Kind::Like;
    c.m_field = field;
    c.m_marks = marks;
    c.m_text = pattern;
    c.m_pattern = std::make_shared<const LikePattern>(std::move(*compiled));
    if (const std::optional<QString> text = FoldedSubstring::plainContainsText(used))
        c.m_contains = std::make_shared<const FoldedSubstring>(*text);
    return c;
}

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

Criterion Criterion::unusable(const QString &text, const QString &reason)
{
    Criterion c;
    c.m_kind = Kind::Unusable;
    c.m_text = text;
    c.m_refusal = reason;
    return c;
}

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
        return !contents.isNull(index, TextField::Roman)
            && contents.folded(index, TextField::Roman) == m_foldedText;
    case Kind::RomanNotEmpty:
        return !contents.isEmpty(index, TextField::Roman);
    case Kind::Like:
        return !contents.isNull(index, m_field)
            && (m_contains ? m_contains->occursIn(contents.folded(index, m_field, m_marks))
                           : m_pattern->matchesFolded(contents.folded(index, m_field, m_marks)));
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
    const QString joint = m_kind == Kind::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
    return u'(' + (*m_operands)[0].description() + joint + (*m_operands)[1].description() + u')';
}
