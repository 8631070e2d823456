/*
 * Searches the books of the library for a text and lists the matching paragraphs as they are
 * found. search() takes a snapshot of the text, the accent option and the books, then starts
 * m_search, which reports through onFound and onFinished. List items carry an index into that
 * snapshot and a paragraph ID, from which openLine finds the book and paragraph again. The
 * snapshot must therefore stay unchanged as long as its lines are listed.
 */
#include "searchallwindow.h"

#include "books/booklibrary.h"
#include "books/datasource.h"
#include "program/prompts.h"
#include "settings/appsettings.h"
#include "studyhost.h"
#include "text/findtext.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// BookRole holds an index into m_books, not into the library, or -1 on a book's heading line.
// IdRole holds the paragraph ID and is set on hit lines only.
constexpr int BookRole = Qt::UserRole;
constexpr int IdRole = Qt::UserRole + 1;

QString thousands(int n)
{
    // A fixed locale, so that counts are grouped with commas like the "5,000" written out in the
    // caption.
    return QLocale(QLocale::English).toString(n);
}
} // namespace

SearchAllWindow::SearchAllWindow(StudyHost &host, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_host(host)
{
    setObjectName(QStringLiteral("frmSearchAllBooks"));
    setWindowTitle(QStringLiteral("Search All Books"));
    setAccessibleName(QStringLiteral("Search All Books"));
    setAttribute(Qt::WA_DeleteOnClose);

    txtSearchAll = new QLineEdit(this);
    txtSearchAll->setObjectName(QStringLiteral("txtSearchAll"));
    txtSearchAll->setAccessibleName(QStringLiteral("Search all books for"));
    optWholeWord = new QRadioButton(QStringLiteral("Whole Word"), this);
    optWholeWord->setObjectName(QStringLiteral("optSearchAll(0)"));
    optWholeWord->setAccessibleName(QStringLiteral("Whole Word"));
    optAnyPart = new QRadioButton(QStringLiteral("Any Part"), this);
    optAnyPart->setObjectName(QStringLiteral("optSearchAll(1)"));
    optAnyPart->setAccessibleName(QStringLiteral("Any Part"));
    optAnyPart->setChecked(true);
    chkIgnoreAccents = new QCheckBox(QStringLiteral("Ignore accents"), this);
    chkIgnoreAccents->setObjectName(QStringLiteral("chkSearchAllIgnoreAccents"));
    chkIgnoreAccents->setAccessibleName(QStringLiteral("Ignore accents"));
    chkIgnoreAccents->setChecked(host.settings().IgnoreAccents);
    cmdSearch = new QPushButton(QStringLiteral("Search"), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearchAll"));
    cmdSearch->setAccessibleName(QStringLiteral("Search"));
    cmdSearch->setDefault(true);
    cmdStop = new QPushButton(QStringLiteral("Stop"), this);
    cmdStop->setObjectName(QStringLiteral("cmdStopSearchAll"));
    cmdStop->setAccessibleName(QStringLiteral("Stop"));
    cmdStop->setEnabled(false);
    lstResults = new QListWidget(this);
    lstResults->setObjectName(QStringLiteral("lstSearchAllResults"));
    lstResults->setAccessibleName(QStringLiteral("Results"));
    lstResults->setUniformItemSizes(true);
    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblSearchAllCaption"));
    lblCaption->setAccessibleName(QStringLiteral("Search result count"));

    auto *top = new QHBoxLayout;
    top->addWidget(txtSearchAll, 1);
    top->addWidget(cmdSearch);
    top->addWidget(cmdStop);
    auto *options = new QHBoxLayout;
    options->addWidget(optWholeWord);
    options->addWidget(optAnyPart);
    options->addWidget(chkIgnoreAccents);
    options->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(options);
    layout->addWidget(lstResults, 1);
    layout->addWidget(lblCaption);
    resize(720, 480);

    connect(cmdSearch, &QPushButton::clicked, this, &SearchAllWindow::search);
    // Enter in the text box is connected directly: a default button answers Enter only inside a
    // QDialog, and this window is a plain QWidget.
    connect(txtSearchAll, &QLineEdit::returnPressed, this, &SearchAllWindow::search);
    connect(cmdStop, &QPushButton::clicked, this, &SearchAllWindow::stop);
    connect(lstResults, &QListWidget::itemActivated, this,
        [this](QListWidgetItem *item) { openLine(lstResults->row(item)); });
    connect(&m_search, &LibrarySearch::found, this, &SearchAllWindow::onFound);
    connect(&m_search, &LibrarySearch::finished, this, &SearchAllWindow::onFinished);
    lstResults->installEventFilter(this);
    txtSearchAll->setFocus();
}

SearchAllWindow::~SearchAllWindow()
{
    // Disconnected before stopping, so that no signal raised by the stop reaches a window already
    // being destroyed. Stopping here also covers a window that is deleted without being closed.
    m_search.disconnect(this);
    m_search.stop();
}

void SearchAllWindow::search()
{
    m_findText = findBoxText(txtSearchAll->text(), optWholeWord->isChecked());
    if (isBlankFindText(m_findText)) {
        m_host.prompts().message(
            QStringLiteral("Please enter some text to first look for."), MessageIcon::Information);
        return;
    }
    // An earlier search has to end before the list and m_books are cleared, because its results
    // are looked up by their index in m_books.
    m_search.stop();
    m_marks = chkIgnoreAccents->isChecked() ? Marks::Ignore : Marks::Keep;
    lstResults->clear();
    m_lines = 0;
    m_total = 0;
    m_booksWithHits = 0;
    m_books.clear();
    const BookLibrary &library = m_host.library();
    // Removed books are left out, so the two numberings can differ: with three books and the
    // second removed, library index 2 becomes m_books index 1.
    for (int i = 0; i < library.count(); ++i) {
        if (!library.book(i).Removed)
            m_books.push_back({ library.book(i).BookName, library.bookPath(i) });
    }
    cmdStop->setEnabled(true);
    showCaption(true, false);
    m_search.start(m_books, m_findText, m_marks);
}

void SearchAllWindow::stop()
{
    m_search.stop();
}

// Handles the result of one book. The totals grow by its full count, even when the list has no
// room for all its hits.
void SearchAllWindow::onFound(const LibraryBookResult &result)
{
    if (result.count == 0)
        return;
    const QString name = m_books[size_t(result.book)].name;
    m_total += result.count;
    ++m_booksWithHits;
    auto *header = new QListWidgetItem(name + QStringLiteral(" — ") + thousands(result.count)
        + (result.count == 1 ? QStringLiteral(" paragraph") : QStringLiteral(" paragraphs")));
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    // Marks the heading so that openLine refuses it.
    header->setData(BookRole, -1);
    lstResults->addItem(header);
    for (const LibraryHit &hit : result.hits) {
        // Headings do not count towards the limit. With room for ten more lines, a book with 25
        // hits gets ten lines while m_total still grows by 25.
        if (m_lines >= MaximumLines)
            break;
        QString line = name + QStringLiteral(" — ");
        if (!hit.reference.isEmpty())
            line += hit.reference + QStringLiteral(" — ");
        if (hit.page)
            line += QStringLiteral("p. ") + QString::number(*hit.page) + QStringLiteral(" — ");
        auto *item = new QListWidgetItem(line + hit.excerpt);
        item->setData(BookRole, result.book);
        item->setData(IdRole, hit.id);
        lstResults->addItem(item);
        ++m_lines;
    }
    showCaption(m_search.isRunning(), false);
}

void SearchAllWindow::onFinished(bool stopped)
{
    cmdStop->setEnabled(false);
    showCaption(false, stopped);
}

// For example, 1204 paragraphs in 3 books after a stop give "1,204 paragraphs found in 3 books
// before the search was stopped."
void SearchAllWindow::showCaption(bool running, bool stopped)
{
    QString caption = thousands(m_total)
        + (m_total == 1 ? QStringLiteral(" paragraph") : QStringLiteral(" paragraphs"))
        + QStringLiteral(" found in ") + thousands(m_booksWithHits)
        + (m_booksWithHits == 1 ? QStringLiteral(" book") : QStringLiteral(" books"));
    // Both tests are needed: a search whose hits exactly fill the list has left nothing out and
    // gets no note.
    if (m_lines < m_total && m_lines >= MaximumLines)
        caption += QStringLiteral("; only the first 5,000 are listed");
    if (running)
        caption += QStringLiteral(" so far; searching...");
    else if (stopped)
        caption += QStringLiteral(" before the search was stopped");
    lblCaption->setText(caption + u'.');
}

// Returns true only once the paragraph is shown; a heading, a book no longer in the library, a
// book change that did not happen or a missing paragraph gives false.
bool SearchAllWindow::openLine(int row)
{
    // item() returns null for a row out of range, such as the -1 that currentRow() gives when no
    // line is current.
    const QListWidgetItem *item = lstResults->item(row);
    if (!item || item->data(BookRole).toInt() < 0)
        return false;
    const LibraryBook &book = m_books[size_t(item->data(BookRole).toInt())];
    BookLibrary &library = m_host.library();
    // As a bookmark does: the book by its file, then the paragraph by its ID.
    int index = -1;
    // The library is looked through afresh by path, since its indexes may have changed since the
    // search.
    for (int i = 0; i < library.count(); ++i) {
        if (library.bookPath(i) == book.path && !library.book(i).Removed)
            index = i;
    }
    if (index < 0)
        return false;
    m_host.DoBookChange(index);
    if (library.CurrentBook != index)
        return false;
    DataSource &source = m_host.dataMain();
    source.find(DataSource::Find::First, Criterion::idEquals(item->data(IdRole).toInt()));
    if (source.noMatch())
        return false;
    QPlainTextEdit &page = m_host.pageText();
    qsizetype length = 0;
    // Uses the text and accent option saved by search(), not what the controls say now. When the
    // text is not found in the page, the page stays open without a new selection.
    const qsizetype at = indexInPage(page.toPlainText(), m_findText, 0, m_marks, &length);
    if (at >= 0) {
        QTextCursor cursor(page.document());
        // The first call sets the anchor and the second extends from it: a match at 12 of length 5
        // selects positions 12 to 17.
        cursor.setPosition(int(at));
        cursor.setPosition(int(at + length), QTextCursor::KeepAnchor);
        page.setTextCursor(cursor);
    }
    m_host.frame()->activateWindow();
    page.setFocus();
    return true;
}

bool SearchAllWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Enter is handled here and consumed, so that the list does not also activate the item and
    // open the line a second time.
    if (watched == lstResults && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openLine(lstResults->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SearchAllWindow::closeEvent(QCloseEvent *event)
{
    // Closing ends the search at once instead of leaving it to run until the window is deleted.
    m_search.stop();
    QWidget::closeEvent(event);
}
