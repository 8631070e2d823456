/*
 * Shows a real About box over a bare parent widget and checks its labels and the ways it goes
 * away. Qt Test runs init() and cleanup() around each test and data row, so every check starts
 * with a freshly shown box that is the active window. Closing is judged by the box being deleted,
 * not just hidden.
 */
#include "aboutbox.h"
#include "drawnfaces.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

class TestAboutBox : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_main;
    // A QPointer turns null by itself when the box is deleted, which is what closes() waits for.
    QPointer<AboutBox> m_box;

    QLabel *label(const char *name) const
    {
        return m_box->findChild<QLabel *>(QLatin1String(name));
    }

private slots:
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("0.1")); }
    void init()
    {
        m_main = std::make_unique<QWidget>();
        m_main->show();
        m_box = new AboutBox(m_main.get());
        m_box->show();
        m_box->activateWindow();
        QCoreApplication::processEvents();
        // Both keyboard and activation checks need this: Esc is sent to the focus widget, and the
        // last row of closes() takes the activation away again.
        QCOMPARE(QApplication::activeWindow(), m_box.data());
    }
    void cleanup() { m_main.reset(); }

    void showsTheTitleInBlueAndTheVersion()
    {
        QCOMPARE(m_box->windowTitle(), QStringLiteral("About..."));
        QLabel *title = label("lblTitle");
        QCOMPARE(title->text(), QStringLiteral("The Orvalis: Study Tool"));
        QCOMPARE(title->alignment(), Qt::AlignCenter);
        QCOMPARE(title->font().family(), timesNewRomanAsDrawn());
        QCOMPARE(title->font().pointSizeF(), 15.75);
        QCOMPARE(title->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(label("lblVersion")->text(), QStringLiteral("Version 0.1"));
    }

    void closes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Close") << "Close";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("another window activated") << "another window";
    }
    void closes()
    {
        QFETCH(QString, how);
        if (how == QLatin1String("Close")) {
            m_box->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
        } else if (how == QLatin1String("Esc")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            m_main->activateWindow();
            QCoreApplication::processEvents();
        }
        // processEvents() does not carry out deferred deletes, so they are sent by hand before the
        // pointer is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_box.isNull());
    }
};

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
