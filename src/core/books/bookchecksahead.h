#pragma once

#include "books/bookinfo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <future>
#include <optional>
#include <vector>

// The check ReadBookSettings makes of each book at start-up (the library's
// checkBook), made for a list of files on a thread of its own while the
// windows are built, so a library of many books costs the splash window no
// more than one of a few.
//
// ReadBookSettings takes a file's information from here only when the file
// checked well and is still the one checked: the same file, size and time
// of change. Any other file, one that failed its check or one changed since,
// is checked there as always, so what the reader is told is word for word
// what it was. Each file is opened with a connection of its own, never one
// of the books held open.
//
// Made, taken from and destroyed on one thread.
class BookChecksAhead {
public:
    explicit BookChecksAhead(const QStringList &paths);
    // Waits for the thread.
    ~BookChecksAhead();
    BookChecksAhead(const BookChecksAhead &) = delete;
    BookChecksAhead &operator=(const BookChecksAhead &) = delete;

    // The information of the book at path, as its check read it; nothing
    // when the file was not checked here, failed, or has changed since.
    // Waits for the thread the first time.
    std::optional<BookInfo> take(const QString &path);

private:
    struct Checked {
        QString key; // the absolute path
        QByteArray stamp; // device, inode, size and time of change when checked
        std::optional<BookInfo> info; // empty when the check failed
    };
    std::future<std::vector<Checked>> m_checking;
    std::vector<Checked> m_checked;
};
