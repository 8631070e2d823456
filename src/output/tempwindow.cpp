/*
 * Shows a copy of the page text in a window of its own, with buttons to copy, select all and
 * close. The constructor builds the controls and connects them; an event filter on the text box
 * makes Enter work as the Copy button, which takes the same path as a click through copySelection
 * to the clipboard.
 */
#include "tempwindow.h"

#include "boxtext.h"
#include "clipboardtext.h"
#include "dialogcontrols.h"
#include "displaylook.h"
#include "textdirection.h"
#include "windowgeometry.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

TempWindow::TempWindow(
    const QString &pageText, const DisplaySettings &display, Prompts &prompts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_prompts(prompts)
{
    setUpDialogWindow(
        *this, QStringLiteral("frmTempWindow"), QStringLiteral("Temporary Window"), 7905, 5100);

    txtTempWindow = new QPlainTextEdit(this);
    txtTempWindow->setObjectName(QStringLiteral("txtTempWindow"));
    txtTempWindow->setAccessibleName(QStringLiteral("Page copy"));
    txtTempWindow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the buttons and does not type a tab into the text.
    txtTempWindow->setTabChangesFocus(true);
    followTextDirection(*txtTempWindow);
    placeInTwips(*txtTempWindow, 0, 0, 7815, 4575);
    applyDisplayFont(*txtTempWindow, display);
    txtTempWindow->setPlainText(pageText);
    txtTempWindow->installEventFilter(this);

    // The buttons are made in the order they stand on screen, not by index, because Qt's tab order
    // follows creation. Each is 1095 twips wide with 105 between, and the last ends at 6720 + 1095
    // = 7815, the right edge of the text box.
    cmdTemp[1] = captionedButton(this, QStringLiteral("cmdTemp(1)"), QStringLiteral("&Copy"));
    placeInTwips(*cmdTemp[1], 4320, 4680, 1095, 375);
    cmdTemp[1]->setDefault(true);
    cmdTemp[2] = captionedButton(this, QStringLiteral("cmdTemp(2)"), QStringLiteral("Select &All"));
    placeInTwips(*cmdTemp[2], 5520, 4680, 1095, 375);
    cmdTemp[0] = captionedButton(this, QStringLiteral("cmdTemp(0)"), QStringLiteral("Cl&ose"));
    placeInTwips(*cmdTemp[0], 6720, 4680, 1095, 375);

    connect(cmdTemp[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdTemp[1], &QPushButton::clicked, this, &TempWindow::copySelection);
    connect(cmdTemp[2], &QPushButton::clicked, this, &TempWindow::selectAll);

    CenterForm(*this);
}

bool TempWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Enter presses the default button, Copy, even inside the text; the
    // keypad's Enter comes with the keypad modifier.
    if (watched == txtTempWindow && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad modifier is masked out before the comparison; Enter with Shift, Ctrl or Alt
        // still goes to the text box.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            cmdTemp[1]->click();
            // Consuming the key keeps the box from replacing the selected text with a line break.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TempWindow::copySelection()
{
    // The window's own wording, "test" included.
    copyToClipboard(selectedBoxText(*txtTempWindow), m_prompts,
        QStringLiteral("Please highlight some test first"));
}

void TempWindow::selectAll()
{
    // Focus goes from the button to the text, so that pressing Enter next copies the selection.
    txtTempWindow->setFocus();
    txtTempWindow->selectAll();
}
