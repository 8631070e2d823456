#pragma once

#include <QPlainTextEdit>

// The main window's page text. A new page is drawn only where a text stands,
// the old one or the new: when both fit the box unscrolled, the rest of the
// box holds its background before and after, and is left as it is rather
// than filled and sent to the screen again on every turn of the page.
class PageBox : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

    // As setPlainText(text), drawing only what changes.
    void showPage(const QString &text);

private:
    // Where the text's last line ends, in the box's viewport; -1 when the
    // box is scrolled or the text runs past its foot.
    int textBottom() const;
};
