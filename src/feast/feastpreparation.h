#pragma once

#include "feastwizard.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class FeastHost;
class QAction;

// The Feast preparation of one run of the program: the Tools menu entry, the
// one wizard window, and the Feast document, which outlives the wizard so
// that reopening it finds the writings chosen last.
class FeastPreparation : public QObject {
    Q_OBJECT
public:
    explicit FeastPreparation(FeastHost &host, QObject *parent = nullptr);
    ~FeastPreparation() override;

    // Enables the menu entry and lets it open the wizard.
    void attach(QAction &menuEntry);

    // Opens the wizard, or brings the open one forward without loading it again.
    void showWizard();
    FeastWizard *wizard() const { return m_wizard; }

    // Entry 0 is always empty; 1 to n are the chosen writings.
    QStringList FeastWritings;

private:
    FeastHost &m_host;
    QPointer<FeastWizard> m_wizard;
};
