#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// frmAbout: the program's title, version and purpose. Shown without modal
// mode, centred on the screen; it deletes itself when it closes, which
// "&Close", Esc, or activating another window of the program does. A
// Qt::Dialog owned by the main window, out of the task bar.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent);

private:
    QLabel *lblTitle;
    QLabel *lblVersion;
    QLabel *lblDescription;
    QPushButton *cmdClose;
};
