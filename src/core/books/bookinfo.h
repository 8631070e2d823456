#pragma once

#include <QString>

// The first row of a book's tblSettings.
struct BookInfo {
    QString name;
    qint16 numberOfParagraphs = 0;
    qint16 numberOfPages = 0;
    qint16 numberOfSections = 0;
    qint16 startingPage = 0;
    qint16 sectionsToShow = 0;
};
