/*
 * Helpers that give dialogs their frame, place controls in twips and make captions fit. The Enter
 * rule lives in an event filter owned by the window it serves, so it lasts as long as that window
 * and callers keep nothing.
 */
#include "dialogcontrols.h"

#include "windowgeometry.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>

namespace {

class FocusedButtonOnEnter final : public QObject {
public:
    static inline const QString Name = QStringLiteral("focusedButtonOnEnter");

    explicit FocusedButtonOnEnter(QWidget &window)
        : QObject(&window)
        , m_window(window)
    {
        setObjectName(Name);
        stopAutoDefault();
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &m_window)
            return false;
        // The buttons made after this was set up are there once it is shown.
        if (event->type() == QEvent::Show)
            stopAutoDefault();
        // An Enter the focused control left alone reaches the window here,
        // before the window's own keys.
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            auto *button = qobject_cast<QPushButton *>(QApplication::focusWidget());
            // The keypad's Enter carries KeypadModifier, which is masked out; with Ctrl, Shift or
            // Alt the key is left alone. The focus may also be in another window, hence the check
            // of the button's own window.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && button
                && button->window() == &m_window && button->isVisible() && button->isEnabled()) {
                button->click();
                // Consumes the key, or the dialog would go on to press its default button as well.
                return true;
            }
        }
        return false;
    }

private:
    void stopAutoDefault()
    {
        // Reaches buttons at any depth. A default set with setDefault() is not touched.
        for (QPushButton *button : m_window.findChildren<QPushButton *>())
            button->setAutoDefault(false);
    }

    QWidget &m_window;
};

} // namespace

void placeInTwips(QWidget &control, double x, double y, double width, double height)
{
    control.setGeometry(toPixels(control, x), toPixels(control, y), toPixels(control, width),
        toPixels(control, height));
}

QString withoutAccessKey(const QString &caption)
{
    return QString(caption).remove(u'&');
}

QPushButton *captionedButton(QWidget *parent, const QString &objectName, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(withoutAccessKey(caption));
    return button;
}

void setUpDialogWindow(QDialog &dialog, const QString &objectName, const QString &caption,
    double widthTwips, double heightTwips)
{
    dialog.setObjectName(objectName);
    dialog.setWindowTitle(caption);
    dialog.setAccessibleName(caption);
    // Dialogs set up here must be allocated with new, since closing deletes them.
    dialog.setAttribute(Qt::WA_DeleteOnClose);
    dialog.setModal(false);
    dialog.setFixedSize(toPixels(dialog, widthTwips), toPixels(dialog, heightTwips));
    pressFocusedButtonOnEnter(dialog);
}

void pressFocusedButtonOnEnter(QWidget &window)
{
    // The filter is found again by its object name, so a second call for the same window adds
    // nothing. Only direct children are searched, so that the filter of a window nested in this
    // one is not taken for its own.
    if (!window.findChild<QObject *>(FocusedButtonOnEnter::Name, Qt::FindDirectChildrenOnly))
        new FocusedButtonOnEnter(window);
}

int captionWidth(const QWidget &control)
{
    if (const auto *button = qobject_cast<const QPushButton *>(&control)) {
        const QStyle *style = button->style();
        // The access-key marker is not drawn as a character, so "&Close" is measured as "Close".
        return button->fontMetrics().horizontalAdvance(withoutAccessKey(button->text()))
            + 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
            + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    }
    return control.sizeHint().width();
}

// Call this once the control has its final width and caption, as both are read here. A caption at
// 8 points is tried at 7.5, 7, 6.5 and 6, then left at 6 even if it is still too wide. A font
// sized in pixels reports a point size of -1 and is not changed.
void shrinkCaptionToFit(QWidget &control)
{
    constexpr double SmallestReadable = 6.0;
    QFont font = control.font();
    while (captionWidth(control) > control.width() && font.pointSizeF() > SmallestReadable) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        control.setFont(font);
    }
}
