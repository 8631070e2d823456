#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;

// Every question the program puts to the user goes through this seam: the
// windows answer with real dialogs, tests answer from a script, so no test
// ever waits on a modal dialog.
enum class MessageIcon { None, Information, Exclamation, Critical, Question };

// What a save dialog with several file types gives back: the path as the
// user typed it and the index of the file type left selected.
struct SaveChoice {
    QString path;
    qsizetype type = 0;
};

struct FontChoice {
    QString name;
    double pointSize = 12.0; // the chooser may return a fractional size
    bool bold = false;
    bool italic = false;
};

class Prompts {
public:
    virtual ~Prompts() = default;

    // A message box titled "The Orvalis" with one OK button.
    virtual void message(const QString &text, MessageIcon icon) = 0;
    // The same under a title of its own (a seam without titles drops it).
    virtual void titledMessage(const QString &title, const QString &text, MessageIcon icon)
    {
        Q_UNUSED(title);
        message(text, icon);
    }
    // A Yes/No question; true for Yes, which Enter answers.
    virtual bool ask(const QString &text) = 0;
    // The same where Yes loses something: Enter answers No. A seam without a
    // default button asks as above.
    virtual bool askDefaultNo(const QString &text) { return ask(text); }
    // Each returns nothing when the user cancels.
    virtual std::optional<FontChoice> chooseFont(const FontChoice &current) = 0;
    virtual std::optional<quint32> chooseColor(quint32 current) = 0; // 0x00BBGGRR
    virtual std::optional<QString> saveFileName(
        const QString &caption, const QString &suggested, const QString &filter)
        = 0;
    // The open dialog: a file to read, or nothing when the user cancels. A
    // seam that cannot show one cancels.
    virtual std::optional<QString> openFileName(const QString &caption, const QString &filter)
    {
        Q_UNUSED(caption);
        Q_UNUSED(filter);
        return std::nullopt;
    }
    // A password asked for with its reason, typed unseen; nothing when the
    // user cancels (and from a seam that cannot ask).
    virtual std::optional<QString> password(const QString &text)
    {
        Q_UNUSED(text);
        return std::nullopt;
    }
    // A save dialog offering the file types `filters` ("Text File (*.txt)"),
    // the first selected when it opens. A seam without types shows the
    // first alone and reports it.
    virtual std::optional<SaveChoice> saveFileOfType(
        const QString &caption, const QString &suggested, const QStringList &filters)
    {
        const std::optional<QString> path = saveFileName(caption, suggested, filters.value(0));
        if (!path)
            return std::nullopt;
        return SaveChoice { *path, 0 };
    }
    // The print dialog: the user picks the printer and the number of copies,
    // which are set on `printer`; false when the user cancels.
    virtual bool choosePrinter(QPrinter &printer) = 0;
    // The system beep.
    virtual void beep() = 0;
};
