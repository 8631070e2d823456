#pragma once

#include "feast/feastselection.h"

#include <QDialog>

class FeastWizard;
class QGroupBox;
class QListWidget;
class QPushButton;

// frmFeastSelect: the paragraphs of the wizard's theme, one line each, up to
// 500; the user switches lines on and off by clicking them, and OK makes one
// writing of each chosen line. Not modal; deleted when it closes. It belongs
// to the wizard, which it moves to the output step.
class FeastSelectWindow : public QDialog {
    Q_OBJECT
public:
    explicit FeastSelectWindow(FeastWizard &wizard);

    const WritingsList &writingsList() const { return m_list; }
    // 0 Cancel, 1 OK.
    void choose(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FillWritingsList();

    FeastWizard &m_wizard;
    WritingsList m_list;
    QGroupBox *famFeast = nullptr;
    QListWidget *lstFeast = nullptr;
    QPushButton *cmdFeastSelect[2] = {};
};
