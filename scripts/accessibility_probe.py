"""Reads the running program the way a screen reader does, over AT-SPI.

Finds the application "orvalis" on the AT-SPI desktop, prints every object
in its tree as "role 'name'" indented by depth, and checks that the page text
and the note can be read:

    frame 'The Orvalis'
      ...
        text 'Page text'  text: '1 In the beginning God created the heaven...'
        text 'Note'  text: ''

It also checks that the main window is announced by its caption ("The
Orvalis: King James Bible ...") and that the floating page label, hidden
while no scroll bar drag is under way, is out of the tree. Then it presses
the "Headers" button through its accessible action and reads the headers
index's list "Headers", whose first line is that of the first verse:

    list 'Headers'  500 lines, first: ' Page: 1  1 In the beginning God created...'

Last it opens Tools, "Find Your Note...", BookMark, "Edit/Remove
BookMarks" and File, "Add a Book..." through their menu entries, as a screen
reader user would, and checks that the note search box is read as "Find
what:", the bookmark list as "Bookmarks" and the Add a Book window's list and
buttons by their names:

    text 'Find what:'
    list 'Bookmarks'
    tree 'Bible modules on this computer'
    push button 'Choose a File...'

Exits 0 when all holds, 1 with the reason otherwise. Run by
scripts/check-accessibility, which sets up the buses and starts the program.
"""

import sys
import time

import pyatspi

APPLICATION = "orvalis"
PAGE_TEXT = "Page text"
NOTE = "Note"
FIRST_VERSE = "1 In the beginning God created the heaven and the earth."
CAPTION_START = "The Orvalis: "
HIDDEN_LABEL = "LOCATE"
HEADERS_BUTTON = "Headers"
HEADERS_LIST = "Headers"
FIRST_HEADER = " Page: 1  " + FIRST_VERSE[:40]
WAIT_SECONDS = 15
# A guard against a tree that never ends (a broken parent/child link).
MAX_OBJECTS = 5000
# The menu entries that open the windows, and the names their boxes are read by.
MENU_ENTRIES = ("Find Your Note...", "Edit/Remove BookMarks", "Add a Book...")
NAMED_BOXES = {
    "Find what:": "text",
    "Bookmarks": "list",
    "Bible modules on this computer": "tree",
    "Choose a File...": "push button",
    "Add the module chosen": "push button",
}


def find_application():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == APPLICATION:
            return app
    return None


def text_of(accessible):
    """The object's whole text, or None when it has no Text interface."""
    try:
        text = accessible.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, -1)


def walk(root):
    """Yields (depth, accessible) for the tree under root, root first."""
    stack = [(0, root)]
    seen = 0
    while stack and seen < MAX_OBJECTS:
        depth, accessible = stack.pop()
        seen += 1
        yield depth, accessible
        children = []
        for index in range(accessible.childCount):
            child = accessible.getChildAtIndex(index)
            if child is not None:
                children.append((depth + 1, child))
        stack.extend(reversed(children))


def read_tree(app):
    """Lines describing the tree, and the text of each named object found."""
    lines = []
    texts = {}
    for depth, accessible in walk(app):
        role = accessible.getRoleName()
        name = accessible.name or ""
        if role == "frame":
            texts.setdefault("frame", name)
        if name == HIDDEN_LABEL or name.startswith("Page  "):
            texts["label"] = name
        line = "%s%s %r" % ("  " * depth, role, name)
        text = text_of(accessible)
        if name in (PAGE_TEXT, NOTE):
            if text is None:
                texts.setdefault(name, None)
            else:
                texts[name] = text
                line += "  text: %r" % shorten(text)
        lines.append(line)
    return lines, texts


def open_windows(app):
    """Runs the menu entries that open the note search and the bookmark editor."""
    for entry in MENU_ENTRIES:
        for _, accessible in walk(app):
            if accessible.name == entry and accessible.getRoleName() == "menu item":
                accessible.queryAction().doAction(0)
                break
        else:
            return "no menu item named %r" % entry
    return None


def box_problems(app):
    """What is wrong with the names of the opened windows' boxes."""
    roles = {name: set() for name in NAMED_BOXES}
    for _, accessible in walk(app):
        if accessible.name in NAMED_BOXES:
            roles[accessible.name].add(accessible.getRoleName())
    problems = []
    for name, role in NAMED_BOXES.items():
        if role not in roles[name]:
            found = ", ".join(sorted(roles[name])) or "none"
            problems.append("no %s named %r (found: %s)" % (role, name, found))
    return problems


