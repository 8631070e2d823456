/*
 * Turns typed text into a number and checks it against the book's page range. leadingNumber copies
 * the characters it accepts into a plain string, through a reader that hides blanks, and converts
 * that string at the end. gotoRangeMessage then judges the result, fractions and infinity
 * included.
 */
#include "reading/gotoentry.h"

#include <algorithm>

namespace {
bool isPassedOver(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Walks the text the way Val does, skipping blanks everywhere.
class ValReader {
public:
    explicit ValReader(QStringView text)
        : m_text(text)
    {
    }

    // Leaves m_pos on the character returned, so advance() is to follow a peek() that found one.
    // At the end it gives a null QChar, which matches no sign, digit or marker, so callers need no
    // end test.
    QChar peek()
    {
        while (m_pos < m_text.size() && isPassedOver(m_text[m_pos]))
            ++m_pos;
        return m_pos < m_text.size() ? m_text[m_pos] : QChar();
    }
    void advance() { ++m_pos; }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

void takeDigits(ValReader &reader, QString &number)
{
    while (isDigit(reader.peek())) {
        number += reader.peek();
        reader.advance();
    }
}
}

double leadingNumber(QStringView text)
{
    ValReader reader(text);
    QString number;
    if (reader.peek() == u'-' || reader.peek() == u'+') {
        number += reader.peek();
        reader.advance();
    }
    takeDigits(reader, number);
    if (reader.peek() == u'.') {
        number += u'.';
        reader.advance();
        takeDigits(reader, number);
    }
    // A sign or point alone, as in "-" or ".e5", is no number, and no exponent is read after it.
    const bool hasMantissa = std::any_of(number.cbegin(), number.cend(), isDigit);
    if (!hasMantissa)
        return 0;

    const QChar marker = reader.peek().toUpper();
    if (marker == u'E' || marker == u'D') {
        // An exponent counts only when digits follow it: "12e" reads as 12.
        QString exponent = QStringLiteral("e");
        reader.advance();
        if (reader.peek() == u'-' || reader.peek() == u'+') {
            exponent += reader.peek();
            reader.advance();
        }
        const qsizetype digitsBefore = exponent.size();
        takeDigits(reader, exponent);
        if (exponent.size() > digitsBefore)
            number += exponent;
    }

    // The text built here is always well formed; toDouble gives infinity
    // for an exponent too large and 0 for one too small, as wanted.
    return number.toDouble();
}

std::optional<QString> gotoRangeMessage(double number, int startingPage, int numberOfPages)
{
    if (number >= startingPage && number <= numberOfPages)
        return std::nullopt;
    return QStringLiteral("Please enter or choose a number between ")
        + QString::number(startingPage) + QStringLiteral(" and ") + QString::number(numberOfPages);
}

QStringList gotoPageList(int startingPage, int numberOfPages)
{
    QStringList pages;
    if (startingPage > numberOfPages)
        return pages;
    pages.reserve(qsizetype(numberOfPages) - startingPage + 1);
    // A 64-bit counter can step past the largest int, so the loop ends even when numberOfPages is
    // that value.
    for (qint64 page = startingPage; page <= numberOfPages; ++page)
        pages << QString::number(page);
    return pages;
}
