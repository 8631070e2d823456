/*
 * Runs pdftotext as a child process and cuts its output into pages.
 */
#include "pdftext.h"

#include <QProcess>
#include <QStandardPaths>

bool canReadPdf()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QStringList pdfPages(const QString &path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
        { QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
            QStringLiteral("-") });
    // The wait also fails when the program could not start, so that too gives an empty list.
    if (!pdftotext.waitForFinished(20000) || pdftotext.exitCode() != 0)
        return {};
    // Two pages arrive as "a\fb\f" and split into three parts, the last one empty.
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\f');
    // pdftotext ends every page with a form feed.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}
