/*
 * Runs the whole program on a simulated dense screen and looks for windows that leave the screen
 * and controls that leave their window. main() writes a screen description for Qt's offscreen
 * platform and sets the environment before the application object exists, as both are read at its
 * start. The first test confirms that the setup took effect; the others measure the main window
 * and then one dialog for each data row with onScreen() and cutOff(). Sizes are compared in
 * device-independent pixels.
 */
#include "application.h"
#include "mainmenu.h"
#include "mainwindow.h"
#include "testbook.h"
#include "testprogramfolder.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

// The program on a screen of 2048 x 1536 at QT_SCALE_FACTOR=2 (1024 x 768
// device-independent pixels, each drawn as 2 x 2): the main window, its frames
// and every dialog keep their proportions and nothing is cut off.
class TestHighResolution : public QObject {
    Q_OBJECT

    TestProgramFolder m_folder;
    // Declared after the folder, so the program is gone before the folder it works in.
    std::unique_ptr<Application> m_app;

    // Every named control that is shown lies inside its window.
    static QStringList cutOff(QWidget *window)
    {
        QStringList problems;
        const QRect inside = window->rect();
        for (QWidget *control : window->findChildren<QWidget *>()) {
            const QString name = control->objectName();
            // Unnamed widgets and those called "qt_" are inner parts of Qt's own controls.
            // isVisibleTo() leaves out controls hidden within the window, and the window() test
            // leaves out dialogs, which are children of the main window but windows of their own.
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))
                || !control->isVisibleTo(window) || control->window() != window)
                continue;
            // A control's position is relative to its parent, so it is mapped to the window first:
            // one at 10,20 in a frame at 100,50 lies at 110,70. In a window 400 wide, a control at
            // x 390 with a width of 20 reaches 409 and is reported.
            const QRect placed(control->mapTo(window, QPoint(0, 0)), control->size());
            if (!inside.contains(placed))
                problems << QStringLiteral("%1 at %2,%3 %4x%5 leaves %6")
                                .arg(name)
                                .arg(placed.x())
                                .arg(placed.y())
                                .arg(placed.width())
                                .arg(placed.height())
                                .arg(window->objectName());
        }
        return problems;
    }

    static bool onScreen(QWidget *window)
    {
        // The frame is included, so a title bar pushed off the screen counts as well.
        return window->screen()->geometry().contains(window->frameGeometry());
    }

private slots:
    void init()
    {
        m_folder.reset();
        QVERIFY(writeTestBook(
            m_folder.bookPath(QStringLiteral("95book.mdb")), numberedParagraphs(40, 2, 5)));
        m_app = m_folder.start();
        QVERIFY(m_app);
    }
    void cleanup() { m_app.reset(); }

    void screenIsTwiceAsDense()
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        // If the screen file or the scale factor were ignored, the other tests could pass on an
        // ordinary screen; this one would fail.
        QCOMPARE(screen->devicePixelRatio(), 2.0);
        QCOMPARE(screen->geometry().size(), QSize(1024, 768));
        QCOMPARE(screen->geometry().size() * screen->devicePixelRatio(), QSize(2048, 1536));
    }

    void mainWindowKeepsItsProportions()
    {
        MainWindow *main = m_app->mainWindow();
        QVERIFY(onScreen(main));
        // 98 % by 95 % of the screen, as on a screen of 1024 x 768.
        QCOMPARE(main->frameGeometry().size(), QSize(int(0.98 * 1024), int(0.95 * 768)));
        const QStringList problems = cutOff(main);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    void dialogsKeepTheirProportions_data()
    {
        QTest::addColumn<QString>("entry");
        for (const char *entry : { "gotoPage", "options", "about", "headersIndex", "textWindow",
                 "findNote", "addBookmark", "editBookmarks", "feastWizard", "query" })
            QTest::newRow(entry) << QString::fromLatin1(entry);
    }
    void dialogsKeepTheirProportions()
    {
        QFETCH(QString, entry);
        MainWindow *main = m_app->mainWindow();
        const MainMenu &menu = main->menu();
        // "query" is missing here because a button of the main window opens it. For a new row
        // without an entry, at() throws.
        const std::map<QString, QAction *> entries { { "gotoPage", menu.gotoPage },
            { "options", menu.options }, { "about", menu.about },
            { "headersIndex", menu.headersIndex }, { "textWindow", menu.textWindow },
            { "findNote", menu.findNote }, { "addBookmark", menu.addBookmark },
            { "editBookmarks", menu.editBookmarks }, { "feastWizard", menu.feastWizard } };
        // Remembers the windows that exist already, so that the one opened next can be picked out.
        const QWidgetList before = QApplication::topLevelWidgets();
        if (entry == QLatin1String("query")) {
            main->findChild<QPushButton *>(QStringLiteral("cmdQuery(0)"))->click();
        } else {
            QAction *action = entries.at(entry);
            QVERIFY(action->isEnabled());
            action->trigger();
        }
        QWidget *dialog = nullptr;
        // Menus are top-level widgets too and are left out by class.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible() && window != main && !before.contains(window)
                && !window->inherits("QMenu"))
                dialog = window;
        // A dialog that was created earlier and is now only shown again is in the list from
        // before, so a second pass takes a visible window even if it is not new.
        if (!dialog)
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->isVisible() && window != main && !window->inherits("QMenu"))
                    dialog = window;
        QVERIFY2(dialog, "no window opened");
        QVERIFY2(onScreen(dialog), qPrintable(dialog->objectName()));
        const QStringList problems = cutOff(dialog);
        // QVERIFY2 leaves the function on failure, so the controls are measured while the dialog
        // is shown and the dialog is closed before the verdict.
        dialog->close();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }
};

// Written out in place of QTEST_MAIN, which would build the application before the environment
// could be set.
int main(int argc, char *argv[])
{
    // Lives until main() returns, so the screen file is there when the platform starts and is
    // removed afterwards.
    QTemporaryDir folder;
    const QString screens = folder.filePath(QStringLiteral("screens.json"));
    QFile config(screens);
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    // Without a window manager's frames, as under the X server of scripts/screenshot.
    config.write(
        R"({ "windowFrameMargins": false, "screens": [ { "name": "high resolution", "x": 0, "y": 0,
        "width": 2048, "height": 1536, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })");
    // Closing writes out the buffered text; the file must be complete before QApplication reads
    // it.
    config.close();
    // The file describes 2048 x 1536 at a ratio of 1; the scale factor of 2 then makes it 1024 x
    // 768 with two pixels to each unit.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens));
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestHighResolution test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_highresolution.moc"
