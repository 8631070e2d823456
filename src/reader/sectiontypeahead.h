#pragma once

#include "reading/typeahead.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class QComboBox;

// The section list takes a label typed quickly: "Psalms 23" typed into the
// closed list goes to Psalms 23, not to Psalms 2 on the way (and the blank
// does not open the list). While keys follow one another the list only
// shows the label typed so far, under SectionListBusy; once the typing
// pauses (or Enter is pressed) the section is chosen, as with a click.
// A typed label that is not among the list's items (which hold at most 499)
// is handed on as text, so the book can still be searched for it.
class SectionTypeAhead : public QObject {
    Q_OBJECT
public:
    struct Actions {
        bool &SectionListBusy;
        std::function<void(int index)> choose; // an item of the list
        std::function<void(const QString &typed)> chooseLabel; // a label beyond the list
    };
    SectionTypeAhead(QComboBox &list, Actions actions);

    // Ends the typing now, as the pause would.
    void settle();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox &m_list;
    Actions m_actions;
    TypeAhead m_typed;
    QElapsedTimer m_clock;
    QTimer m_pause;
    int m_pending = -1;
    bool m_typing = false;
};
