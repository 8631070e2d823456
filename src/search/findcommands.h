#pragma once

#include "readerview.h"

#include <QObject>

// The frame "Text to look for": the four find buttons and the keys of the
// find box. A find moves the data source; its reposition handling composes
// the page, and the occurrence found is then selected in the page text.
class FindCommands : public QObject {
    Q_OBJECT
public:
    enum Button { Next = 0, Previous = 1, First = 2, Last = 3 };

    // Watches the keys of the view's find box.
    explicit FindCommands(ReaderView view, QObject *parent = nullptr);

    // Click of cmdFind(index).
    void find(int index);
    // The in-page step of "&Next": true when it selected a further
    // occurrence in the page shown.
    bool FindNextInPage(const QString &findText);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ReaderView m_view;
};
