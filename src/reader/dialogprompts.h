/*
 * Puts the program's questions and messages to the user as Qt dialogs, each call waiting until its
 * dialog is closed. Choosers return an empty optional on cancel, which callers must tell apart
 * from a choice, such as an empty password that was accepted.
 */
#pragma once

#include "program/prompts.h"

class QWidget;

// The real dialogs behind the prompt seam.
class DialogPrompts final : public Prompts {
public:
    explicit DialogPrompts(QWidget *parent = nullptr)
        : m_parent(parent)
    {
    }

    void message(const QString &text, MessageIcon icon) override;
    void titledMessage(const QString &title, const QString &text, MessageIcon icon) override;
    bool ask(const QString &text) override;
    bool askDefaultNo(const QString &text) override;
    std::optional<FontChoice> chooseFont(const FontChoice &current) override;
    std::optional<quint32> chooseColor(quint32 current) override;
    std::optional<QString> saveFileName(
        const QString &caption, const QString &suggested, const QString &filter) override;
    std::optional<QString> openFileName(const QString &caption, const QString &filter) override;
    std::optional<QString> password(const QString &text) override;
    // The choice carries the index of the selected filter in `filters`, or 0 when the selection is
    // not found there.
    std::optional<SaveChoice> saveFileOfType(
        const QString &caption, const QString &suggested, const QStringList &filters) override;
    bool choosePrinter(QPrinter &printer) override;
    void beep() override;

private:
    QWidget *owner() const;
    bool askWithDefault(const QString &text, bool yesIsDefault);

    // The fallback owner, used when no window of the program is active; may be null.
    QWidget *m_parent;
};
