#include "pdfreader.h"

#include "documentparagraphs.h"
#include "pdflayout.h"

#include <QFile>
#include <QFileInfo>

#include <poppler-qt6.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A PDF ends with "%%EOF" (within its last kilobyte, some writers add
// blanks); Poppler would rebuild a file cut short and show what is left.
bool isWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    file.seek(std::max<qint64>(0, size - 1024));
    return file.read(1024).contains("%%EOF");
}

void flattenOutline(const Poppler::Document &document, const QVector<Poppler::OutlineItem> &items,
    std::vector<PdfOutlineEntry> *out, int depth = 0)
{
    if (depth > 32)
        return;
    for (const Poppler::OutlineItem &item : items) {
        const QSharedPointer<const Poppler::LinkDestination> destination = item.destination();
        if (destination && destination->pageNumber() >= 1) {
            PdfOutlineEntry entry;
            entry.title = item.name();
            entry.page = destination->pageNumber() - 1;
            if (destination->isChangeTop() && entry.page < document.numPages()) {
                const std::unique_ptr<Poppler::Page> page = document.page(entry.page);
                if (page)
                    entry.top = destination->top() * page->pageSizeF().height();
            }
            out->push_back(entry);
        }
        if (item.hasChildren())
            flattenOutline(document, item.children(), out, depth + 1);
    }
}

bool isRightToLeft(QChar c)
{
    const QChar::Direction direction = c.direction();
    return direction == QChar::DirR || direction == QChar::DirAL;
}

// Poppler gives right-to-left words as they stand on the page, the line's
// last word first and each word's letters reversed; this puts a line that
// is mostly right to left into its reading order.
void readRightToLeft(PdfLine *line, const std::vector<QString> &words)
{
    qsizetype rtl = 0;
    qsizetype letters = 0;
    for (const QString &word : words) {
        for (const QChar c : word) {
            if (c.isLetter()) {
                ++letters;
                rtl += isRightToLeft(c) ? 1 : 0;
            }
        }
    }
    if (rtl == 0 || rtl * 2 < letters)
        return;
    QStringList out;
    for (auto it = words.rbegin(); it != words.rend(); ++it) {
        QString word = *it;
        if (std::any_of(word.cbegin(), word.cend(), isRightToLeft))
            std::reverse(word.begin(), word.end());
        out << word;
    }
    line->text = out.join(u' ');
    line->rightToLeft = true;
}

// A note's mark: digits (or an asterisk) set smaller and raised, right
// after a word ("multiply" "1" ".").
bool isNoteMark(const Poppler::TextBox &word, const QRectF &before)
{
    const QString text = word.text();
    if (text.isEmpty() || before.isNull() || !std::all_of(text.cbegin(), text.cend(), [](QChar c) {
            return c.isDigit() || c == u'*';
        }))
        return false;
    const QRectF box = word.boundingBox();
    return box.height() < 0.8 * before.height()
        && box.bottom() < before.bottom() - 0.15 * before.height()
        && std::abs(box.left() - before.right()) < 0.5 * before.height();
}

// The page's words as lines, in the text layout's reading order: a line
// goes on to the next word where the layout links them, or where the next
// word stands on the same baseline a little further right (a justified
// line's wide gap).
std::vector<PdfLine> pageLines(const Poppler::Page &page)
{
    std::vector<PdfLine> lines;
    const std::vector<std::unique_ptr<Poppler::TextBox>> words = page.textList();
    PdfLine line;
    std::vector<QString> lineWords;
    bool glued = false; // the last word goes on without a blank
    for (size_t i = 0; i < words.size(); ++i) {
        const Poppler::TextBox &word = *words[i];
        const QRectF box = word.boundingBox();
        const bool glueBefore = glued;
        const QString text = glueBefore && i > 0 && isNoteMark(word, words[i - 1]->boundingBox())
            ? QString()
            : word.text();
        line.text += text;
        if (glued && !lineWords.empty())
            lineWords.back() += text;
        else
            lineWords.push_back(text);
        glued = false;
        line.box = line.box.isNull() ? box : line.box.united(box);
        bool lineGoesOn = false;
        if (i + 1 < words.size()) {
            const QRectF next = words[i + 1]->boundingBox();
            const double height = std::max(box.height(), 1.0);
            lineGoesOn = word.nextWord() == words[i + 1].get()
                || (std::abs(next.center().y() - box.center().y()) < 0.3 * height
                    && next.left() > box.right() - 0.1 * height
                    && next.left() - box.right() < 3 * height);
        }
        if (lineGoesOn) {
            if (word.hasSpaceAfter() || word.nextWord() != words[i + 1].get())
                line.text += u' ';
            else
                glued = true;
            continue;
        }
        if (!line.text.trimmed().isEmpty()) {
            readRightToLeft(&line, lineWords);
            lines.push_back(std::move(line));
        }
        line = PdfLine {};
        lineWords.clear();
    }
    orderColumns(&lines);
    return lines;
}

} // namespace

bool readPdf(const QString &path, const QByteArray &password, SourceBook *book,
    const ImportProgress &progress, QString *error, bool *needsPassword)
{
    // Poppler's own complaints about a damaged file would reach the
    // command's standard error past its one line.
    Poppler::setDebugErrorFunction([](const QString &, const QVariant &) {}, QVariant());
    if (needsPassword)
        *needsPassword = false;
    if (!isWhole(path)) {
        *error = QStringLiteral("damaged: the PDF is cut short");
        return false;
    }
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path, password, password);
    if (!document) {
        *error = QStringLiteral("damaged: not a PDF that can be read");
        return false;
    }
    if (document->isLocked()) {
        *error = password.isEmpty() ? QStringLiteral("is protected by a password")
                                    : QStringLiteral("the password is wrong");
        if (needsPassword)
            *needsPassword = true;
        return false;
    }

    const int count = document->numPages();
    std::vector<PdfPage> pages(size_t(std::max(0, count)));
    bool anyText = false;
    for (int index = 0; index < count; ++index) {
        const std::unique_ptr<Poppler::Page> page = document->page(index);
        PdfPage &out = pages[size_t(index)];
        out.printed = index + 1;
        if (!page)
            continue;
        out.height = page->pageSizeF().height();
        const QString label = page->label().trimmed();
        if (!label.isEmpty()) {
            bool isNumber = false;
            const int number = label.toInt(&isNumber);
            out.printed = isNumber && number >= 0 ? number : 0;
            if (!isNumber)
                out.label = label;
        }
        out.lines = pageLines(*page);
        anyText = anyText || !out.lines.empty();
        if (progress)
            progress((index + 1) * 90 / count);
    }
    if (!anyText) {
        *error = QStringLiteral("holds no text; it may be scanned pages");
        return false;
    }

    std::vector<PdfOutlineEntry> outline;
    flattenOutline(*document, document->outline(), &outline);
    dropRunningHeads(&pages);
    dropFootnotes(&pages);
    placeOutline(&pages, outline);
    composeParagraphs(pages, book);
    book->pagesFromSource = true;
    book->name = document->info(QStringLiteral("Title")).simplified();
    if (book->name.isEmpty())
        book->name = QFileInfo(path).completeBaseName();
    if (progress)
        progress(100);
    if (book->paragraphs.empty()) {
        *error = QStringLiteral("holds no text; it may be scanned pages");
        return false;
    }
    return true;
}
