/*
 * Gathers keys typed in quick succession and finds the label they name.
 */
#include "reading/typeahead.h"

const QString &TypeAhead::type(const QString &characters, qint64 nowMs)
{
    if (nowMs - m_last > m_interval)
        m_text.clear();
    m_last = nowMs;
    m_text += characters;
    return m_text;
}

int labelForTypedText(const QStringList &labels, QStringView typed)
{
    const QStringView wanted = typed.trimmed();
    if (wanted.isEmpty())
        return -1;
    // The first prefix match is only held, since an equal label may follow: "Psalms 2" must pass
    // over an earlier "Psalms 23".
    int first = -1;
    for (int i = 0; i < labels.size(); ++i) {
        const QStringView label = QStringView(labels[i]).trimmed();
        if (label.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
        if (first < 0 && label.startsWith(wanted, Qt::CaseInsensitive))
            first = i;
    }
    return first;
}
