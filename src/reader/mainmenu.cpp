/*
 * Builds the main window's menu bar and keeps its check marks and book entries up to date. build()
 * creates the menus from left to right and returns a struct of plain pointers; the Qt menus own
 * the actions, so copies of the struct refer to the same entries. No handlers are attached here:
 * the caller connects the actions. Book entries are added afterwards through addBook(), and the
 * check functions then mark the current choice in each group. A separate function settles access
 * keys that buttons and menu titles both claim.
 */
#include "mainmenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace {

// The action belongs to the menu it is added to. Without a shortcut argument the key sequence is
// empty, which leaves the entry with no shortcut.
QAction *entry(
    QMenu *menu, const QString &objectName, const QString &text, const QKeySequence &shortcut = {})
{
    QAction *action = menu->addAction(text);
    action->setObjectName(objectName);
    action->setShortcut(shortcut);
    // The shortcut works wherever the focus is in the main window.
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

QMenu *menu(QMenuBar *bar, int index, const QString &title)
{
    QMenu *m = bar->addMenu(title);
    m->setObjectName(QStringLiteral("mnuMain(%1)").arg(index));
    return m;
}

// In the order of the Font Size entries: entry 2, "&Large", is 17 points. The names in build()
// must keep the same order and number.
constexpr int FontSizes[] = { 10, 14, 17, 24, 30 };

} // namespace

// There is no range check, so entry must be 0 to 4.
int MainMenu::fontSizeOf(int entry)
{
    return FontSizes[entry];
}

