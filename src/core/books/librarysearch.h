#pragma once

#include "text/markfolding.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class BookContents;

// Tools, "Search &All Books...": one search over every book of the library
// at once, each book read and searched on a thread of its own, with the
// rules of the find box (the text taken literally, "Whole Word" as a blank
// on each side, letter case ignored, accents and vowel marks too when
// asked). Each book's paragraphs are read from its file once and kept for
// the next search, until the file changes.
//
// Results come book by book in the library's order, as soon as a book and
// every book before it are done (found(), on the thread the search lives
// on); finished() follows the last, or a stop().
struct LibraryBook {
    QString name;
    QString path;
};

struct LibraryHit {
    qint32 id = 0;
    std::optional<qint32> page;
    QString reference; // paragraphReference: "Genesis 2:12" or the section
    QString excerpt; // up to 80 characters around the first occurrence
};

struct LibraryBookResult {
    int book = -1; // index in the list given to start()
    int count = 0; // every matching paragraph
    QList<LibraryHit> hits; // the first MaximumHits of them
    QString error; // the book could not be read
};

class LibrarySearch : public QObject {
    Q_OBJECT
public:
    static constexpr int MaximumHits = 5000;
    static constexpr int ExcerptLength = 80;

    explicit LibrarySearch(QObject *parent = nullptr);
    ~LibrarySearch() override;

    // The find text as the find box holds it after a press ("love", or
    // " love " for a whole word). A search under way is stopped first.
    void start(const std::vector<LibraryBook> &books, const QString &findText, Marks marks);
    // Stops the threads and waits for them; the results of the books not
    // yet delivered are dropped. finished(true) follows.
    void stop();
    bool isRunning() const { return m_running; }
    // Waits until every book has been delivered (tests and benchmarks).
    void waitForDone();

signals:
    void found(const LibraryBookResult &result);
    void finished(bool stopped);

private:
    struct Cached {
        QByteArray identity; // size and modification time of the file
        std::shared_ptr<BookContents> contents;
    };
    std::shared_ptr<BookContents> contentsOf(const QString &path, QString *error);
    void searchBook(
        int generation, int book, const QString &path, const QString &findText, Marks marks);
    void deliver(int generation, LibraryBookResult result);

    QThreadPool m_pool;
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_generation { 0 };
    bool m_running = false;
    int m_next = 0; // the next book to deliver
    int m_bookCount = 0;
    std::vector<std::optional<LibraryBookResult>> m_waiting;
    QMutex m_cacheLock;
    QHash<QString, Cached> m_cache;
};
