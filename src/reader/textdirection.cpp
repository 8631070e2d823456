/*
 * Rechecks a box's font and alignment on every text change, taking both from the direction of its
 * whole text.
 */
#include "textdirection.h"

#include "scriptfonts.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>

namespace {

void alignToText(QPlainTextEdit &box)
{
    QTextDocument *document = box.document();
    const bool rightToLeft = document->toPlainText().isRightToLeft();
    const QFont font = rightToLeft ? withScriptFonts(box.font(), ScriptStyle::Serif)
                                   : withoutScriptFonts(box.font());
    // Set only on a real change, since a new font lays the text out again.
    if (font.families() != box.font().families())
        box.setFont(font);
    const Qt::Alignment side = rightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    // Starts from the current option, so wrapping and tab settings are kept.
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
    // Text already in the box sends no signal, so it is aligned here.
    alignToText(box);
}
