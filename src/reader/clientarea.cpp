/*
 * Gives the client area its own accessible interface, whose child list is worked out afresh at
 * each call, so showing or hiding a child needs no bookkeeping here. The first area built installs
 * the factory that hands the interface out.
 */
#include "clientarea.h"

#include <QAccessibleWidget>

namespace {

class ClientAreaAccessible final : public QAccessibleWidget {
public:
    explicit ClientAreaAccessible(QWidget *area)
        : QAccessibleWidget(area, QAccessible::Client)
    {
    }

    // Count, lookup and index all go through shownChildren(), so they agree: of A, hidden B and C,
    // the count is 2 and C has index 1.
    int childCount() const override { return int(shownChildren().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> shown = shownChildren();
        if (index < 0 || index >= shown.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(shown[index]);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return int(shownChildren().indexOf(static_cast<QWidget *>(child->object())));
    }

private:
    QList<QWidget *> shownChildren() const
    {
        QList<QWidget *> shown;
        for (QObject *child : widget()->children()) {
            auto *w = qobject_cast<QWidget *>(child);
            // isHidden() rather than !isVisible(): a shown child stays listed while only its
            // parent window is hidden.
            if (w && !w->isWindow() && !w->isHidden())
                shown.append(w);
        }
        return shown;
    }
};

QAccessibleInterface *clientAreaInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String("ClientArea") && object && object->isWidgetType())
        return new ClientAreaAccessible(static_cast<QWidget *>(object));
    // Null leaves the object to Qt's other factories.
    return nullptr;
}

} // namespace

ClientArea::ClientArea(QWidget *parent)
    : QWidget(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(clientAreaInterface);
        return true;
    }();
    Q_UNUSED(installed);
}
