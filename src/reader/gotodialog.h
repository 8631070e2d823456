#pragma once

#include <QDialog>

class DeactivationWatch;
class Prompts;
class QComboBox;
class QPushButton;

// frmGoto: asks for a printed page number of the current book and hands it
// to the main window, which runs its page search.
//
// Shown without modal mode (show(), never exec()); it deletes itself when it
// closes. It is a Qt::Dialog owned by its parent, the main window: the owner
// keeps it above itself and out of the task bar, and the title bar offers
// the close button only. While it is open, activating another window of the
// program beeps and brings the dialog back to the front, so it stays in
// front until "&Go!" or "&Cancel" closes it.
class GotoDialog : public QDialog {
    Q_OBJECT
public:
    // Lists every page from startingPage to numberOfPages, the first selected.
    GotoDialog(Prompts &prompts, int startingPage, int numberOfPages, QWidget *parent);

signals:
    // The number at the start of the entry, within the book's range; it may
    // carry a fraction ("12.5" -> 12.5, "12abc" -> 12). The dialog closes
    // right after.
    void goRequested(double page);

private:
    void onGo();
    void comeBackToFront();

    Prompts &m_prompts;
    const int m_startingPage;
    const int m_numberOfPages;
    DeactivationWatch *m_watch;
    QComboBox *cmbPage;
    QPushButton *cmdGoto[2];
};
