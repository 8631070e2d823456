#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// A label typed quickly into a list: keys that follow one another within
// the interval make one text ("Psalms 23"), a longer pause starts anew.
class TypeAhead {
public:
    explicit TypeAhead(qint64 intervalMs = 1000)
        : m_interval(intervalMs)
    {
    }
    // Adds the typed characters at time nowMs; gives the text typed so far.
    const QString &type(const QString &characters, qint64 nowMs);
    const QString &text() const { return m_text; }
    void reset() { m_text.clear(); }

private:
    qint64 m_interval;
    qint64 m_last = 0;
    QString m_text;
};

// The label that the typed text names: one equal to it (blanks around
// either side and letter case aside), else the first that begins with it;
// -1 for none.
//   ({"Psalms 2", "Psalms 23"}, "psalms 23") -> 1;  (..., "Psalms 2") -> 0
//   ({"Psalms 2", "Psalms 23"}, "Psa")       -> 0
int labelForTypedText(const QStringList &labels, QStringView typed);
