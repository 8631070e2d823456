#pragma once

#include <QObject>
#include <QPointer>

#include "searchallwindow.h"

class StudyHost;

// Tools, "Search &All Books..." (Ctrl+Shift+F): opens the window, or
// brings the open one to the front.
class SearchAllBooks : public QObject {
    Q_OBJECT
public:
    SearchAllBooks(StudyHost &host, QObject *parent = nullptr);
    SearchAllWindow *open();
    SearchAllWindow *window() const { return m_window; }

private:
    StudyHost &m_host;
    QPointer<SearchAllWindow> m_window;
};
