/*
 * Keeps a whole book's labels and bodies in one byte block, with a small row per paragraph marking
 * where its text lies. append() collects UTF-8 and finishLoading() then decides whether the block
 * can become Latin-1; the readers decode according to that choice. Notes live outside the block
 * because setNote() can change them later, and it also keeps the folded copies of the notes in
 * step.
 */
#include "books/bookcontents.h"

#include <algorithm>
#include <cstring>

namespace {

// The returned view points into holder, which must stay alive and unchanged while the view is
// used.
QByteArrayView utf8OrNull(const QString &text, QByteArray *holder)
{
    if (text.isNull())
        return QByteArrayView();
    *holder = text.toUtf8();
    return QByteArrayView(holder->constData(), holder->size()); // "" stays non-null
}

// Whether every byte is below 0x80, read eight at a time.
bool isAscii(const char *bytes, qsizetype size)
{
    // Collects the bits of all bytes, so one test at the end shows whether any byte had its top
    // bit set.
    quint64 high = 0;
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        // Copied with memcpy because the address need not be aligned for a quint64.
        std::memcpy(&word, bytes + i, 8);
        high |= word;
    }
    for (; i < size; ++i)
        high |= uchar(bytes[i]);
    return (high & 0x8080808080808080ULL) == 0;
}

// Whether the UTF-8 bytes are well formed and every character fits Latin-1:
// each byte above 0x7F is then a lead byte C2 or C3 and one continuation.
bool fitsLatin1(const uchar *bytes, qint64 size)
{
    for (qint64 i = 0; i < size; ++i) {
        if (bytes[i] < 0x80)
            continue;
        // C2 and C3 lead exactly the characters U+0080 to U+00FF. The length test comes before the
        // next byte is read, so a sequence cut off at the end of the field is refused.
        if ((bytes[i] != 0xC2 && bytes[i] != 0xC3) || i + 1 >= size
            || (bytes[i + 1] & 0xC0) != 0x80)
            return false;
        ++i;
    }
    return true;
}

// Latin-1 of well-formed UTF-8 that fits it, written from `to` (never ahead
// of the bytes still to read); returns the bytes written.
qint64 writeLatin1(const uchar *from, qint64 size, uchar *to)
{
    qint64 written = 0;
    for (qint64 i = 0; i < size; ++i) {
        if (from[i] < 0x80) {
            to[written++] = from[i];
        } else {
            // The lead byte gives the top two bits and the continuation the lower six: for C3 A9,
            // 03 << 6 is C0, and C0 | 29 is E9.
            to[written++] = uchar(((from[i] & 0x03) << 6) | (from[i + 1] & 0x3F));
            ++i;
        }
    }
    return written;
}

} // namespace

BookContents::BookContents(const std::vector<Paragraph> &paragraphs)
{
    // Two buffers, because the views of both texts are in use during the same append() call.
    QByteArray roman;
    QByteArray body;
    for (const Paragraph &p : paragraphs)
        append(
            p.rowid, p.id, p.page, utf8OrNull(p.roman, &roman), utf8OrNull(p.body, &body), p.note);
    finishLoading();
}

void BookContents::reserve(qsizetype textBytes, qsizetype paragraphs)
{
    m_text.reserve(textBytes);
    m_rows.reserve(paragraphs);
}

void BookContents::append(qint64 rowid, std::optional<qint32> id, std::optional<qint32> page,
    QByteArrayView roman, QByteArrayView body, const QString &note)
{
    const int index = size();
    // The start is taken before the texts are added, so it is where this paragraph's label will
    // begin.
    Row row { rowid, m_text.size(), id.value_or(0), page.value_or(0), qint32(roman.size()), 0 };
    if (!id)
        row.flags |= NoId;
    if (!page)
        row.flags |= NoPage;
    if (roman.isNull())
        row.flags |= NullRoman;
    if (body.isNull())
        row.flags |= NullBody;
    if (!note.isNull())
        row.flags |= HasNote;
    if (m_rowidsAscend && index > 0 && rowid <= m_rows.constLast().rowid) {
        // Rows read in another order: looked up by a table from now on.
        m_rowidsAscend = false;
        m_indexByRowid.reserve(m_rows.capacity());
        // Enters the rows already read, since indexOfRowid() stops searching the rows once the
        // flag is cleared. With a repeated rowid, the later row wins.
        for (int i = 0; i < index; ++i)
            m_indexByRowid.insert(m_rows[i].rowid, i);
    }
    if (!m_rowidsAscend)
        m_indexByRowid.insert(rowid, index);
    m_text.append(roman);
    m_text.append(body);
    m_rows.append(row);
    if (!note.isNull())
        keepNote(index, note);
}

