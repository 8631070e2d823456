#include "pagebox.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>

int PageBox::textBottom() const
{
    if (verticalScrollBar()->value() != 0 || horizontalScrollBar()->value() != 0)
        return -1;
    const int height = viewport()->height();
    qreal bottom = contentOffset().y();
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        bottom += blockBoundingRect(block).height();
        if (bottom > height)
            return -1;
    }
    // A line's height to spare, for the margin and the caret below the text.
    return int(bottom + document()->documentMargin()) + fontMetrics().lineSpacing();
}

void PageBox::showPage(const QString &text)
{
    const int before = isVisible() ? textBottom() : -1;
    if (before < 0) {
        setPlainText(text);
        return;
    }
    // The document's layout asks for the whole box to be drawn again on any
    // change; without that request, the box is told of the text's new size
    // (its scroll bar follows it) and drawn down to the lower of the two
    // texts' ends.
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    {
        const QSignalBlocker quiet(layout);
        setPlainText(text);
    }
    emit layout->documentSizeChanged(layout->documentSize());
    const int after = textBottom();
    if (after < 0)
        viewport()->update();
    else
        viewport()->update(0, 0, viewport()->width(), std::max(before, after));
}
