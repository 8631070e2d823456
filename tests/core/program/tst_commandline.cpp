/*
 * Checks how the program's arguments are sorted into three requests (run, show help, show the
 * version) and which text answers each. The table covers the order of options, unknown ones and
 * those meant for Qt, none of which may stop a normal start. The answers are built from the
 * application's name and version, so initTestCase() sets both before any test runs.
 */
#include "program/commandline.h"

#include <QCoreApplication>
#include <QTest>

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("orvalis"));
        QCoreApplication::setApplicationVersion(QStringLiteral("0.1"));
    }

    void answersHelpAndVersionAndIgnoresTheRest_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLineRequest>("request");
        const auto run = CommandLineRequest::Run;
        const auto help = CommandLineRequest::ShowHelp;
        const auto version = CommandLineRequest::ShowVersion;
        QTest::newRow("no arguments") << QStringList {} << run;
        QTest::newRow("a file name") << QStringList { "95kjv.mdb" } << run;
        // Unknown options are no error: the program simply starts.
        QTest::newRow("unknown options") << QStringList { "--bogus", "-x", "--" } << run;
        QTest::newRow("--help") << QStringList { "--help" } << help;
        QTest::newRow("-h among others") << QStringList { "--bogus", "book", "-h" } << help;
        QTest::newRow("--help-all") << QStringList { "--help-all" } << help;
        QTest::newRow("--version") << QStringList { "--version" } << version;
        QTest::newRow("-v") << QStringList { "-v" } << version;
        // Help is chosen although the version was asked for first, so the order of the two does
        // not matter.
        QTest::newRow("help wins") << QStringList { "--version", "--help" } << help;
        // A bare "--" ends the options, and what follows is a name even if it looks like one.
        QTest::newRow("after -- only names") << QStringList { "--", "--help" } << run;
        // Qt's own one-dash options are words, not runs of letters holding h or v.
        QTest::newRow("Qt's -reverse") << QStringList { "-reverse" } << run;
        QTest::newRow("Qt's -stylesheet") << QStringList { "-stylesheet", "dark.qss" } << run;
        QTest::newRow("Qt's -platformtheme") << QStringList { "-platformtheme", "gtk3" } << run;
    }
    void answersHelpAndVersionAndIgnoresTheRest()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLineRequest, request);
        // The list is read as the system passes it, with the program's own name first, so the
        // row's arguments start at the second place.
        arguments.prepend(QStringLiteral("orvalis"));
        QCOMPARE(readCommandLine(arguments), request);
    }

    void answersNameTheProgram()
    {
        QCOMPARE(
            commandLineAnswer(CommandLineRequest::ShowVersion), QStringLiteral("orvalis 0.1\n"));
        const QString help = commandLineAnswer(CommandLineRequest::ShowHelp);
        QVERIFY2(help.startsWith(QStringLiteral("Usage: ")), qPrintable(help));
        QVERIFY(help.contains(QStringLiteral("--help")));
        QVERIFY(help.contains(QStringLiteral("--version")));
        // --help-all would promise Qt's options, which the terminal answer,
        // made before any display is opened, cannot list.
        QVERIFY2(!help.contains(QStringLiteral("--help-all")), qPrintable(help));
        QVERIFY(help.contains(QStringLiteral("The Orvalis")));
        // Which files are books, and where.
        QVERIFY2(help.contains(QStringLiteral("95*.mdb")), qPrintable(help));
        QVERIFY2(help.contains(QStringLiteral("XDG_DATA_HOME")), qPrintable(help));
        // A normal start has nothing to print, so its answer is empty.
        QVERIFY(commandLineAnswer(CommandLineRequest::Run).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
