// The program itself, started as main.cpp starts it, with a script on its
// standard input in place of the keyboard and its messages printed instead
// of shown. The crash-proof tests run it as a child process, type into it,
// kill it and start it again.
//
// Each command line is answered by "done" once it has run:
//   type TEXT            types TEXT at the end of the note box
//   goto ID              moves the main data source to the paragraph ID
//   notes FROM TO TAG    for each ID from FROM to TO: goes there and types
//                        "TAG ID" into its note; then goes back to FROM
//   bookmark TEXT        Add Bookmark with the description TEXT
//   menu                 prints "menu:" and the bookmark entries, "|" between
//   note                 prints "note:" and the note box's text
//   quit                 closes the main window as the user would
#include "application.h"
#include "books/datasource.h"
#include "mainwindow.h"
#include "program/prompts.h"
#include "settings/settingsstore.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSocketNotifier>
#include <QTest>

#include <cstdio>

#include <unistd.h>

namespace {

void say(const QString &line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

class PrintedPrompts final : public Prompts {
public:
    void message(const QString &text, MessageIcon) override
    {
        say(QStringLiteral("message: ") + text);
    }
    bool ask(const QString &text) override
    {
        say(QStringLiteral("question: ") + text);
        return true;
    }
    std::optional<FontChoice> chooseFont(const FontChoice &) override { return std::nullopt; }
    std::optional<quint32> chooseColor(quint32) override { return std::nullopt; }
    std::optional<QString> saveFileName(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    bool choosePrinter(QPrinter &) override { return false; }
    void beep() override { }
};

void goTo(MainWindow &main, int id)
{
    main.dataMain().find(DataSource::Find::First, Criterion::idEquals(id));
}

void type(MainWindow &main, const QString &text)
{
    auto *note = main.findChild<QPlainTextEdit *>(QStringLiteral("txtNote"));
    note->moveCursor(QTextCursor::End);
    QTest::keyClicks(note, text);
}

void run(MainWindow &main, const QString &line)
{
    const QString command = line.section(u' ', 0, 0);
    const QString rest = line.section(u' ', 1);
    if (command == QLatin1String("type")) {
        type(main, rest);
    } else if (command == QLatin1String("goto")) {
        goTo(main, rest.toInt());
    } else if (command == QLatin1String("notes")) {
        const QStringList args = rest.split(u' ');
        for (int id = args[0].toInt(); id <= args[1].toInt(); ++id) {
            goTo(main, id);
            type(main, args[2] + u' ' + QString::number(id));
        }
        goTo(main, args[0].toInt());
    } else if (command == QLatin1String("bookmark")) {
        main.menu().addBookmark->trigger();
        auto *dialog = main.findChild<QWidget *>(QStringLiteral("frmAddBookMark"));
        dialog->findChild<QLineEdit *>(QStringLiteral("txtAddBookMark"))->setText(rest);
        dialog->findChild<QPushButton *>(QStringLiteral("cmdAddBookMark(0)"))->click();
    } else if (command == QLatin1String("menu")) {
        QStringList entries;
        const QList<QAction *> actions = main.menu().bookmark->actions();
        for (qsizetype i = 3; i < actions.size(); ++i)
            entries << actions[i]->text();
        say(QStringLiteral("menu: ") + entries.join(u'|'));
    } else if (command == QLatin1String("note")) {
        say(QStringLiteral("note: ")
            + main.findChild<QPlainTextEdit *>(QStringLiteral("txtNote"))->toPlainText());
    } else if (command == QLatin1String("quit")) {
        main.close();
    }
    say(QStringLiteral("done"));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvalis"));

    const std::unique_ptr<QSettings> settings = SettingsStore::openUserSettings();
    SettingsStore store(*settings);
    PrintedPrompts prompts;
    Application orvalis(BookPlaces::standard(), store, prompts);
    if (!orvalis.StartApplication())
        return 1;

    // Read straight from the descriptor: a buffered reader would keep lines
    // the notifier never reports.
    QByteArray pending;
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, [&] {
        char chunk[4096];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            commands.setEnabled(false);
            return;
        }
        pending.append(chunk, got);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            run(*orvalis.mainWindow(), line);
        }
    });
    say(QStringLiteral("ready"));
    return QApplication::exec();
}
