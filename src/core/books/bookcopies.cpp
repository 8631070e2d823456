/*
 * Gives the reader a copy of an installed book to write notes into, and a message when something
 * about that copy needs telling. The twin store decides whether to make, keep or remake the copy,
 * calling copyInstalledBook() for the file work. copyOf() turns its outcome into the path to open,
 * the notice, the lease and whether the copy is new.
 */
#include "books/bookcopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The copy is the user's own: writable by them whatever the installed file's
// permissions were.
bool copyInstalledBook(const QString &installed, const QString &target, QString *error)
{
    QFile source(installed);
    // QFile::copy() does not overwrite, so a file already at target makes this fail.
    if (!source.copy(target)) {
        *error = source.errorString();
        return false;
    }
    if (!QFile::setPermissions(target,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                | QFileDevice::ReadOther)) {
        *error = QStringLiteral("cannot make %1 writable").arg(QDir::toNativeSeparators(target));
        return false;
    }
    return true;
}

} // namespace

InstalledBookCopies::InstalledBookCopies(QString copiesFolder, const Clock *clock)
    : m_twins(std::move(copiesFolder), copyInstalledBook)
{
    // Without a clock, m_twins keeps the one it has.
    if (clock)
        m_twins.setClock(*clock);
}

InstalledBookCopies::Copy InstalledBookCopies::copyOf(const QString &installedPath)
{
    const TwinOutcome outcome = m_twins.prepare(installedPath);
    const QString file = QFileInfo(installedPath).fileName();
    // The installed file itself is opened instead, with no lease, and the notice says that notes
    // cannot be saved.
    if (!outcome.usable())
        return { installedPath, LibraryMessages::copyNotMade(file, outcome.error), nullptr };
    // Stays empty when the copy was made or remade without trouble, so the reader is told only of
    // a failure or of notes affected by an update.
    QString notice;
    if (outcome.kind == TwinOutcome::Kind::KeptAfterFailure)
        notice = LibraryMessages::earlierTwinKept(file, outcome.error);
    else if (outcome.kind == TwinOutcome::Kind::Remade
        && (outcome.notesWithoutParagraph > 0 || outcome.notesChangedInBoth > 0))
        notice = LibraryMessages::copyRemadeWithNotesAside(file, outcome);
    // The last value is true only for a first copy, not for one remade after an update.
    return { outcome.twinPath, notice, outcome.lease, outcome.kind == TwinOutcome::Kind::Made };
}

namespace LibraryMessages {

QString copyNotMade(const QString &bookFile, const QString &reason)
{
    // Both values go into one arg() call, so a "%2" within the file name is not taken for a
    // placeholder.
    return QStringLiteral("A copy of %1 for your notes could not be made: %2.\r\n\r\n"
                          "The book opens, but a note typed into it cannot be saved.")
        .arg(bookFile, reason);
}

QString earlierTwinKept(const QString &bookFile, const QString &reason)
{
    return QStringLiteral("%1 has changed, but it could not be read again: %2.\r\n\r\n"
                          "The book opens as it was before the change, with your notes; "
                          "the next start tries again.")
        .arg(bookFile, reason);
}

QString copyRemadeWithNotesAside(const QString &bookFile, const TwinOutcome &outcome)
{
    QString text = QStringLiteral("%1 has been updated, and your notes have been carried over "
                                  "into your copy of the new version.")
                       .arg(bookFile);
    // The two counts are reported independently: with 2 changed in both and 1 without a paragraph,
    // the message gets both additions.
    if (outcome.notesChangedInBoth > 0)
        text += QStringLiteral("\r\n\r\n%1 of them had been changed in the update as well; "
                               "your text was kept.")
                    .arg(outcome.notesChangedInBoth);
    // The set-aside path is mentioned only here, when this update left notes without a paragraph.
    if (outcome.notesWithoutParagraph > 0)
        text += QStringLiteral("\r\n\r\n%1 belonged to paragraphs that are no longer in the "
                               "book; they are kept, with the others set aside before, in %2.")
                    .arg(outcome.notesWithoutParagraph)
                    .arg(QDir::toNativeSeparators(outcome.setAsidePath));
    return text;
}

} // namespace LibraryMessages
