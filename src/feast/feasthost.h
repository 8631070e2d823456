#pragma once

#include "feast/feastdates.h"

#include <QFont>
#include <QString>
#include <QStringList>

class Clock;
class CommonDialog;
class Prompts;
class QWidget;

// What the Feast wizard needs of the main window and of the program around
// it, and nothing more.
class FeastHost {
public:
    virtual ~FeastHost() = default;

    // The window the wizard belongs to: it stays above it, out of the task bar.
    virtual QWidget *ownerWindow() = 0;
    // The database file of the book the main window shows at this moment.
    virtual QString currentBookFile() const = 0;
    virtual Prompts &prompts() = 0;
    virtual const Clock &clock() const = 0;
    // The Feast dates chosen in the options dialog.
    virtual FeastDates feastDates() const = 0;
    // Tools, "&Options...": "Ignore accents and vowel marks when finding".
    virtual bool ignoreAccents() const { return false; }

    // The print and save dialog the program's features share (cdlPrint),
    // and the program's PrintTexts: the texts in one print job, each from a
    // new sheet, with the copies chosen in its last print dialog; false when
    // the printer failed.
    virtual CommonDialog &cdlPrint() = 0;
    virtual bool PrintTexts(const QStringList &texts) = 0;

    // The reader's chosen face and size, for the OpenDocument writings.
    virtual QFont readerFont() const = 0;

    virtual QString communityName() const = 0;
    // Keeps the name for the rest of the run and writes it to the settings
    // store at once, not only at exit.
    virtual void storeCommunityName(const QString &name) = 0;
};
