#pragma once

#include "feast/feastdates.h"
#include "settings/displaysettings.h"

#include <QDialog>

class DeactivationWatch;
class QCheckBox;
class Prompts;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// frmoptions: font, text and background colour, and paragraphs per page,
// edited on a working copy of the display settings and shown at once in a
// sample box, and which Feast dates the Feast wizard offers. Only "&Ok" hands the copy back;
// Cancel, Esc and activating another window of the program close the dialog without a word.
//
// Shown without modal mode; it deletes itself when it closes. A Qt::Dialog
// owned by the main window (which keeps it out of the task bar), with a
// title bar that has no system menu and no close box.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    OptionsDialog(Prompts &prompts, const DisplaySettings &current, QWidget *parent,
        FeastDates feastDates = FeastDates::Observed);

    const DisplaySettings &workingCopy() const { return m_working; }
    FeastDates chosenFeastDates() const;
    // "Open where I left off" (on unless set here) and "Ignore accents and
    // vowel marks when finding" (off unless set here).
    void setReadingOptions(bool openWhereLeftOff, bool ignoreAccents);

signals:
    // "&Ok": the working copy, all fields (note height and note-window flag
    // as they came in). Hides QDialog::accepted(), which carries no settings.
    void accepted(const DisplaySettings &settings);
    // "&Ok", just before accepted(): the Feast dates chosen.
    void feastDatesAccepted(FeastDates dates);
    // "&Ok", first: the two check boxes.
    void readingOptionsAccepted(bool openWhereLeftOff, bool ignoreAccents);

private:
    void LoadWorkingSettings(const DisplaySettings &current);
    void RefreshSample();
    void changeFont();
    void changeColor(qint32 DisplaySettings::*color);
    void onOk();

    Prompts &m_prompts;
    DisplaySettings m_working;
    DeactivationWatch *m_watch;
    QGroupBox *famGeneral;
    QLabel *lblParagraphsPerPage;
    QComboBox *cboParagraphsPerPage;
    QGroupBox *famFont;
    QLineEdit *txtSample;
    QPushButton *cmdChangeFont;
    QPushButton *cmdColor;
    QPushButton *cmdBackColor;
    QPushButton *cmdOptions[2];
    QLabel *lblFeastDates;
    QRadioButton *optFeastDates[2]; // 0 observed since 2015, 1 fixed table
    QCheckBox *chkOpenWhereLeftOff;
    QCheckBox *chkIgnoreAccents;
};
