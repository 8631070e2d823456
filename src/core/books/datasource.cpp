/*
 * Keeps a list of row indexes into a book's contents and a current position in that list, from -1
 * (before the first row) to the row count (after the last). refresh() builds the list; moves,
 * bookmarks and finds only choose a position in it. Refreshing, moving and finding all call
 * commitNote() first and give up when it fails, so a pending note is not left behind by its row.
 * When they go through, they emit repositioned() last, once the state is complete and the reached
 * row's note has been reread.
 */
#include "books/datasource.h"

#include "notes/noterules.h"

#include <QDir>
#include <QFileInfo>

#include <numeric>

QString DataSource::recordSourceText() const
{
    if (!m_recordSource)
        return QStringLiteral("tblMain");
    return QStringLiteral("select * from tblMain where ") + m_recordSource->description();
}

bool DataSource::refresh()
{
    if (!commitNote())
        return false;
    if (m_recordSource && !m_recordSource->isUsable()) {
        m_lastError = m_recordSource->refusal();
        return false;
    }
    // The book is taken only once its paragraphs read: a book that opens but
    // is damaged further in leaves the rows and the notes with the book
    // they came from.
    std::shared_ptr<BookFile> book = m_book;
    // The held book is used again only while its path equals the source's file in absolute form
    // and the file has not been replaced.
    if (!book || book->path() != QFileInfo(m_databaseFile).absoluteFilePath()
        || book->replacedOnDisk()) {
        BookFile::OpenResult opened = BookFile::open(m_databaseFile);
        if (!opened.book) {
            m_lastError = opened.error;
            return false;
        }
        book = std::move(opened.book);
    }
    auto contents = book->contents(&m_lastError);
    if (!contents)
        return false;
    m_book = std::move(book);

    std::vector<int> set;
    if (m_recordSource) {
        set = m_recordSource->matchingIndexes(*contents);
    } else {
        // Without a condition the set is 0, 1, 2 and so on, so position and index are equal;
        // setBookmark() has a shortcut for this.
        set.resize(size_t(contents->size()));
        std::iota(set.begin(), set.end(), 0);
    }
    m_contents = std::move(contents);
    m_set = std::move(set);
    m_lastError.clear();
    m_position = m_set.empty() ? -1 : 0;
    m_noMatch = false;
    reloadCurrentNote();
    emit repositioned();
    return true;
}

bool DataSource::moveTo(int position)
{
    if (!commitNote())
        return false;
    // One place beyond either end is allowed: with 3 rows the position runs from -1 to 3, and at
    // -1 and 3 no row is current. An empty set keeps -1, where bof() and eof() both hold.
    m_position = m_set.empty() ? -1 : std::clamp(position, -1, recordCount());
    m_noMatch = false;
    reloadCurrentNote();
    emit repositioned();
    return true;
}

bool DataSource::moveFirst()
{
    return moveTo(m_set.empty() ? -1 : 0);
}

bool DataSource::moveLast()
{
    return moveTo(recordCount() - 1);
}

bool DataSource::moveNext()
{
    // At the end the position stays as it is, but moveTo() still commits the note and emits
    // repositioned().
    return moveTo(eof() ? m_position : m_position + 1);
}

bool DataSource::movePrevious()
{
    return moveTo(bof() ? m_position : m_position - 1);
}

bool DataSource::find(Find direction, const Criterion &criterion)
{
    if (!commitNote())
        return false;
    const int count = recordCount();
    int start = 0;
    int step = 1;
    switch (direction) {
    case Find::First:
        break;
    case Find::Next:
        // Next and Previous start one row away from the current one, so that it is not found
        // again.
        start = m_position + 1;
        break;
    case Find::Previous:
        // From after the last row this gives the last row: with 5 rows and position 5, min(5, 5) -
        // 1 = 4.
        start = std::min(m_position, count) - 1;
        step = -1;
        break;
    case Find::Last:
        start = count - 1;
        step = -1;
        break;
    }
    // A start outside the set, such as Next from the last row, counts as no match. The position
    // then stays where it was, and only m_noMatch tells the handlers.
    const int found = m_contents ? findFrom(start, step > 0, criterion) : -1;
    m_noMatch = found < 0;
    if (found >= 0) {
        m_position = found;
        reloadCurrentNote();
    }
    emit repositioned();
    return true;
}

int DataSource::findFrom(int start, bool forward, const Criterion &criterion) const
{
    const int count = recordCount();
    if (start < 0 || start >= count)
        return -1;
    // The record set holds paragraphs in the book's order, the whole book's
    // or a query's: each match in the book is a match in the set only if the
    // set holds it, and the next one is looked for from the set's next row.
    const auto begin = m_set.cbegin();
    const auto end = m_set.cend();
    int position = start;
    // Needs m_set in ascending order, for the binary searches. With the set {2, 5, 9} and a
    // forward start at position 0, a match at index 6 leads to position 2, which holds 9, so the
    // search goes on from 9. Going back from 9, the same match leads to position 1, which holds 5.
    // A match outside the set thus always moves the position onward, and the loop ends when it
    // leaves the set.
    while (position >= 0 && position < count) {
        const int index = m_set[size_t(position)];
        const int match = forward ? criterion.nextMatch(*m_contents, index)
                                  : criterion.previousMatch(*m_contents, index);
        if (match < 0)
            return -1;
        if (forward) {
            position = int(std::lower_bound(begin, end, match) - begin);
        } else {
            position = int(std::upper_bound(begin, end, match) - begin) - 1;
        }
        if (position >= 0 && position < count && m_set[size_t(position)] == match)
            return position;
    }
    return -1;
}

