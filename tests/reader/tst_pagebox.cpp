#include "pagebox.h"

#include <QScreen>
#include <QScrollBar>
#include <QTest>

// The page box draws a new page only where a text stands; what is on the
// screen after each page must be what a box given that page alone shows.
class TestPageBox : public QObject {
    Q_OBJECT

private slots:
    void eachPageLooksAsIfDrawnWhole_data();
    void eachPageLooksAsIfDrawnWhole();
};

namespace {

QString paragraphs(int count, int words)
{
    QString text;
    for (int p = 0; p < count; ++p) {
        for (int w = 0; w < words; ++w)
            text += QStringLiteral("word%1 ").arg(p * words + w);
        text += QStringLiteral("\n\n");
    }
    return text;
}

// A window of one box, sized, coloured and without the caret, so that two
// of them draw the same text alike.
void prepare(QWidget &window, QPlainTextEdit &box)
{
    window.resize(400, 300);
    box.setGeometry(10, 10, 380, 280);
    QPalette colors = box.palette();
    colors.setColor(QPalette::Text, Qt::white);
    colors.setColor(QPalette::Base, Qt::blue);
    box.setPalette(colors);
    box.setReadOnly(true);
    box.setFocusPolicy(Qt::NoFocus);
    window.show();
}

// What the window's backing store holds, once every pending drawing is done.
QImage shown(QWidget &window)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return window.screen()->grabWindow(window.winId()).toImage();
}

} // namespace

void TestPageBox::eachPageLooksAsIfDrawnWhole_data()
{
    QTest::addColumn<QStringList>("pages");
    const QString shortPage = paragraphs(1, 3);
    const QString middle = paragraphs(3, 20);
    const QString overflowing = paragraphs(40, 20);
    QTest::newRow("a shorter page after a longer one")
        << QStringList { middle, shortPage, QString() };
    QTest::newRow("a longer page after a shorter one")
        << QStringList { QString(), shortPage, middle };
    QTest::newRow("a page past the foot of the box and back")
        << QStringList { shortPage, overflowing, shortPage, middle };
}

void TestPageBox::eachPageLooksAsIfDrawnWhole()
{
    QFETCH(QStringList, pages);
    QWidget pageWindow;
    auto *box = new PageBox(&pageWindow);
    prepare(pageWindow, *box);
    QVERIFY(QTest::qWaitForWindowExposed(&pageWindow));
    for (const QString &page : pages) {
        box->showPage(page);
        const QImage turned = shown(pageWindow);

        QWidget wholeWindow;
        auto *whole = new QPlainTextEdit(&wholeWindow);
        prepare(wholeWindow, *whole);
        whole->setPlainText(page);
        QVERIFY(QTest::qWaitForWindowExposed(&wholeWindow));
        QCOMPARE(box->toPlainText(), page);
        QCOMPARE(box->verticalScrollBar()->maximum(), whole->verticalScrollBar()->maximum());
        QCOMPARE(box->verticalScrollBar()->isVisible(), whole->verticalScrollBar()->isVisible());
        QVERIFY2(turned == shown(wholeWindow), qPrintable(page.left(40)));
    }
}

QTEST_MAIN(TestPageBox)
#include "tst_pagebox.moc"
