#pragma once

#include "program/prompts.h"

#include <QList>
#include <QPrinter>
#include <QScopeGuard>
#include <QStringList>

#include <deque>
#include <functional>

// Answers the program's prompts from a script and records every message, so
// a test can check the exact text and icon without a dialog appearing.
class ScriptedPrompts final : public Prompts {
public:
    struct Shown {
        QString text;
        MessageIcon icon;
        QString title = QStringLiteral("The Orvalis");
    };
    struct SaveDialog {
        QString caption;
        QString suggested;
        QString filter; // the file type selected when the dialog opens
        QStringList filters = { filter }; // every file type offered
    };
    // The print dialog's answer: print to this PDF file, this many copies.
    struct PrinterChoice {
        QString pdfFile;
        int copies = 1;
    };

    void message(const QString &text, MessageIcon icon) override
    {
        messages.append({ text, icon });
        runWhileOpen();
    }
    void titledMessage(const QString &title, const QString &text, MessageIcon icon) override
    {
        messages.append({ text, icon, title });
    }
    bool ask(const QString &text) override
    {
        questions.append(text);
        return takeFront(answers, false);
    }
    bool askDefaultNo(const QString &text) override
    {
        questionsDefaultNo.append(text);
        return ask(text);
    }
    std::optional<FontChoice> chooseFont(const FontChoice &current) override
    {
        fontAsked.append(current);
        return takeFront(fonts, std::optional<FontChoice>());
    }
    std::optional<quint32> chooseColor(quint32 current) override
    {
        colorAsked.append(current);
        return takeFront(colors, std::optional<quint32>());
    }
    std::optional<QString> saveFileName(
        const QString &caption, const QString &suggested, const QString &filter) override
    {
        saveDialogs.append({ caption, suggested, filter });
        return takeFront(fileNames, std::optional<QString>());
    }
    std::optional<QString> openFileName(const QString &caption, const QString &filter) override
    {
        openDialogs.append({ caption, QString(), filter });
        return takeFront(openNames, std::optional<QString>());
    }
    std::optional<QString> password(const QString &text) override
    {
        passwordsAsked.append(text);
        return takeFront(passwords, std::optional<QString>());
    }
    // The path from fileNames, the file type from fileTypes (the first type
    // when none is queued).
    std::optional<SaveChoice> saveFileOfType(
        const QString &caption, const QString &suggested, const QStringList &filters) override
    {
        saveDialogs.append({ caption, suggested, filters.value(0), filters });
        const std::optional<QString> path = takeFront(fileNames, std::optional<QString>());
        const qsizetype type = takeFront(fileTypes, qsizetype(0));
        if (!path)
            return std::nullopt;
        return SaveChoice { *path, type };
    }
    bool choosePrinter(QPrinter &printer) override
    {
        ++printDialogs;
        const std::optional<PrinterChoice> choice
            = takeFront(printers, std::optional<PrinterChoice>());
        if (!choice)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice->pdfFile);
        printer.setCopyCount(choice->copies);
        return true;
    }
    void beep() override { ++beeps; }

    QStringList texts() const
    {
        QStringList all;
        for (const Shown &m : messages)
            all.append(m.text);
        return all;
    }

    QList<Shown> messages;
    QStringList questions;
    QStringList questionsDefaultNo; // the questions whose Enter answers No
    QList<FontChoice> fontAsked;
    QList<quint32> colorAsked;
    QList<SaveDialog> saveDialogs;
    QList<SaveDialog> openDialogs; // caption and filter of each open dialog
    QStringList passwordsAsked;
    int printDialogs = 0;
    int beeps = 0;

    std::deque<bool> answers;
    std::deque<std::optional<FontChoice>> fonts;
    std::deque<std::optional<quint32>> colors;
    std::deque<std::optional<QString>> fileNames;
    std::deque<std::optional<QString>> openNames; // nullopt: Cancel
    std::deque<std::optional<QString>> passwords; // nullopt: Cancel
    std::deque<qsizetype> fileTypes;
    std::deque<std::optional<PrinterChoice>> printers; // nullopt: Cancel
    // Runs while a message is open (not again for a message shown meanwhile),
    // as the program's timers and events go on under a real message box.
    std::function<void()> whileMessageOpen;

private:
    void runWhileOpen()
    {
        if (!whileMessageOpen || m_messageOpen)
            return;
        m_messageOpen = true;
        const auto closed = qScopeGuard([this] { m_messageOpen = false; });
        whileMessageOpen();
    }
    bool m_messageOpen = false;

    template <typename T, typename D> static T takeFront(std::deque<T> &queue, D fallback)
    {
        if (queue.empty())
            return T(fallback);
        const auto popFront = qScopeGuard([&queue] { queue.pop_front(); });
        return queue.front();
    }
};
