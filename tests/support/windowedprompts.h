#pragma once

#include "scriptedprompts.h"

#include <QApplication>
#include <QScopeGuard>
#include <QWidget>

// Answers from the same script as ScriptedPrompts, but every message, font
// and colour prompt also opens a window of the program, owned by `owner`,
// active for as long as the prompt is open, as a real message box or
// chooser is. Lets a test check that a dialog does not take its own prompt
// for another window the user turned to.
class WindowedPrompts final : public Prompts {
    template <typename Answer> auto inWindow(Answer &&answer)
    {
        QWidget box(m_owner, Qt::Dialog);
        box.show();
        box.activateWindow();
        QCoreApplication::processEvents();
        if (QApplication::activeWindow() == &box)
            ++windowsActivated;
        const auto closeBox = qScopeGuard([&] { box.hide(); });
        return answer();
    }

public:
    explicit WindowedPrompts(QWidget *owner)
        : m_owner(owner)
    {
    }

    void message(const QString &text, MessageIcon icon) override
    {
        inWindow([&] { script.message(text, icon); });
    }
    void titledMessage(const QString &title, const QString &text, MessageIcon icon) override
    {
        inWindow([&] { script.titledMessage(title, text, icon); });
    }
    bool ask(const QString &text) override { return script.ask(text); }
    std::optional<FontChoice> chooseFont(const FontChoice &current) override
    {
        return inWindow([&] { return script.chooseFont(current); });
    }
    std::optional<quint32> chooseColor(quint32 current) override
    {
        return inWindow([&] { return script.chooseColor(current); });
    }
    std::optional<QString> saveFileName(
        const QString &caption, const QString &suggested, const QString &filter) override
    {
        return script.saveFileName(caption, suggested, filter);
    }
    std::optional<QString> openFileName(const QString &caption, const QString &filter) override
    {
        return script.openFileName(caption, filter);
    }
    std::optional<QString> password(const QString &text) override { return script.password(text); }
    std::optional<SaveChoice> saveFileOfType(
        const QString &caption, const QString &suggested, const QStringList &filters) override
    {
        return script.saveFileOfType(caption, suggested, filters);
    }
    bool choosePrinter(QPrinter &printer) override { return script.choosePrinter(printer); }
    void beep() override { script.beep(); }

    ScriptedPrompts script;
    // Prompt windows that did become the active window: proof that a test
    // really went through a change of activation.
    int windowsActivated = 0;

private:
    QWidget *m_owner;
};