def shorten(text, length=70):
    first_line = text.split("\n", 1)[0]
    return first_line if len(first_line) <= length else first_line[:length] + "..."


def problems_in(texts):
    problems = []
    if PAGE_TEXT not in texts:
        problems.append("no object named %r" % PAGE_TEXT)
    elif texts[PAGE_TEXT] is None:
        problems.append("%r has no Text interface" % PAGE_TEXT)
    elif not texts[PAGE_TEXT].startswith(FIRST_VERSE):
        problems.append(
            "%r begins with %r, not %r"
            % (PAGE_TEXT, shorten(texts[PAGE_TEXT]), FIRST_VERSE)
        )
    if not texts.get("frame", "").startswith(CAPTION_START):
        problems.append(
            "the main window is announced as %r, not by its caption"
            % texts.get("frame")
        )
    if "label" in texts:
        problems.append("the hidden page label %r is in the tree" % texts["label"])
    if NOTE not in texts:
        problems.append("no object named %r" % NOTE)
    elif texts[NOTE] is None:
        problems.append("%r has no Text interface" % NOTE)
    return problems


def find_named(app, role, name):
    for _, accessible in walk(app):
        if accessible.getRoleName() == role and accessible.name == name:
            return accessible
    return None


def read_headers(app):
    """Opens the headers index with its button and reads its list: a problem
    or None, and a line describing the list."""
    button = find_named(app, "push button", HEADERS_BUTTON)
    if button is None:
        return "no push button named %r" % HEADERS_BUTTON, ""
    button.queryAction().doAction(0)
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        try:
            headers = find_named(app, "list", HEADERS_LIST)
            if headers is not None and headers.childCount > 0:
                first = headers.getChildAtIndex(0).name or ""
                line = "list %r  %d lines, first: %r" % (
                    HEADERS_LIST, headers.childCount, shorten(first))
                if not first.startswith(FIRST_HEADER):
                    return "the first header reads %r, not %r..." % (first, FIRST_HEADER), line
                return None, line
        except Exception:  # the window is still being built
            pass
        time.sleep(0.5)
    return "no list named %r with lines after pressing %r" % (HEADERS_LIST, HEADERS_BUTTON), ""


def main():
    # The program needs a moment to join the bus and another to open the
    # first book, so both are retried until the deadline.
    deadline = time.monotonic() + WAIT_SECONDS
    app = None
    lines, problems = [], ["not read yet"]
    while time.monotonic() < deadline:
        try:
            app = app or find_application()
            if app is not None:
                lines, texts = read_tree(app)
                problems = problems_in(texts)
                if not problems:
                    break
        except Exception as error:  # the tree can change while it is read
            problems = ["reading the tree failed: %s" % error]
            app = None
        time.sleep(0.5)

    if app is None:
        desktop = pyatspi.Registry.getDesktop(0)
        names = [desktop.getChildAtIndex(i).name for i in range(desktop.childCount)]
        print(
            "FAIL: no application %r on the AT-SPI desktop after %d s (found: %s)"
            % (APPLICATION, WAIT_SECONDS, names or "none"),
            file=sys.stderr,
        )
        return 1

    print("Accessible tree of %r:" % APPLICATION)
    print("\n".join(lines))
    if problems:
        for problem in problems:
            print("FAIL: " + problem, file=sys.stderr)
        return 1
    print("OK: %r begins with the first verse, and %r is readable" % (PAGE_TEXT, NOTE))
    print("OK: the window is announced as %r" % texts["frame"])
    problem, line = read_headers(app)
    if line:
        print(line)
    if problem:
        print("FAIL: " + problem, file=sys.stderr)
        return 1
    print("OK: the headers index's list %r is readable" % HEADERS_LIST)

    problems = ["not read yet"]
    failure = open_windows(app)
    if failure:
        problems = [failure]
    else:
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            try:
                problems = box_problems(app)
                if not problems:
                    break
            except Exception as error:  # the windows may still be opening
                problems = ["reading the tree failed: %s" % error]
            time.sleep(0.5)
    if problems:
        for problem in problems:
            print("FAIL: " + problem, file=sys.stderr)
        return 1
    print("OK: the note search box is read as 'Find what:', the bookmark list as 'Bookmarks',")
    print("    the Add a Book window's list and buttons by their names")
    return 0


if __name__ == "__main__":
    sys.exit(main())
