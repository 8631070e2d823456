#pragma once

#include <QWidget>

// The main window's client area. A screen reader sees only its children
// that are shown: the floating page label, hidden but for a scroll bar drag,
// is out of the accessible tree while it is hidden.
class ClientArea : public QWidget {
    Q_OBJECT
public:
    explicit ClientArea(QWidget *parent = nullptr);
};
