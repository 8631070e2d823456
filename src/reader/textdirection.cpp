#include "textdirection.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>

namespace {

void alignToText(QPlainTextEdit &box)
{
    QTextDocument *document = box.document();
    const Qt::Alignment side
        = document->toPlainText().isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
    QTextOption option = document->defaultTextOption();
    if (option.alignment() == side)
        return;
    option.setAlignment(side);
    document->setDefaultTextOption(option);
}

} // namespace

void followTextDirection(QPlainTextEdit &box)
{
    QPlainTextEdit *watched = &box;
    QObject::connect(
        watched, &QPlainTextEdit::textChanged, watched, [watched] { alignToText(*watched); });
    alignToText(box);
}
