// orvalis-barewindow: the yardstick the reader's start-up, memory and page
// turn are measured against.
//
//   orvalis-barewindow CAPTION PAGE_FILE [REPEAT]
//   orvalis-barewindow --turn PAGES_FILE
//
// The first form is a QMainWindow holding a QPlainTextEdit with the text of
// a file (the reader's first page), captioned and sized as the reader's main
// window is (98 % by 95 % of the screen, at its top left). REPEAT (default 1)
// puts the text in REPEAT times, so that Page Down has somewhere to scroll.
//
// The second form turns pages as the reader does: PAGES_FILE holds the
// pages of a book one after another, each as its caption, its first
// paragraph's note and its text, the three ended by a unit separator (0x1F)
// and each page by a record separator (0x1E). The window shows the first
// page in a page box, with a note box under it, placed, coloured and in the
// font the reader uses by default (Times New Roman 12 points, white on blue,
// the note box 700 twips high under a 195-twip bar); Page Down replaces the
// caption and the page box's text with the next page's, and the note box's
// text when the next page's note differs.
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>

#include <vector>

namespace {

struct Page {
    QString caption;
    QString note;
    QString text;
};

std::vector<Page> readPages(const QString &path)
{
    std::vector<Page> pages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return pages;
    const QString all = QString::fromUtf8(file.readAll());
    for (const QString &record : all.split(QChar(0x1E), Qt::SkipEmptyParts)) {
        const QStringList fields = record.split(QChar(0x1F));
        if (fields.size() >= 3)
            pages.push_back({ fields[0], fields[1], fields[2] });
    }
    return pages;
}

QRect readerGeometry()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return QRect(screen.topLeft(), QSize(screen.width() * 98 / 100, screen.height() * 95 / 100));
}

int pixels(double twips)
{
    return int(twips * QGuiApplication::primaryScreen()->logicalDotsPerInch() / 1440.0 + 0.5);
}

// The reader's page area: the page box 50 twips from the left and 150 from
// the top, 100 narrower than the client area; the tool frames (1,095 twips
// high, 100 below the area) under it; the note box under the page box, past
// the bar.
class PageArea : public QWidget {
public:
    PageArea(std::vector<Page> pages)
        : m_pages(std::move(pages))
    {
        QPalette colors = palette();
        colors.setColor(QPalette::Text, Qt::white);
        colors.setColor(QPalette::Base, QColor(0, 0, 255));
        QFont font(QFontDatabase::hasFamily(QStringLiteral("Times New Roman"))
                ? QStringLiteral("Times New Roman")
                : QStringLiteral("Liberation Serif"));
        font.setPointSize(12);
        for (QPlainTextEdit *box : { m_page, m_note }) {
            box->setPalette(colors);
            box->setFont(font);
        }
        m_page->setReadOnly(true);
        m_page->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        m_page->installEventFilter(this);
        show(0);
    }

    QPlainTextEdit *pageBox() const { return m_page; }
    QString caption() const { return m_pages.empty() ? QString() : m_pages.front().caption; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const double hiddenHeight = height() * 1440.0 / logicalDpiY() - 1095 - 100;
        const int left = pixels(50);
        const int top = pixels(150);
        const int width = this->width() - pixels(100);
        const int pageHeight = pixels(hiddenHeight - 1.5 * 150 - 700 - 195);
        m_page->setGeometry(left, top, width, pageHeight);
        m_note->setGeometry(left, top + pageHeight + pixels(195), width, pixels(700));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_page && event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_PageDown) {
            if (m_shown + 1 < m_pages.size())
                show(m_shown + 1);
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    void show(size_t index)
    {
        if (index >= m_pages.size())
            return;
        m_shown = index;
        const Page &page = m_pages[index];
        window()->setWindowTitle(page.caption);
        if (index == 0 || page.note != m_pages[m_shownNote].note) {
            m_note->setPlainText(page.note);
            m_shownNote = index;
        }
        m_page->setPlainText(page.text);
    }

    std::vector<Page> m_pages;
    size_t m_shown = 0;
    size_t m_shownNote = 0;
    QPlainTextEdit *m_page = new QPlainTextEdit(this);
    QPlainTextEdit *m_note = new QPlainTextEdit(this);
};

int turnPages(const QString &path)
{
    std::vector<Page> pages = readPages(path);
    if (pages.empty())
        return 2;
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"));
    auto *area = new PageArea(std::move(pages));
    window.setCentralWidget(area);
    window.setWindowTitle(area->caption());
    window.setGeometry(readerGeometry());
    window.show();
    area->pageBox()->setFocus();
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    if (qstrcmp(argv[1], "--turn") == 0)
        return turnPages(QString::fromLocal8Bit(argv[2]));
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const QString page = QString::fromUtf8(file.readAll());
    const int repeat = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
    QString text = page;
    for (int i = 1; i < repeat; ++i)
        text += QStringLiteral("\r\n\r\n") + page;

    QMainWindow window;
    window.setWindowTitle(QString::fromLocal8Bit(argv[1]));
    auto *box = new QPlainTextEdit(&window);
    box->setPlainText(text);
    box->setReadOnly(true);
    window.setCentralWidget(box);
    window.setGeometry(readerGeometry());
    window.show();
    box->setFocus();
    return QApplication::exec();
}
