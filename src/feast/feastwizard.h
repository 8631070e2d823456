#pragma once

#include "books/datasource.h"
#include "feast/feastdocument.h"
#include "feastselectwindow.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

class FeastHost;
class Prompts;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RecordButtons;

// frmFeast, the 19-Day Feast Preparation Wizard: community, Feast, number of
// writings, theme, output, one frame per step. Not modal; it deletes itself
// when it closes. The wizard's own data source datFeast is bound to the book
// that was current when it opened and stays there, whatever book the main
// window changes to.
class FeastWizard : public QDialog {
    Q_OBJECT
public:
    static constexpr int StepCount = 5;

    // FeastWritings is the program's Feast document, kept by the caller
    // across openings of the wizard.
    FeastWizard(FeastHost &host, QStringList &FeastWritings, QWidget *parent);
    ~FeastWizard() override;

    // Shows the frame of CurrentStep and "N of 5".
    void ShowStep();
    qint16 CurrentStep = 1;

    // The theme query on datFeast; false (the user told why) to stay at step 4.
    bool SelectByTheme();

    // What the selection window and the document read from the wizard.
    DataSource &dataFeast() { return m_datFeast; }
    FeastHeading heading() const;
    int requestedWritings() const; // 1 to 19
    QStringList &feastWritings() { return m_FeastWritings; }
    FeastSelectWindow *selectWindow() const { return m_select; }
    Prompts &prompts();

    void next(int index);
    void previous(int index);
    // 0 prints the Feast document, 1 saves it and closes the wizard.
    void output(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Load();
    QGroupBox *stepFrame(int index, const QString &caption);
    QLabel *instruction(QGroupBox *frame, int index, const QString &text, double x, double y,
        double width, double height);
    QPushButton *nextButton(QGroupBox *frame, int index);
    QPushButton *previousButton(QGroupBox *frame, int index);
    void focusStepInput();
    void showSelectWindow();
    void resetThemeResult();

    FeastHost &m_host;
    QStringList &m_FeastWritings;
    DataSource m_datFeast;
    QPointer<FeastSelectWindow> m_select;

    QLabel *lblStep = nullptr;
    QLabel *lblStepNumber = nullptr;
    RecordButtons *datFeast = nullptr;
    QGroupBox *famFeast[StepCount] = {};
    QPlainTextEdit *txtCommunityName = nullptr;
    QComboBox *cmbFeastname = nullptr;
    QComboBox *cmbNumber = nullptr;
    QLineEdit *txtConcept = nullptr;
    QPushButton *cmdNext[4] = {};
    QPushButton *cmdPrevious[4] = {};
    QPushButton *cmdOutput[2] = {};
    QPushButton *cmdcancel = nullptr;
};
