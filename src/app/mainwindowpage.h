/*
 * Presents the main window as a PageView through references and pointers it does not own. The
 * window, its two text boxes and the settings must therefore outlive it.
 */
#pragma once

#include "pageview.h"

struct AppSettings;
class MainWindow;
class QPlainTextEdit;

// The main window's page as the output features see it.
class MainWindowPage final : public PageView {
public:
    MainWindowPage(MainWindow &window, const AppSettings &settings);

    QString caption() const override;
    QString pageText() const override;
    QString pageSelection() const override;
    QString noteText() const override;
    std::optional<qint32> currentRowPage() const override;
    const DisplaySettings &display() const override;
    QWidget *window() const override;

private:
    MainWindow &m_window;
    const AppSettings &m_settings;
    // Set once in the constructor and dereferenced without a check afterwards, so neither box may
    // be replaced.
    QPlainTextEdit *m_txtMain;
    QPlainTextEdit *m_txtNote;
};
