#pragma once

#include "settings/displaysettings.h"

#include <QDialog>

class Prompts;
class QPlainTextEdit;
class QPushButton;

// frmTempWindow, "Temporary Window": a copy of the page text to select and
// copy from, in the reading font but the system's colours. The copy is its
// own: later pages do not change it and edits in it go nowhere. Not modal;
// deleted when it closes.
class TempWindow : public QDialog {
    Q_OBJECT
public:
    TempWindow(
        const QString &pageText, const DisplaySettings &display, Prompts &prompts, QWidget *parent);

    QPlainTextEdit *txtTempWindow = nullptr;
    QPushButton *cmdTemp[3] = {}; // 0 Close, 1 Copy, 2 Select All

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void copySelection();
    void selectAll();

    Prompts &m_prompts;
};
