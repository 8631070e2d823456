#pragma once

#include "commondialog.h"
#include "feasthost.h"
#include "fixedclock.h"
#include "pdftext.h"
#include "printtext.h"
#include "scriptedprompts.h"

#include <QPrinter>
#include <QStringList>
#include <QWidget>

// The wizard's surroundings without a main window: an owner window, a book
// file, scripted prompts, the real shared print and save dialog behind them
// and a day of the tests' choosing. Every print job is read back from its
// PDF file before the next job replaces it.
class FakeFeastHost final : public FeastHost {
public:
    QWidget *ownerWindow() override { return &owner; }
    QString currentBookFile() const override { return bookFile; }
    Prompts &prompts() override { return scripted; }
    const Clock &clock() const override { return fixedClock; }
    FeastDates feastDates() const override { return dates; }
    CommonDialog &cdlPrint() override { return dialog; }
    bool PrintTexts(const QStringList &texts) override
    {
        const bool printed = ::PrintTexts(dialog, texts);
        if (printed)
            printedJobs.append(pdfPages(dialog.printer().outputFileName()));
        return printed;
    }
    QFont readerFont() const override { return font; }
    QString communityName() const override { return community; }
    void storeCommunityName(const QString &name) override
    {
        community = name;
        stored.append(name);
    }

    QWidget owner;
    QString bookFile;
    ScriptedPrompts scripted;
    CommonDialog dialog { scripted };
    FixedClock fixedClock;
    FeastDates dates = FeastDates::Observed;
    QFont font = QFont(QStringLiteral("Liberation Serif"), 14);
    QString community = QStringLiteral("The Local Spiritual Assembly of the Bahá'ís of ");
    QStringList stored;
    QList<QStringList> printedJobs; // the pages of each job, as pdftotext reads them
};
