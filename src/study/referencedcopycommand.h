#pragma once

#include <QObject>
#include <QString>

class BookContents;
class StudyHost;

// Edit, "Copy &with Reference" (Ctrl+Shift+C): the selection of the page
// text, or the whole page when nothing is selected, then the line
// "— " + book name + ", " + the reference of the paragraph where the
// selection starts + ", p. " + that paragraph's printed page.
class ReferencedCopyCommand : public QObject {
    Q_OBJECT
public:
    ReferencedCopyCommand(StudyHost &host, QObject *parent = nullptr);

    // The text the command puts on the clipboard.
    QString text() const;
    void copy();

private:
    StudyHost &m_host;
};

// Whether the book behind contents numbers its verses.
bool bookNumbersVerses(const BookContents &contents);