namespace {
// More notes than one paragraph in this many: a note for every paragraph.
constexpr int NotesForAVector = 8;
} // namespace

void BookContents::keepNote(int index, const QString &note)
{
    // An empty m_everyNote means that the table is in use; noteAt() and setNote() rely on the same
    // test.
    if (m_everyNote.empty()) {
        m_notes.insert(index, note);
        // With room for 800 rows, 100 notes stay in the table (100 * 8 = 800) and the 101st moves
        // them all to the vector.
        if (m_notes.size() * NotesForAVector <= m_rows.capacity())
            return;
        // Sized by the room reserved for rows, so that loading the rest seldom has to enlarge it.
        m_everyNote.resize(size_t(std::max<qsizetype>(m_rows.capacity(), index + 1)));
        for (auto it = m_notes.cbegin(); it != m_notes.cend(); ++it)
            m_everyNote[size_t(it.key())] = it.value();
        m_notes.clear();
        m_notes.squeeze();
        return;
    }
    // Happens when the rows have outgrown the capacity the vector was sized by.
    if (size_t(index) >= m_everyNote.size())
        m_everyNote.resize(size_t(std::max<qsizetype>(m_rows.capacity(), index + 1)));
    m_everyNote[size_t(index)] = note;
}

// The reference may point into the table or the vector, so it is good only until a note is
// changed.
const QString &BookContents::noteAt(int index) const
{
    static const QString none;
    // Tested first because the vector may be shorter than the rows while the book is loading; a
    // row with the flag set always has its place.
    if (!(row(index).flags & HasNote))
        return none;
    if (!m_everyNote.empty())
        return m_everyNote[size_t(index)];
    const auto it = m_notes.constFind(index);
    return it == m_notes.cend() ? none : *it;
}

void BookContents::finishLoading()
{
    m_rows.squeeze();
    if (!m_everyNote.empty()) {
        m_everyNote.resize(size_t(size()));
        m_everyNote.shrink_to_fit();
    }
    const auto *bytes = reinterpret_cast<const uchar *>(m_text.constData());
    // Pure ASCII has the same bytes in both encodings, so the block is marked Latin-1 without
    // being converted.
    if (!isAscii(m_text.constData(), m_text.size())) {
        for (int i = 0; i < size(); ++i) {
            const qint64 bodyStart = m_rows[i].start + m_rows[i].romanBytes;
            // A single field that does not fit keeps the entire book in UTF-8, as there is one
            // encoding for the whole block. Label and body are tested apart, so a sequence may not
            // run from one into the other.
            if (!fitsLatin1(bytes + m_rows[i].start, m_rows[i].romanBytes)
                || !fitsLatin1(bytes + bodyStart, end(i) - bodyStart)) {
                m_text.squeeze();
                return;
            }
        }
        toLatin1();
    }
    // No append() may follow, because its UTF-8 bytes would be decoded as Latin-1.
    m_latin1 = true;
    m_text.squeeze();
}

// Every field in place, front to back: Latin-1 is never longer than its UTF-8.
void BookContents::toLatin1()
{
    auto *bytes = reinterpret_cast<uchar *>(m_text.data());
    qint64 written = 0;
    for (int i = 0; i < size(); ++i) {
        Row &r = m_rows[i];
        const qint64 bodyStart = r.start + r.romanBytes;
        // Both old bounds are read before the row is changed. The next row's start is still the
        // old one, since rows are converted in order.
        const qint64 bodyEnd = end(i);
        r.start = written;
        // r.start is already overwritten, so the old label start is worked back from bodyStart. A
        // label "é" with body "ab" goes from 2 + 2 bytes to 1 + 2, and the body then starts at 1.
        r.romanBytes
            = qint32(writeLatin1(bytes + bodyStart - r.romanBytes, r.romanBytes, bytes + written));
        written += r.romanBytes;
        written += writeLatin1(bytes + bodyStart, bodyEnd - bodyStart, bytes + written);
    }
    // Left until the end, because the last paragraph's end is the size of the block.
    m_text.truncate(written);
}

qint64 BookContents::end(int index) const
{
    // Rows store no body length; it follows from texts lying in row order without gaps.
    return index + 1 < size() ? m_rows[index + 1].start : m_text.size();
}