MainMenu MainMenu::build(QMenuBar *bar)
{
    MainMenu m;
    m.file = menu(bar, 0, QStringLiteral("&File"));
    m.print = entry(m.file, QStringLiteral("mnuFile(0)"), QStringLiteral("&Print"),
        QKeySequence(Qt::CTRL | Qt::Key_P));
    m.file->addSeparator();
    // The number in an object name is the place in the menu with separators counted: the separator
    // above takes 1, so this entry is 2. Entries named without a number stand outside that count.
    m.exportText = entry(m.file, QStringLiteral("mnuFile(2)"),
        QStringLiteral("&Export to Text File"), QKeySequence(Qt::CTRL | Qt::Key_T));
    m.file->addSeparator();
    m.exit = entry(m.file, QStringLiteral("mnuFile(4)"), QStringLiteral("E&xit"),
        QKeySequence(Qt::CTRL | Qt::Key_X));

    m.edit = menu(bar, 1, QStringLiteral("&Edit"));
    m.copy = entry(m.edit, QStringLiteral("mnuEdit(0)"), QStringLiteral("&Copy"),
        QKeySequence(Qt::CTRL | Qt::Key_C));
    m.copyWithReference = entry(m.edit, QStringLiteral("mnuCopyWithReference"),
        QStringLiteral("Copy &with Reference"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));

    // This menu starts empty; addBook() fills it once the books are known.
    m.changeBook = menu(bar, 2, QStringLiteral("&Change Book"));

    m.view = menu(bar, 3, QStringLiteral("&View"));
    m.textWindow = entry(m.view, QStringLiteral("mnuView(0)"),
        QStringLiteral("&This text in new window..."), QKeySequence(Qt::CTRL | Qt::Key_N));
    m.headersIndex = entry(m.view, QStringLiteral("mnuView(1)"),
        QStringLiteral("&Headers Index..."), QKeySequence(Qt::CTRL | Qt::Key_H));
    m.noteWindow = entry(m.view, QStringLiteral("mnuView(2)"), QStringLiteral("&Note Window"));
    m.noteWindow->setCheckable(true);
    m.view->addSeparator();
    QMenu *paragraphs = m.view->addMenu(QStringLiteral("&Paragraphs per page"));
    paragraphs->setObjectName(QStringLiteral("mnuView(4)"));
    for (int n = 1; n <= 10; ++n) {
        // Shift+F10 opens context menus on many desktops, so "10" is Shift+F11.
        const int key = n < 10 ? Qt::Key_F1 + (n - 1) : Qt::Key_F11;
        // For n = 3 the key is F1 + 2, giving Shift+F3. Appending in this order puts the entry for
        // n at index n - 1, which paragraphsEntry() relies on.
        QAction *a = entry(paragraphs, QStringLiteral("mnuPara(%1)").arg(n), QString::number(n),
            QKeySequence(Qt::SHIFT | key));
        a->setCheckable(true);
        m.paragraphs.append(a);
    }
    QMenu *fonts = m.view->addMenu(QStringLiteral("&Font Size"));
    fonts->setObjectName(QStringLiteral("mnuView(5)"));
    const QString fontNames[]
        = { QStringLiteral("&Small"), QStringLiteral("&Medium"), QStringLiteral("&Large"),
              QStringLiteral("&Extra Large"), QStringLiteral("&Really too large") };
    for (int i = 0; i < 5; ++i) {
        QAction *a = entry(fonts, QStringLiteral("mnuFont(%1)").arg(i), fontNames[i]);
        a->setCheckable(true);
        m.fontSizes.append(a);
    }
    m.view->addSeparator();
    m.back = entry(m.view, QStringLiteral("mnuBack"), QStringLiteral("&Back"),
        QKeySequence(Qt::ALT | Qt::Key_Left));
    m.forward = entry(m.view, QStringLiteral("mnuForward"), QStringLiteral("&Forward"),
        QKeySequence(Qt::ALT | Qt::Key_Right));

    m.tools = menu(bar, 4, QStringLiteral("&Tools"));
    m.options = entry(m.tools, QStringLiteral("mnuTools(0)"), QStringLiteral("&Options..."),
        QKeySequence(Qt::CTRL | Qt::Key_O));
    m.tools->addSeparator();
    m.findNote = entry(m.tools, QStringLiteral("mnuTools(2)"), QStringLiteral("&Find Your Note..."),
        QKeySequence(Qt::CTRL | Qt::Key_Y));
    m.gotoPage = entry(m.tools, QStringLiteral("mnuTools(3)"), QStringLiteral("&Goto Page..."),
        QKeySequence(Qt::Key_F5));
    m.searchAllBooks = entry(m.tools, QStringLiteral("mnuSearchAllBooks"),
        QStringLiteral("Search &All Books..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    m.tools->addSeparator();
    m.feastWizard = entry(
        m.tools, QStringLiteral("mnuTools(5)"), QStringLiteral("&Feast Preparation Wizard..."));

    m.bookmark = menu(bar, 5, QStringLiteral("&BookMark"));
    m.addBookmark = entry(m.bookmark, QStringLiteral("mnuBookMark(0)"),
        QStringLiteral("&Add Bookmark"), QKeySequence(Qt::CTRL | Qt::Key_A));
    m.editBookmarks = entry(
        m.bookmark, QStringLiteral("mnuBookMark(1)"), QStringLiteral("&Edit/Remove BookMarks"));
    m.bookmark->addSeparator();

    m.help = menu(bar, 6, QStringLiteral("&Help"));
    m.otherSoftware = entry(
        m.help, QStringLiteral("mnuHelp(0)"), QStringLiteral("Other Bahá'í Software you can get!"));
    m.help->addSeparator();
    m.about = entry(m.help, QStringLiteral("mnuHelp(2)"), QStringLiteral("&About..."));
    return m;
}

namespace {
// A book name is shown as it is: an ampersand in it is not an access key.
QString bookCaption(const QString &name)
{
    // "Laws & Prayers" becomes "Laws && Prayers", which Qt draws with a single ampersand.
    QString caption = name;
    caption.replace(u'&', QStringLiteral("&&"));
    return caption;
}
} // namespace

// value() gives null for an index outside the list, so renaming a book that has no entry does
// nothing.
void MainMenu::renameBook(int index, const QString &name)
{
    if (QAction *a = books.value(index))
        a->setText(bookCaption(name));
}

QAction *MainMenu::addBook(const QString &name)
{
    // The size is read before the append, so the number in the object name equals the entry's
    // index in books: the first is mnuBook(0).
    QAction *a
        = entry(changeBook, QStringLiteral("mnuBook(%1)").arg(books.size()), bookCaption(name));
    a->setCheckable(true);
    books.append(a);
    return a;
}

// Clicking a checkable entry toggles that entry alone, since no action group is set up here; the
// loop brings the whole list back to one mark. setChecked() does not emit triggered, so handlers
// connected to that signal are not run again.
void MainMenu::checkBook(int index) const
{
    for (int i = 0; i < books.size(); ++i)
        books[i]->setChecked(i == index);
}

// Here the argument is the number of paragraphs, not an index: 3 checks the entry at index 2. The
// ten entries must exist, so build() has to come first.
void MainMenu::checkParagraphs(int count) const
{
    for (int n = 1; n <= 10; ++n)
        paragraphsEntry(n)->setChecked(n == count);
}

void MainMenu::checkFontSize(int entry) const
{
    for (int i = 0; i < fontSizes.size(); ++i)
        fontSizes[i]->setChecked(i == entry);
}

// "&First" and "&Headers" share their access keys with "&File" and "&Help".
// Qt treats a key claimed twice as ambiguous and only moves the focus between
// the claimants, so neither the menu opens nor the button is pressed. The
// menu bar keeps Alt+F and Alt+H, as on every desktop; the buttons keep their
// underlined letter and stay a Tab or a click away.
void leaveSharedAccessKeysToTheMenus(const QMenuBar &menus, QWidget &controls)
{
    // The keys are taken from the captions, so "&File" yields Alt+F and a title without an access
    // key yields an empty sequence.
    QList<QKeySequence> menuKeys;
    for (const QAction *title : menus.actions())
        menuKeys.append(QKeySequence::mnemonic(title->text()));
    // The search covers nested buttons too, but just those that exist now, so the controls must be
    // built before this call. Giving a button a new text later sets its access key again from the
    // caption.
    for (QPushButton *button : controls.findChildren<QPushButton *>()) {
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        // Without the empty check, a button with no access key would match a title that has none
        // and lose a shortcut set by other means.
        if (!key.isEmpty() && menuKeys.contains(key))
            button->setShortcut(QKeySequence());
    }
}
