/*
 * Searches a list of books on a thread pool and reports the results in the order of the list.
 * start() queues one searchBook() task per book; each task posts its result to this object's
 * thread, where deliver() holds it until the books before it are in. m_stop makes running tasks
 * end early, and the generation number lets deliver() drop results of a search that has since been
 * stopped. The tasks share a cache of contents, guarded by m_cacheLock, which later searches use
 * again.
 */
#include "books/librarysearch.h"

#include "books/bookcontents.h"
#include "books/paragraphrows.h"
#include "books/sqliteconnection.h"
#include "reading/paragraphreference.h"
#include "text/findtext.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QMutexLocker>

#include <QCoreApplication>

namespace {

// Size and modification time stand for the file's state. A missing file gives an empty identity,
// which contentsOf() does not accept as a cache hit.
QByteArray identityOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QByteArray();
    return QByteArray::number(info.size()) + '/'
        + QByteArray::number(info.lastModified().toMSecsSinceEpoch());
}

QString excerptAround(const QString &body, qsizetype at, qsizetype length)
{
    const qsizetype size = body.size();
    // Centres the excerpt on the match: if ExcerptLength were 100, a match of 10 characters at 200
    // would start it at 200 + 5 - 50 = 155. The next line moves it back near the end of the body,
    // to keep it full length, and to 0 for a short body.
    qsizetype start = std::max<qsizetype>(0, at + length / 2 - LibrarySearch::ExcerptLength / 2);
    start = std::max<qsizetype>(0, std::min(start, size - LibrarySearch::ExcerptLength));
    // It begins with a whole word where one begins a little further on.
    if (start > 0 && !body.at(start - 1).isSpace()) {
        const qsizetype blank = body.indexOf(u' ', start);
        // The start moves by 15 characters at most and not past the match.
        if (blank >= 0 && blank < std::min(start + 15, at))
            start = blank + 1;
    }
    QString excerpt = body.mid(start, LibrarySearch::ExcerptLength);
    excerpt.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    excerpt.replace(u'\n', u' ');
    excerpt.replace(u'\r', u' ');
    return excerpt;
}

} // namespace

LibrarySearch::LibrarySearch(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<LibraryBookResult>();
}

LibrarySearch::~LibrarySearch()
{
    // The tasks use this object, so they must have ended before its members go.
    m_stop = true;
    m_pool.waitForDone();
}

std::shared_ptr<BookContents> LibrarySearch::contentsOf(const QString &path, QString *error)
{
    // Taken before the file is read: if the file changes meanwhile, the contents are kept under
    // the old identity and read again next time. The lock is not held while reading, so other
    // books can be read at the same time.
    const QByteArray identity = identityOf(path);
    {
        const QMutexLocker locked(&m_cacheLock);
        const auto it = m_cache.constFind(path);
        if (it != m_cache.constEnd() && it->identity == identity && !identity.isEmpty())
            return it->contents;
    }
    SqliteConnection connection;
    if (!connection.open(path, SqliteConnection::Mode::ReadOnly, error))
        return nullptr;
    auto contents = std::make_shared<BookContents>();
    if (!readParagraphs(connection, ParagraphNotes::LeftOut, contents.get(), error))
        return nullptr;
    const QMutexLocker locked(&m_cacheLock);
    m_cache.insert(path, Cached { identity, contents });
    return contents;
}

void LibrarySearch::start(
    const std::vector<LibraryBook> &books, const QString &findText, Marks marks)
{
    // stop() has waited for the old tasks before m_stop is cleared; otherwise they would see it
    // cleared and run on.
    stop();
    m_stop = false;
    const int generation = ++m_generation;
    m_running = true;
    m_next = 0;
    m_bookCount = int(books.size());
    m_waiting.assign(books.size(), std::nullopt);
    // With no books there is no deliver() call to end the search, so it ends here.
    if (books.empty()) {
        m_running = false;
        emit finished(false);
        return;
    }
    for (int i = 0; i < int(books.size()); ++i) {
        const QString path = books[size_t(i)].path;
        m_pool.start([this, generation, i, path, findText, marks] {
            searchBook(generation, i, path, findText, marks);
        });
    }
}

