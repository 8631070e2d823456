// orvalis-barewindow: the yardstick the reader's start-up, memory and page
// turn are measured against. A QMainWindow holding a QPlainTextEdit with the
// text of a file (the reader's first page), captioned and sized as the
// reader's main window is (98 % by 95 % of the screen, at its top left).
//
//   orvalis-barewindow CAPTION PAGE_FILE [REPEAT]
//
// REPEAT (default 1) puts the text in REPEAT times, so that Page Down has
// somewhere to go.
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const QString page = QString::fromUtf8(file.readAll());
    const int repeat = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
    QString text = page;
    for (int i = 1; i < repeat; ++i)
        text += QStringLiteral("\r\n\r\n") + page;

    QMainWindow window;
    window.setWindowTitle(QString::fromLocal8Bit(argv[1]));
    auto *box = new QPlainTextEdit(&window);
    box->setPlainText(text);
    box->setReadOnly(true);
    window.setCentralWidget(box);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window.setGeometry(
        QRect(screen.topLeft(), QSize(screen.width() * 98 / 100, screen.height() * 95 / 100)));
    window.show();
    box->setFocus();
    return QApplication::exec();
}
