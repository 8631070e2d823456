#pragma once

#include "readerview.h"

#include <QDialog>

#include <vector>

class DeactivationWatch;
class QListWidget;
class QPushButton;

// frmHeaders: the paragraphs from the page shown onward (or the query result
// from its first row), one line each, at most 500; going to a line shows the
// page that begins with that paragraph and closes the window.
//
// Shown without modal mode; it deletes itself when it closes. The list is
// filled once, when the window is made (its Load). While it is open,
// activating another window of the program beeps and brings the index back
// to the front; the query dialog is the one window it leaves in front, so
// the two never take the front from each other in turn. It closes when
// another book is opened, whose paragraphs its lines do not name.
class HeadersWindow : public QDialog {
    Q_OBJECT
public:
    HeadersWindow(ReaderView view, QWidget *parent);

    void FillHeaders();
    void GoToHeader();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onOtherWindowActivated();

    ReaderView m_view;
    DeactivationWatch *m_watch;
    std::vector<qint16> m_headerIds;
    QString m_bookFile; // the book its lines come from
    bool m_gone = false;
    bool m_enterPressedInList = false;
    QListWidget *lstAll;
    QPushButton *cmdOk;
    QPushButton *cmdAll;
};