void LibrarySearch::searchBook(
    int generation, int book, const QString &path, const QString &findText, Marks marks)
{
    LibraryBookResult result;
    result.book = book;
    if (m_stop)
        return;
    const std::shared_ptr<BookContents> contents = contentsOf(path, &result.error);
    if (contents) {
        // The book's contents are this thread's alone while it searches them.
        const Criterion criterion = findCriterion(findText, marks);
        const bool verses = numbersVerses(*contents);
        int section = -1;
        int labelsRead = 0; // the section labels before this one have been read
        // From match to match, each found by one scan of the book's folded copy.
        for (int i = criterion.nextMatch(*contents, 0); i >= 0;
             i = criterion.nextMatch(*contents, i + 1)) {
            if (m_stop)
                return;
            // Brings section up to the last label at or before the match. With labels at 0 and 4
            // and matches at 2 and 6, the first match gets label 0; the second reads on from 3 and
            // gets label 4.
            for (; labelsRead <= i; ++labelsRead) {
                if (!contents->isEmpty(labelsRead, TextField::Roman)
                    && !contents->text(labelsRead, TextField::Roman).trimmed().isEmpty())
                    section = labelsRead;
            }
            ++result.count;
            // Matches beyond MaximumHits are still counted, but no hit is built for them.
            if (result.hits.size() >= MaximumHits)
                continue;
            LibraryHit hit;
            hit.id = contents->id(i).value_or(0);
            hit.page = contents->page(i);
            hit.reference
                = section >= 0 ? contents->text(section, TextField::Roman).trimmed() : QString();
            const QString body = contents->text(i, TextField::Body);
            if (verses) {
                if (const std::optional<int> verse = leadingVerseNumber(body))
                    hit.reference += u':' + QString::number(*verse);
            }
            qsizetype length = findText.size();
            const qsizetype at
                = std::max<qsizetype>(0, indexInPage(body, findText, 0, marks, &length));
            hit.excerpt = excerptAround(body, at, length);
            result.hits.append(std::move(hit));
        }
    }
    // A book that could not be read is posted too, with its error, since deliver() would otherwise
    // hold back the books after it.
    QMetaObject::invokeMethod(
        this, [this, generation, result] { deliver(generation, result); }, Qt::QueuedConnection);
}

void LibrarySearch::deliver(int generation, LibraryBookResult result)
{
    if (generation != m_generation || !m_running)
        return;
    // If book 2 finishes first it waits here; book 0 is then reported at once, and book 1 releases
    // both itself and book 2.
    m_waiting[size_t(result.book)] = std::move(result);
    while (m_next < m_bookCount && m_waiting[size_t(m_next)]) {
        const LibraryBookResult ready = std::move(*m_waiting[size_t(m_next)]);
        // The slot is emptied and m_next advanced before found() is emitted, because a handler may
        // start a new search that refills m_waiting.
        m_waiting[size_t(m_next)].reset();
        ++m_next;
        emit found(ready);
        if (!m_running || generation != m_generation)
            return; // a slot stopped or restarted the search
    }
    if (m_next == m_bookCount) {
        m_running = false;
        emit finished(false);
    }
}

void LibrarySearch::stop()
{
    if (!m_running)
        return;
    m_stop = true;
    m_pool.waitForDone();
    m_running = false;
    ++m_generation; // results already queued are dropped
    emit finished(true);
}

void LibrarySearch::waitForDone()
{
    // An idle pool is not enough: results still wait in the event queue, and m_running is cleared
    // only when deliver() has handled the last one.
    while (m_running) {
        m_pool.waitForDone();
        QCoreApplication::processEvents();
    }
}
