#pragma once

#include <QString>
#include <QVariant>

#include <vector>

// Writes small book databases for tests.
struct TestParagraph {
    QVariant page; // null QVariant for a NULL page
    QString roman; // null for NULL
    QString body;
    QString note;
};

struct TestBookSettings {
    QString name = QStringLiteral("Test Book");
    int paragraphs = 0; // 0: the number of paragraphs written
    int pages = 0; // 0: the highest page written
    int sections = 0;
    int startingPage = 1;
    int sectionsToShow = 3;
};

// IDs run 1, 2, 3... in the order given.
bool writeTestBook(const QString &path, const std::vector<TestParagraph> &paragraphs,
    const TestBookSettings &settings = {});

// A book of `count` paragraphs "Paragraph 1".."Paragraph n", pagesPerParagraph
// pages apart... one paragraph per page unless perPage says otherwise, and
// a section label "Section k" every sectionEvery paragraphs (0: none).
std::vector<TestParagraph> numberedParagraphs(int count, int perPage = 1, int sectionEvery = 0);

// Reads one note straight from the file, past the program's own caches.
QVariant readNote(const QString &path, int id);

// Writes one note straight into the file, as another copy of the program
// would; true only when the paragraph with that ID was there to take it.
bool writeNote(const QString &path, int id, const QString &note);
