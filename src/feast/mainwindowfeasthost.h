#pragma once

#include "feasthost.h"

struct AppSettings;
class MainWindow;
class SettingsStore;

// The Feast wizard's view of the running program: the main window's data
// source, its prompts, the settings and today's date.
class MainWindowFeastHost final : public FeastHost {
public:
    MainWindowFeastHost(MainWindow &mainWindow, AppSettings &settings, SettingsStore &store,
        Prompts &prompts, const Clock &clock, CommonDialog &cdlPrint);

    QWidget *ownerWindow() override;
    QString currentBookFile() const override;
    Prompts &prompts() override { return m_prompts; }
    const Clock &clock() const override { return m_clock; }
    FeastDates feastDates() const override;
    bool ignoreAccents() const override;
    CommonDialog &cdlPrint() override { return m_cdlPrint; }
    bool PrintTexts(const QStringList &texts) override;
    QFont readerFont() const override;
    QString communityName() const override;
    void storeCommunityName(const QString &name) override;

private:
    MainWindow &m_mainWindow;
    AppSettings &m_settings;
    SettingsStore &m_store;
    Prompts &m_prompts;
    const Clock &m_clock;
    CommonDialog &m_cdlPrint;
};
