/*
 * Shows the paragraphs the theme query found and turns the chosen lines into the Feast document.
 * It works on the wizard's own data: the rows come from its data source, and the result goes
 * straight into its list of writings. OK then moves the wizard to step 5 before this window
 * closes.
 */
#include "feastselectwindow.h"

#include "dialogcontrols.h"
#include "feastwizard.h"
#include "program/prompts.h"
#include "windowgeometry.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

FeastSelectWindow::FeastSelectWindow(FeastWizard &wizard)
    : QDialog(&wizard,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_wizard(wizard)
{
    setUpDialogWindow(
        *this, QStringLiteral("frmFeastSelect"), FeastMessages::selectionCaption(), 7800, 5010);
    // Sizable; the controls keep their places.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setSizeGripEnabled(true);

    famFeast = new QGroupBox(QStringLiteral("Click on those Writings you would like."), this);
    famFeast->setObjectName(QStringLiteral("famFeast"));
    famFeast->setAccessibleName(famFeast->title());
    placeInTwips(*famFeast, 0, 105, 7770, 4335);
    lstFeast = new QListWidget(famFeast);
    lstFeast->setObjectName(QStringLiteral("lstFeast"));
    lstFeast->setAccessibleName(QStringLiteral("Writings"));
    lstFeast->setSelectionMode(QAbstractItemView::MultiSelection);
    lstFeast->setUniformItemSizes(true);
    placeInTwips(*lstFeast, 120, 240, 7560, 3960);

    cmdFeastSelect[1]
        = captionedButton(this, QStringLiteral("cmdFeastSelect(1)"), QStringLiteral("&Ok"));
    placeInTwips(*cmdFeastSelect[1], 5250, 4515, 1170, 435);
    cmdFeastSelect[1]->setDefault(true);
    cmdFeastSelect[0]
        = captionedButton(this, QStringLiteral("cmdFeastSelect(0)"), QStringLiteral("&Cancel"));
    placeInTwips(*cmdFeastSelect[0], 6510, 4515, 1170, 435);
    for (int index = 0; index < 2; ++index)
        connect(
            cmdFeastSelect[index], &QPushButton::clicked, this, [this, index] { choose(index); });

    CenterForm(*this);
    FillWritingsList();
    lstFeast->setFocus();
}

void FeastSelectWindow::FillWritingsList()
{
    // The leading colons pick the free function; without them the name would mean this method. The
    // list is kept because the chosen rows are later looked up in it.
    m_list = ::FillWritingsList(m_wizard.dataFeast());
    lstFeast->addItems(m_list.lines);
    if (m_list.capped)
        setWindowTitle(FeastMessages::cappedCaption());
}

void FeastSelectWindow::choose(int index)
{
    QStringList &writings = m_wizard.feastWritings();
    // The document is emptied before the choice is examined, so Cancel, and OK with nothing
    // chosen, both leave it without writings.
    writings = emptyFeastWritings();
    if (index == 0) {
        close();
        return;
    }
    QList<int> chosen;
    // The box was filled once from m_list.lines, so a row number is also a position in that list.
    for (const QListWidgetItem *item : lstFeast->selectedItems())
        chosen.append(lstFeast->row(item));
    // The window stays open here, so that the user can still choose.
    if (chosen.isEmpty()) {
        m_wizard.prompts().message(FeastMessages::nothingSelected(), MessageIcon::Information);
        return;
    }
    writings = buildFeastWritings(m_wizard.dataFeast(), m_list, chosen, m_wizard.heading());
    // The step is set before closing because closing emits finished, and the wizard's handler then
    // gives the focus to the input of the current step.
    m_wizard.CurrentStep = 5;
    m_wizard.ShowStep();
    close();
}

void FeastSelectWindow::keyPressEvent(QKeyEvent *event)
{
    // Esc is the Cancel button and empties the document as it does; only the
    // close box leaves the document as it was.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // QDialog's own handling would reject the dialog without emptying the document.
        choose(0);
        return;
    }
    QDialog::keyPressEvent(event);
}
