/*
 * Asks for a page of the current book and sends the number out as a signal, without turning the
 * page itself. The constructor lays out an editable list and two buttons, then fills the list from
 * the book's range. "&Go!" reads the entry, checks it against that same range, and either reports
 * a refusal and stays open or emits the number and closes. Meanwhile a watch on window activation
 * pulls the dialog back to the front.
 */
#include "gotodialog.h"

#include "deactivationwatch.h"
#include "dialogcontrols.h"
#include "program/prompts.h"
#include "reading/gotoentry.h"
#include "windowgeometry.h"

#include <QComboBox>
#include <QPushButton>

GotoDialog::GotoDialog(Prompts &prompts, int startingPage, int numberOfPages, QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_prompts(prompts)
    , m_startingPage(startingPage)
    , m_numberOfPages(numberOfPages)
    , m_watch(new DeactivationWatch(*this))
{
    setUpDialogWindow(
        *this, QStringLiteral("frmGoto"), QStringLiteral("Go to page..."), 2580, 1230);

    cmbPage = new QComboBox(this);
    cmbPage->setObjectName(QStringLiteral("cmbPage"));
    cmbPage->setAccessibleName(QStringLiteral("Page number"));
    cmbPage->setAccessibleDescription(
        QStringLiteral("Page number")); // see the main window's section list
    cmbPage->setEditable(true);
    // A typed number is read, not kept: the list always holds the book's pages.
    cmbPage->setInsertPolicy(QComboBox::NoInsert);
    // Every number typed is in the list already, so completing it adds
    // nothing; and Enter would first take the completion, not press "&Go!".
    cmbPage->setCompleter(nullptr);
    placeInTwips(*cmbPage, 630, 210, 1275, 315);

    cmdGoto[0] = captionedButton(this, QStringLiteral("cmdGoto(0)"), QStringLiteral("&Go!"));
    cmdGoto[1] = captionedButton(this, QStringLiteral("cmdGoto(1)"), QStringLiteral("&Cancel"));
    placeInTwips(*cmdGoto[0], 210, 735, 1065, 435);
    placeInTwips(*cmdGoto[1], 1365, 735, 1065, 435);
    cmdGoto[0]->setDefault(true);
    setTabOrder(cmbPage, cmdGoto[0]);
    setTabOrder(cmdGoto[0], cmdGoto[1]);

    connect(cmdGoto[0], &QPushButton::clicked, this, &GotoDialog::onGo);
    connect(cmdGoto[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(m_watch, &DeactivationWatch::otherWindowActivated, this, &GotoDialog::comeBackToFront);

    CenterForm(*this);
    // The list may come back empty, and then there is no first entry to select.
    cmbPage->addItems(gotoPageList(startingPage, numberOfPages));
    if (cmbPage->count() > 0)
        cmbPage->setCurrentIndex(0);
    cmbPage->setFocus();
}

void GotoDialog::onGo()
{
    const double page = leadingNumber(cmbPage->currentText());
    if (const std::optional<QString> refusal
        = gotoRangeMessage(page, m_startingPage, m_numberOfPages)) {
        // The message box is itself another window, so it is opened through the watch; its
        // activation must not count as leaving the dialog.
        m_watch->whilePrompting([&] { m_prompts.message(*refusal, MessageIcon::Information); });
        cmbPage->setFocus();
        return;
    }
    // The signal goes out first, so a directly connected slot has finished its work before the
    // dialog closes.
    emit goRequested(page);
    accept();
}

void GotoDialog::comeBackToFront()
{
    m_prompts.beep();
    raise();
    activateWindow();
}
