#pragma once

#include "text/bytesearch.h"
#include "text/markfolding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// A text to look for in a folded copy, folded as the copy is, in both of the
// copy's encodings.
struct FoldedNeedle {
    explicit FoldedNeedle(QString foldedText);

    QString folded; // UTF-16, for the paragraphs changed since the copy was made
    std::optional<QByteArray> latin1; // none when a character is past U+00FF
    QByteArray utf8;
};

// One field of every paragraph of a book, folded for the find (by
// LikePattern::fold, or by foldWithoutMarks as well) and laid end to end in
// one run of bytes, with where each paragraph starts: a find is then one scan
// from the current paragraph to the end, as quick as the memory, and each hit
// is mapped back to its paragraph. One byte per character where every folded
// character of the field is in Latin-1 (U+0000..U+00FF), UTF-8 otherwise; a
// byte search of UTF-8 finds exactly what a search of the characters finds,
// since no character's bytes are found inside another's. A half of a
// surrogate pair is written as its own three bytes, so it stays one character
// that matches no other.
//
// A paragraph whose text changes after the copy is made (a note written) is
// kept apart, folded, and searched as well; past a few hundred such changes
// isStale() asks for a new copy.
class FoldedCopy {
public:
    enum class Encoding { Latin1, Utf8 };

    // text(i, into) puts paragraph i's field at the end of *into, which it
    // finds empty, and returns false for NULL.
    using Reader = std::function<bool(int, QString *)>;
    FoldedCopy(int count, const Reader &text, Marks marks);

    // How both sides of a comparison are folded in this copy.
    static QString fold(QStringView text, Marks marks);

    int size() const { return int(m_offsets.size()) - 1; }
    Encoding encoding() const { return m_encoding; }
    Marks marks() const { return m_marks; }

    bool isNull(int index) const;
    bool isReplaced(int index) const { return m_replacedBits[size_t(index)]; }
    // The folded text of a replaced paragraph.
    const QString &replacement(int index) const { return m_replacements.at(index); }
    // The folded bytes of a paragraph that is not replaced.
    QByteArrayView bytes(int index) const
    {
        return QByteArrayView(m_data.constData() + m_offsets[size_t(index)],
            qsizetype(m_offsets[size_t(index) + 1] - m_offsets[size_t(index)]));
    }
    // A paragraph's folded text in UTF-16, replaced or not; it may live in
    // buffer, and lives no longer than buffer and this copy.
    QStringView utf16(int index, QVarLengthArray<char16_t, 1024> *buffer) const;
    // The needle's bytes in this copy's encoding; none when it cannot occur.
    const QByteArray *encoded(const FoldedNeedle &needle) const;
    // The most bytes of one paragraph (or UTF-16 units of a replaced one):
    // a pattern that needs more characters matches nowhere.
    qsizetype longest() const { return m_longest; }
    // How often each byte occurs (sampled): what the searches test first.
    const std::size_t *frequencies() const { return m_frequency.data(); }

    // The whole run of bytes, and where paragraph `index` begins in it
    // (index == size() gives the end).
    const char *data() const { return m_data.constData(); }
    std::size_t offset(int index) const { return m_offsets[size_t(index)]; }
    // The paragraph that holds the byte at `offset`.
    int indexAt(std::size_t offset) const;

    // The first paragraph at or after `from` (the last at or before, going
    // back) whose folded text holds needle and is not NULL; -1 if none.
    int nextContaining(const FoldedNeedle &needle, int from) const;
    int previousContaining(const FoldedNeedle &needle, int from) const;
    // The paragraphs replaced at or after `from`, in order.
    const std::map<int, QString> &replacements() const { return m_replacements; }

    void replace(int index, const QString &text);
    bool isStale() const { return m_replacements.size() > 256; }

private:
    bool build(int count, const Reader &text, Encoding encoding);
    bool replacedHolds(int index, const FoldedNeedle &needle) const;

    Marks m_marks;
    Encoding m_encoding = Encoding::Latin1;
    QByteArray m_data;
    std::vector<std::size_t> m_offsets; // size() + 1 entries
    std::vector<bool> m_nullBits;
    std::vector<bool> m_replacedBits;
    std::map<int, QString> m_replacements; // folded, null for NULL
    std::array<std::size_t, 256> m_frequency {};
    qsizetype m_longest = 0;
};
