#pragma once

#include "books/librarysearch.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class StudyHost;

// "Search All Books": a find box with "Whole Word" and "Any Part", "Ignore
// accents", and the results of every book of the library, one line per
// matching paragraph ("Book name — Section — p. N — " and the text around
// the first occurrence) under a line per book with its count, in the
// library's order, as each book is done. At most 5,000 result lines are
// listed; the caption then says so. Enter or a double click on a line
// opens its book at its paragraph, the occurrence selected. The search
// runs on threads of its own and "Stop" ends it.
class SearchAllWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int MaximumLines = 5000;

    SearchAllWindow(StudyHost &host, QWidget *parent);
    ~SearchAllWindow() override;

    void search();
    void stop();
    // Opens the result of a line; false for a book line or none.
    bool openLine(int row);
    LibrarySearch &engine() { return m_search; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void onFound(const LibraryBookResult &result);
    void onFinished(bool stopped);
    void showCaption(bool running, bool stopped);

    StudyHost &m_host;
    LibrarySearch m_search;
    std::vector<LibraryBook> m_books;
    QString m_findText;
    Marks m_marks = Marks::Keep;
    int m_lines = 0; // result lines listed
    int m_total = 0; // paragraphs found
    int m_booksWithHits = 0;

    QLineEdit *txtSearchAll;
    QRadioButton *optWholeWord;
    QRadioButton *optAnyPart;
    QCheckBox *chkIgnoreAccents;
    QPushButton *cmdSearch;
    QPushButton *cmdStop;
    QListWidget *lstResults;
    QLabel *lblCaption;
};