QString BookContents::decode(qint64 start, qint64 bytes) const
{
    const char *at = m_text.constData() + start;
    // A non-null pointer, so that "" reads as an empty string and not NULL.
    return m_latin1 ? QString::fromLatin1(at, bytes) : QString::fromUtf8(at, bytes);
}

Paragraph BookContents::at(int index) const
{
    return Paragraph { rowid(index), id(index), page(index), text(index, TextField::Roman),
        text(index, TextField::Body), text(index, TextField::Note) };
}

std::optional<qint32> BookContents::id(int index) const
{
    const Row &r = row(index);
    return r.flags & NoId ? std::nullopt : std::optional<qint32>(r.id);
}

std::optional<qint32> BookContents::page(int index) const
{
    const Row &r = row(index);
    return r.flags & NoPage ? std::nullopt : std::optional<qint32>(r.page);
}

QString BookContents::text(int index, TextField field) const
{
    const Row &r = row(index);
    switch (field) {
    case TextField::Roman:
        return r.flags & NullRoman ? QString() : decode(r.start, r.romanBytes);
    case TextField::Body:
        if (r.flags & NullBody)
            return QString();
        return decode(r.start + r.romanBytes, end(index) - r.start - r.romanBytes);
    case TextField::Note:
        break;
    }
    return noteAt(index);
}

void BookContents::appendText(int index, TextField field, QString *to) const
{
    const Row &r = row(index);
    // Only a non-null Latin-1 body can be appended straight from the block; the rest goes through
    // text() and a temporary string.
    if (field != TextField::Body || !m_latin1 || (r.flags & NullBody)) {
        to->append(text(index, field));
        return;
    }
    const qint64 start = r.start + r.romanBytes;
    to->append(QLatin1StringView(m_text.constData() + start, end(index) - start));
}

bool BookContents::isNull(int index, TextField field) const
{
    const Row &r = row(index);
    switch (field) {
    case TextField::Roman:
        return r.flags & NullRoman;
    case TextField::Body:
        return r.flags & NullBody;
    case TextField::Note:
        break;
    }
    return !(r.flags & HasNote);
}

bool BookContents::isEmpty(int index, TextField field) const
{
    const Row &r = row(index);
    switch (field) {
    case TextField::Roman:
        return r.romanBytes == 0;
    case TextField::Body:
        // A NULL body added no bytes to the block, so this covers NULL and "" alike.
        return end(index) == r.start + r.romanBytes;
    case TextField::Note:
        break;
    }
    return noteAt(index).isEmpty();
}

int BookContents::indexOfRowid(qint64 rowid) const
{
    if (!m_rowidsAscend)
        return m_indexByRowid.value(rowid, -1);
    // The binary search depends on strictly ascending rowids, which append() checks for each row.
    const auto found = std::lower_bound(m_rows.cbegin(), m_rows.cend(), rowid,
        [](const Row &r, qint64 wanted) { return r.rowid < wanted; });
    return found != m_rows.cend() && found->rowid == rowid ? int(found - m_rows.cbegin()) : -1;
}

namespace {

size_t copySlot(TextField field, Marks marks)
{
    // Gives slots 0 to 5, the size of m_foldedCopies: a note without marks is 2 * 2 + 1 = 5. A new
    // TextField needs a larger array.
    return size_t(field) * 2 + (marks == Marks::Ignore ? 1 : 0);
}

} // namespace

const FoldedCopy &BookContents::foldedCopy(TextField field, Marks marks) const
{
    std::unique_ptr<FoldedCopy> &copy = m_foldedCopies[copySlot(field, marks)];
    if (!copy)
        copy = std::make_unique<FoldedCopy>(
            size(),
            [this, field](int index, QString *into) {
                // Returning false keeps a NULL field distinct from an empty one.
                if (isNull(index, field))
                    return false;
                appendText(index, field, into);
                return true;
            },
            marks);
    return *copy;
}

void BookContents::setNote(int index, const QString &note)
{
    Row &r = m_rows[index];
    if (note.isNull()) {
        r.flags &= quint8(~HasNote);
        if (m_everyNote.empty())
            m_notes.remove(index);
        else
            m_everyNote[size_t(index)] = QString();
    } else {
        r.flags |= HasNote;
        keepNote(index, note);
    }
    for (const Marks marks : { Marks::Keep, Marks::Ignore }) {
        std::unique_ptr<FoldedCopy> &copy = m_foldedCopies[copySlot(TextField::Note, marks)];
        // A copy not made yet needs no update, as it will read the new note when it is built.
        if (copy)
            copy->replace(index, note);
        if (copy && copy->isStale())
            copy.reset(); // made again at the next find
    }
}
