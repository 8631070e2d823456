/*
 * Replaces the clipboard's content with a selection, once that is long enough.
 */
#include "clipboardtext.h"

#include "output/pageoutputtext.h"
#include "program/prompts.h"

#include <QClipboard>
#include <QGuiApplication>

void copyToClipboard(const QString &selection, Prompts &prompts, const QString &tooShortMessage)
{
    // Only the length test uses CR LF; the text is copied with its own line breaks.
    if (withCrLf(selection).size() < 2) {
        prompts.message(tooShortMessage, MessageIcon::Information);
        return;
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(selection);
}
