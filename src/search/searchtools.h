#pragma once

#include "readerview.h"
#include "text/querycondition.h"

#include <QObject>
#include <QPointer>

class FindCommands;
class HeadersWindow;
class QueryDialog;

// The search subsystem as the main window sees it: find in text, the query
// dialog with query mode, and the headers index. The program connects the
// main window's buttons and menu entries here; this object owns the query terms kept
// from one opening of the query dialog to the next.
class SearchTools : public QObject {
    Q_OBJECT
public:
    explicit SearchTools(ReaderView view, QObject *parent = nullptr);

    // Click of cmdFind(index): 0 Next, 1 Previous, 2 First, 3 Last.
    void find(int index);
    // "&Query": opens the query dialog, or brings the open one to the front.
    void openQuery();
    // "&UnQuery": back to the whole book, from its first paragraph.
    void UnQuery();
    // "&Headers" and View, "&Headers Index...": opens the headers index, or
    // brings the open one to the front.
    void openHeaders();

    const QueryTermTexts &QueryTerms() const { return m_queryTerms; }
    // The open windows, or null.
    QueryDialog *queryDialog() const;
    HeadersWindow *headersWindow() const;

private:
    ReaderView m_view;
    FindCommands *m_find;
    QueryTermTexts m_queryTerms;
    QPointer<QueryDialog> m_query;
    QPointer<HeadersWindow> m_headers;
};
