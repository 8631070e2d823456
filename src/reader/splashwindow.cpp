#include "splashwindow.h"

#include "windowgeometry.h"

#include <QLabel>
#include <QVBoxLayout>

SplashWindow::SplashWindow(QWidget *parent)
    : QWidget(
        parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAccessibleName(QStringLiteral("The Orvalis"));
    setFixedSize(toPixels(*this, 4635), toPixels(*this, 1815));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(18);
    m_title->setFont(font);
    m_title->setStyleSheet(QStringLiteral("color: rgb(255, 128, 128);"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);

    CenterForm(*this);
    setTitle(QStringLiteral("The Orvalis"));
}

void SplashWindow::setTitle(const QString &text)
{
    m_title->setText(text);
    m_title->setAccessibleName(text);
    if (isVisible())
        repaint();
}

QString SplashWindow::title() const
{
    return m_title->text();
}
