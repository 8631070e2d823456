#include "program/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

struct OrvalisOptions {
    QCommandLineParser parser;
    QCommandLineOption help { { QStringLiteral("h"), QStringLiteral("help") },
        QStringLiteral("Displays help on commandline options.") };
    // The parser's own help option would list --help-all as "help including
    // Qt specific options", which an answer given before any display is
    // opened cannot show; it is still taken, unlisted, for the same help.
    QCommandLineOption helpAll { QStringLiteral("help-all"), QString() };
    QCommandLineOption version { { QStringLiteral("v"), QStringLiteral("version") },
        QStringLiteral("Displays version information.") };

    OrvalisOptions()
    {
        helpAll.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(help);
        parser.addOption(helpAll);
        parser.addOption(version);
        // Qt's own one-dash options (-reverse, -stylesheet, -platformtheme)
        // are whole words: read as runs of single letters, their h or v
        // would ask for the help or the version instead of the program.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(QStringLiteral(
            "The Orvalis: read books of scripture a page at a time, find words, and keep "
            "notes and bookmarks.\n"
            "Books are the 95*.mdb files of the first of these folders that holds one: "
            "$XDG_DATA_HOME/orvalis (by default ~/.local/share/orvalis); the working folder, "
            "where every *.mdb file is then a book; /usr/local/share/orvalis; "
            "/usr/share/orvalis; and the share/orvalis folder of the prefix the program is "
            "installed in."));
    }
};

} // namespace

CommandLineRequest readCommandLine(const QStringList &arguments)
{
    OrvalisOptions options;
    // An unknown option makes parse() report an error, yet the known ones are
    // still read: the error is what "ignored" means here.
    options.parser.parse(arguments);
    if (options.parser.isSet(options.help) || options.parser.isSet(options.helpAll))
        return CommandLineRequest::ShowHelp;
    if (options.parser.isSet(options.version))
        return CommandLineRequest::ShowVersion;
    return CommandLineRequest::Run;
}

QString commandLineAnswer(CommandLineRequest request)
{
    switch (request) {
    case CommandLineRequest::ShowHelp:
        return OrvalisOptions().parser.helpText();
    case CommandLineRequest::ShowVersion:
        return QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion()
            + u'\n';
    case CommandLineRequest::Run:
        break;
    }
    return QString();
}