std::optional<DataSource::Bookmark> DataSource::bookmark() const
{
    // The bookmark is the rowid, not the position, so it can be looked up again after a refresh
    // has built another set.
    if (const int index = contentsIndexAt(m_position); index >= 0)
        return m_contents->rowid(index);
    return std::nullopt;
}

// False means either that the row is not in the record set or that moveTo() could not commit the
// pending note; the position is unchanged in both cases.
bool DataSource::setBookmark(Bookmark bookmark)
{
    if (!m_contents)
        return false;
    const int index = m_contents->indexOfRowid(bookmark);
    if (index < 0)
        return false;
    // The whole book's record set is every row in order: the row's place
    // is its index, with no search through the set.
    if (index < recordCount() && m_set[size_t(index)] == index)
        return moveTo(index);
    const auto it = std::find(m_set.begin(), m_set.end(), index);
    if (it == m_set.end())
        return false;
    return moveTo(int(it - m_set.begin()));
}

std::optional<Paragraph> DataSource::paragraphAt(int position) const
{
    const int index = contentsIndexAt(position);
    if (index < 0)
        return std::nullopt;
    return m_contents->at(index);
}

QString DataSource::textAt(int position, TextField field) const
{
    const int index = contentsIndexAt(position);
    return index < 0 ? QString() : m_contents->text(index, field);
}

void DataSource::appendTextAt(int position, TextField field, QString *to) const
{
    if (const int index = contentsIndexAt(position); index >= 0)
        m_contents->appendText(index, field, to);
}

std::optional<qint32> DataSource::idAt(int position) const
{
    const int index = contentsIndexAt(position);
    return index < 0 ? std::nullopt : m_contents->id(index);
}

std::optional<qint32> DataSource::pageAt(int position) const
{
    const int index = contentsIndexAt(position);
    return index < 0 ? std::nullopt : m_contents->page(index);
}

QVariant DataSource::field(QStringView name) const
{
    if (!hasRowAt(m_position))
        return QVariant();
    // A null string becomes a null QVariant while an empty one stays a value, so a NULL field and
    // an empty field can be told apart.
    auto text = [](const QString &value) { return value.isNull() ? QVariant() : QVariant(value); };
    auto number
        = [](const std::optional<qint32> &value) { return value ? QVariant(*value) : QVariant(); };
    if (name.compare(u"ID", Qt::CaseInsensitive) == 0)
        return number(idAt(m_position));
    if (name.compare(u"page", Qt::CaseInsensitive) == 0)
        return number(pageAt(m_position));
    if (name.compare(u"roman", Qt::CaseInsensitive) == 0)
        return text(textAt(m_position, TextField::Roman));
    if (name.compare(u"body", Qt::CaseInsensitive) == 0)
        return text(textAt(m_position, TextField::Body));
    // A pending edit of this row hides the stored note, so a reader gets the text as it stands in
    // the note box.
    if (name.compare(u"note", Qt::CaseInsensitive) == 0)
        return text(m_pendingNote && m_pendingIndex == m_position
                ? *m_pendingNote
                : textAt(m_position, TextField::Note));
    return QVariant();
}

// Only remembers the text; commitNote() writes it. The row is remembered by its position, so the
// edit must be committed or discarded before m_set is rebuilt, as refresh() does. Further typing
// replaces the text but keeps m_failureTold, so it remains one edit.
void DataSource::editNote(const QString &text)
{
    if (!current())
        return;
    m_pendingNote = text;
    m_pendingIndex = m_position;
}

void DataSource::reloadCurrentNote()
{
    if (const std::optional<Bookmark> rowid = bookmark(); rowid && m_book)
        m_book->reloadNote(*m_contents, *rowid);
}

void DataSource::endEdit()
{
    m_pendingNote.reset();
    m_failureTold = false;
}

bool DataSource::commitNote(NoteCommit when)
{
    if (!m_pendingNote)
        return true;
    const int index = contentsIndexAt(m_pendingIndex);
    const QString held = index >= 0 ? m_contents->text(index, TextField::Note) : QString();
    const std::optional<QString> toStore
        = index >= 0 ? noteToStore(held, *m_pendingNote) : std::nullopt;
    // Nothing to store, or a row no longer in the set, ends the edit and counts as success, so the
    // move goes ahead.
    if (!toStore) {
        endEdit();
        return true;
    }
    QString error;
    QString inBook;
    // The note as last read goes along with the new one, so that a change made elsewhere is
    // noticed instead of overwritten.
    const NoteWrite written
        = m_book->writeNoteOverLastRead(m_contents->rowid(index), *toStore, held, &inBook, &error);
    if (written == NoteWrite::ChangedElsewhere) {
        // The signal gets a copy because a handler may call editNote() or discardNote(), which
        // would change m_pendingNote while the argument is still in use.
        const QString typedHere = *m_pendingNote;
        emit noteChangedElsewhere(inBook, typedHere);
        return false;
    }
    // The text stays pending, so the next commit tries again. If two pauses in typing and then a
    // move all fail, the first pause and the move are told, the second pause is not.
    if (written == NoteWrite::Failed) {
        // Marked as told before telling: the pause timer may fire while the
        // message is still open, and must not tell it again on top.
        const bool tell = when == NoteCommit::BeforeLeaving || !m_failureTold;
        m_failureTold = true;
        if (tell)
            emit noteWriteFailed(QStringLiteral("Your note could not be saved in ")
                + QDir::toNativeSeparators(m_book->path()) + QStringLiteral(":\r\n\r\n") + error
                + QStringLiteral("\r\n\r\nThe note is still in the note box; the page "
                                 "stays where it is until the note can be saved or "
                                 "your change is undone."));
        return false;
    }
    endEdit();
    return true;
}
