#pragma once

#include "readerview.h"
#include "text/querycondition.h"

#include <QDialog>

class DeactivationWatch;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// frmQuery: up to seven terms joined by AND and OR. "&OK" puts the main
// data source on the paragraphs that satisfy them (query mode) and reports
// how many there are, or asks for the headers index of them.
//
// Shown without modal mode; it deletes itself when it closes. Every way of
// closing (OK, Cancel, Esc, the reload below) first writes the seven terms
// into `queryTerms`, from which the next dialog loads them. When another
// window of the program becomes active the dialog keeps itself in front by
// closing and asking to be loaded again (reloadRequested): the terms come
// back, the connectors return to "AND" and the header option to unticked.
// The headers index is the one window it leaves in front, so the two never
// take the front from each other in turn.
class QueryDialog : public QDialog {
    Q_OBJECT
public:
    QueryDialog(ReaderView view, QueryTermTexts &queryTerms, QWidget *parent);

    void RunQuery();
    QueryCondition BuildQuery() const;
    void done(int result) override;

signals:
    // RunQuery wants the headers index of its result opened now.
    void headersRequested();
    void reloadRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void runQuerySteps();
    void clearForm();
    void cancel();
    void onOtherWindowActivated();

    ReaderView m_view;
    QueryTermTexts &m_queryTerms;
    DeactivationWatch *m_watch;
    bool m_unloaded = false;
    QCheckBox *chkHeader;
    QLineEdit *txtQuery[QueryTermCount];
    QComboBox *cboAndOr[QueryTermCount - 1];
    QPushButton *cmdQuery[3];
};
