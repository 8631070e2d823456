/*
 * Builds a fixed form with one text box and two buttons, and sends the typed text out by signal.
 * Clicking Ok only emits addRequested; the dialog neither checks the text nor closes itself, so
 * after a refusal the text is still there to correct. Cancel goes through QDialog's reject.
 */
#include "addbookmarkdialog.h"

#include "dialogcontrols.h"
#include "windowgeometry.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

AddBookmarkDialog::AddBookmarkDialog(const QString &caption, QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // The design caption "Add Bookmark" is replaced as the dialog loads.
    setUpDialogWindow(*this, QStringLiteral("frmAddBookMark"), caption, 5970, 1545);

    const QString frameCaption = QStringLiteral("Describe your bookmark");
    auto *frame = new QGroupBox(frameCaption, this);
    frame->setObjectName(QStringLiteral("famAddBookMark"));
    placeInTwips(*frame, 120, 60, 5610, 615);
    txtAddBookMark = new QLineEdit(frame);
    txtAddBookMark->setObjectName(QStringLiteral("txtAddBookMark"));
    txtAddBookMark->setAccessibleName(frameCaption);
    placeInTwips(*txtAddBookMark, 120, 240, 5370, 285);

    cmdAddBookMark[0]
        = captionedButton(this, QStringLiteral("cmdAddBookMark(0)"), QStringLiteral("&Ok"));
    cmdAddBookMark[1]
        = captionedButton(this, QStringLiteral("cmdAddBookMark(1)"), QStringLiteral("&Cancel"));
    placeInTwips(*cmdAddBookMark[0], 3120, 780, 1215, 375);
    placeInTwips(*cmdAddBookMark[1], 4515, 780, 1215, 375);
    cmdAddBookMark[0]->setDefault(true); // Enter; Esc is QDialog's reject
    // A button in a dialog is auto-default unless told otherwise, and would take over Enter from
    // Ok while it has the focus.
    cmdAddBookMark[1]->setAutoDefault(false);
    setTabOrder(txtAddBookMark, cmdAddBookMark[0]);
    setTabOrder(cmdAddBookMark[0], cmdAddBookMark[1]);

    // The text is read at the click and passed on as typed, neither trimmed nor tested for being
    // empty.
    connect(cmdAddBookMark[0], &QPushButton::clicked, this,
        [this] { emit addRequested(txtAddBookMark->text()); });
    connect(cmdAddBookMark[1], &QPushButton::clicked, this, &QDialog::reject);

    CenterForm(*this);
    txtAddBookMark->setFocus();
}

QString AddBookmarkDialog::description() const
{
    return txtAddBookMark->text();
}

void AddBookmarkDialog::setCaption(const QString &caption)
{
    // Also called while the dialog is open, so title and accessible name change together.
    setWindowTitle(caption);
    setAccessibleName(caption);
}
