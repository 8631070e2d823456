/*
 * Builds the small white title window and keeps a pointer to it, so that other code can find it
 * through showing() without being handed it. The constructor sizes, fills and centres the window,
 * then registers it; the destructor takes the registration back. Code about to open a dialog asks
 * showing() and, if it gets a window, calls keepClearOf() on it.
 */
#include "splashwindow.h"

#include "displaylook.h"
#include "reading/centerform.h"
#include "windowgeometry.h"

#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {
SplashWindow *theSplash = nullptr;
}

SplashWindow::SplashWindow(QWidget *parent)
    : QWidget(
        parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frmSplash"));
    // Frameless and outside the task bar, it shows no icon: the program's,
    // given once it is up (showProgramIcon), is not sent to it.
    setAttribute(Qt::WA_SetWindowIcon);
    setAccessibleName(QStringLiteral("The Orvalis"));
    // Given in twips, 1440 to the inch: at 96 dots per inch this is 309 by 121 pixels.
    setFixedSize(toPixels(*this, 4635), toPixels(*this, 1815));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    QFont font = displayFont(QStringLiteral("MS Sans Serif"));
    font.setPointSize(18);
    m_title->setFont(font);
    QPalette pink = m_title->palette();
    pink.setColor(QPalette::WindowText, QColor(255, 128, 128));
    m_title->setPalette(pink);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);

    // Centring reads the window's size, so it comes after setFixedSize.
    CenterForm(*this);
    setTitle(QStringLiteral("The Orvalis"));
    theSplash = this;
}

SplashWindow::~SplashWindow()
{
    // A later splash window may have taken the place; its registration must survive this one's
    // end.
    if (theSplash == this)
        theSplash = nullptr;
}

SplashWindow *SplashWindow::showing()
{
    return theSplash && theSplash->isVisible() ? theSplash : nullptr;
}

void SplashWindow::keepClearOf(QWidget &dialog) const
{
    // Changing a window flag hides a window already on screen, so this belongs before the dialog
    // is shown.
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    // The position below is worked out from the dialog's size, which must be settled first.
    dialog.adjustSize();
    const QScreen *on = screen();
    const QRect area = on ? on->availableGeometry() : QRect(QPoint(0, 0), dialog.size());
    dialog.move(clearOfSplash(area, frameGeometry(), dialog.frameGeometry().size()));
}

void SplashWindow::setTitle(const QString &text)
{
    m_title->setText(text);
    m_title->setAccessibleName(text);
    // Painted at once rather than through the event loop, which may not run while loading keeps
    // this thread busy.
    if (isVisible())
        repaint();
}

QString SplashWindow::title() const
{
    return m_title->text();
}
