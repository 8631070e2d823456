/*
 * Keeps one wizard window at a time and lends it the document held here by reference. The QPointer
 * turns null when the window is deleted, which is how a later call knows to build a new one.
 */
#include "feastpreparation.h"

#include "feast/feastselection.h"
#include "feasthost.h"
#include "feastwizard.h"

#include <QAction>

FeastPreparation::FeastPreparation(FeastHost &host, QObject *parent)
    : QObject(parent)
    , FeastWritings(emptyFeastWritings())
    , m_host(host)
{
}

FeastPreparation::~FeastPreparation()
{
    // The wizard refers to this object's document, so it has to go first.
    delete m_wizard;
}

void FeastPreparation::attach(QAction &menuEntry)
{
    menuEntry.setEnabled(true);
    connect(&menuEntry, &QAction::triggered, this, &FeastPreparation::showWizard);
}

void FeastPreparation::showWizard()
{
    if (m_wizard) {
        m_wizard->showNormal();
        m_wizard->raise();
        m_wizard->activateWindow();
        return;
    }
    m_wizard = new FeastWizard(m_host, FeastWritings, m_host.ownerWindow());
    m_wizard->show();
    m_wizard->activateWindow();
}
