#pragma once

#include "feasthost.h"
#include "fixedclock.h"
#include "scriptedprompts.h"

#include <QStringList>
#include <QWidget>

// The wizard's surroundings without a main window: an owner window, a book
// file, scripted prompts and a day of the tests' choosing.
class FakeFeastHost final : public FeastHost {
public:
    QWidget *ownerWindow() override { return &owner; }
    QString currentBookFile() const override { return bookFile; }
    Prompts &prompts() override { return scripted; }
    const Clock &clock() const override { return fixedClock; }
    QString communityName() const override { return community; }
    void storeCommunityName(const QString &name) override
    {
        community = name;
        stored.append(name);
    }

    QWidget owner;
    QString bookFile;
    ScriptedPrompts scripted;
    FixedClock fixedClock;
    QString community = QStringLiteral("The Local Spiritual Assembly of the Bahá'ís of ");
    QStringList stored;
};
