/*
 * Tests the start-up window by what is on the screen at a given moment. One test grabs the bare
 * window as a picture and counts coloured pixels. Another starts the whole program on one good and
 * two bad books, with prompts that look at the splash window while a message is being told. The
 * last puts a real message box beside it. These two find the window through
 * SplashWindow::showing(), which gives null once it is hidden.
 */
#include "application.h"
#include "splashwindow.h"
#include "testbook.h"
#include "testprogramfolder.h"

#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QTest>

namespace {

// Records, for every message, what the splash window showed at that moment.
class SplashWatchingPrompts final : public Prompts {
public:
    struct Seen {
        QString text;
        QString splashTitle; // empty: no splash window on the screen
    };
    // Looks for the window during the call, since by the time StartApplication() returns the
    // splash window is gone and its title with it.
    void message(const QString &text, MessageIcon) override
    {
        const SplashWindow *splash = SplashWindow::showing();
        seen.append({ text, splash ? splash->title() : QString() });
    }
    bool ask(const QString &) override { return false; }
    std::optional<FontChoice> chooseFont(const FontChoice &) override { return std::nullopt; }
    std::optional<quint32> chooseColor(quint32) override { return std::nullopt; }
    std::optional<QString> saveFileName(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    bool choosePrinter(QPrinter &) override { return false; }
    void beep() override { }

    QList<Seen> seen;
};

} // namespace

class TestSplash : public QObject {
    Q_OBJECT

private slots:
    void titleIsPinkOnWhite();
    void failuresAreToldInTheirTurnWhileTheSplashIsUp();
    void messageBoxGoesInFrontOfTheSplashAndBesideIt();
};

void TestSplash::titleIsPinkOnWhite()
{
    SplashWindow splash;
    QCOMPARE(splash.title(), QStringLiteral("The Orvalis"));
    const QImage picture = splash.grab().toImage();
    QCOMPARE(picture.pixelColor(1, 1), QColor(Qt::white));
    // The letters' insides are the title colour itself, not only blended with white.
    const QColor pink(255, 128, 128);
    // The comparison gives 0 or 1, so the sum counts the pixels of exactly this colour; blended
    // edges add nothing.
    int pinkPixels = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            pinkPixels += picture.pixelColor(x, y) == pink;
    QVERIFY2(pinkPixels > 20, qPrintable(QString::number(pinkPixels)));
}

void TestSplash::failuresAreToldInTheirTurnWhileTheSplashIsUp()
{
    TestProgramFolder folder;
    TestBookSettings first;
    first.name = QStringLiteral("First Book");
    QVERIFY(
        writeTestBook(folder.bookPath(QStringLiteral("95a.mdb")), numberedParagraphs(3), first));
    QFile bad(folder.bookPath(QStringLiteral("95b.mdb")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a book");
    bad.close();
    // A proper book without a paragraph, so that the two bad files fail for different reasons.
    QVERIFY(writeTestBook(folder.bookPath(QStringLiteral("95c.mdb")), {}));

    SplashWatchingPrompts prompts;
    Application app(folder.places(), folder.store(), prompts);
    QVERIFY(app.StartApplication());
    QCOMPARE(prompts.seen.size(), 2);
    QVERIFY(prompts.seen[0].text.endsWith(QStringLiteral("\r\n95b.mdb: file is not a database")));
    // The title still names the last good book: neither bad file puts a name of its own there.
    QCOMPARE(prompts.seen[0].splashTitle, QStringLiteral("Loading: First Book"));
    QVERIFY(
        prompts.seen[1].text.endsWith(QStringLiteral("\r\n95c.mdb: tblMain has no paragraphs")));
    QCOMPARE(prompts.seen[1].splashTitle, QStringLiteral("Loading: First Book"));
    QVERIFY(!SplashWindow::showing());
}

void TestSplash::messageBoxGoesInFrontOfTheSplashAndBesideIt()
{
    SplashWindow splash;
    splash.show();
    QCOMPARE(SplashWindow::showing(), &splash);
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("The Orvalis"),
        QStringLiteral("Error in assigning info databases.\n95a.mdb: file is not a database"),
        QMessageBox::Ok, &splash);
    splash.keepClearOf(box);
    QVERIFY(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    box.show();
    // Frames are compared, not client areas, so title bars and borders may not overlap either.
    QVERIFY(!box.frameGeometry().intersects(splash.frameGeometry()));
    box.hide();
    splash.hide();
    QVERIFY(!SplashWindow::showing());
}

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
