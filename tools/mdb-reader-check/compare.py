#!/usr/bin/env python3
"""Compares orvalis-import with mdb-reader on every Access file of a folder.

usage: compare.py IMPORT_COMMAND DUMP_SCRIPT FIXTURE_FOLDER

Imports each file with IMPORT_COMMAND into a temporary folder, reads the same
file with mdb-reader (node DUMP_SCRIPT), brings both sides' values to one
form by column type, and prints one line per table: its rows on both sides,
a digest of every value, and each known difference. A known difference is
a cell where the two readers are known to differ in form or where mdb-reader
is known to be wrong; such cells are named, counted and left out of the
digest. A file or table that mdb-reader cannot read is a reference failure:
named with mdb-reader's reason and not compared. Exits 1 when anything else
differs.
"""
import hashlib
import json
import os
import re
import sqlite3
import subprocess
import sys
import tempfile
from datetime import datetime
from decimal import Decimal

# Files mdb-reader needs a password for.
PASSWORDS = {"office-agile-4.2.accdb": "password", "V2000_with-password.mdb": "password"}

# Files this program refuses on purpose, and why.
REFUSED = {
    "office-agile-4.2.accdb": "Agile-encrypted: mdb-reader reads it with the password, "
    "we refuse it (libmdb cannot decrypt it)",
}

# Columns where mdb-reader is known to read something other than the value.
KNOWN_COLUMNS = {
    ("extDateTestV2019.accdb", "Table1", "DateNormalCalc"): "calculated column: mdb-reader "
    "reads the 20-byte header of the stored result as the value (1899-12-30), we read the result",
}


# The five bytes Windows-1252 leaves unassigned, as this program reads them.
UNASSIGNED_1252 = {code: "\ufffd" for code in (0x81, 0x8D, 0x8F, 0x90, 0x9D)}


def guid_access_form(text):
    """mdb-reader's '6a27398e-a8bc-c44a-891e-...' (bytes in stored order) in
    Access's form '{8E39276A-BCA8-4AC4-891E-...}' (first three groups little-endian)."""
    raw = bytes.fromhex(text.replace("-", ""))
    swapped = raw[3::-1] + raw[5:3:-1] + raw[7:5:-1] + raw[8:]
    h = swapped.hex().upper()
    return "{%s-%s-%s-%s-%s}" % (h[:8], h[8:12], h[12:16], h[16:20], h[20:])


def iso_millis(text):
    """'1582-10-14T00:00:00' or '...T00:00:00.5' -> '1582-10-14T00:00:00.500'."""
    base, _, fraction = text.partition(".")
    return base + "." + (fraction + "000")[:3]


def ext_date(text):
    """'2020.06.17 12:45:00.000000000' or '2020-06-17T12:45:00.1234567' ->
    '2020-06-17T12:45:00.123456700' (nine decimals)."""
    m = re.fullmatch(r"(\d{4})[.-](\d\d)[.-](\d\d)[ T](\d\d:\d\d:\d\d)(?:\.(\d+))?", text)
    if not m:
        return "unreadable:" + text
    fraction = ((m.group(5) or "") + "0" * 9)[:9]
    return "%s-%s-%sT%s.%s" % (m.group(1), m.group(2), m.group(3), m.group(4), fraction)


def decimal_form(text):
    value = Decimal(text)
    return "0" if value == 0 else format(value.normalize(), "f")


def ours(column_type, value):
    if value is None:
        return None
    if column_type in ("float", "double"):
        return repr(float(value))
    if column_type in ("currency", "numeric"):
        return decimal_form(value)
    if column_type == "datetime":
        return iso_millis(value)
    if column_type == "datetimextended":
        return ext_date(value)
    if column_type in ("binary", "ole"):
        return value.hex()
    return str(value)


def theirs(column_type, value):
    if value is None:
        return None
    if column_type == "boolean":
        return "1" if value else "0"
    if column_type in ("float", "double"):
        return repr(float(value))
    if column_type in ("currency", "numeric"):
        return decimal_form(value)
    if column_type == "bigint":
        return value["bigint"]
    if column_type == "datetime":
        return value["date"].rstrip("Z")
    if column_type == "datetimextended":
        return ext_date(value)
    if column_type in ("binary", "ole"):
        return value["hex"]
    if column_type == "repid":
        return guid_access_form(value)
    if isinstance(value, (dict, list)):
        return json.dumps(value, sort_keys=True)
    return str(value)


def explain(fixture, table, column, column_type, our_value, their_value):
    """Why a cell differs, when the difference is a known one; else None."""
    known = KNOWN_COLUMNS.get((fixture, table, column))
    if known:
        return known
    if column_type == "complex":
        return "attachment/multi-value column: we keep the id, not the contents"
    if our_value is None or their_value is None:
        return None
    if column_type == "datetime" and our_value[:10] < "1899-12-30":
        # mdb-reader adds the time of day as a signed fraction, so a time t
        # on day D comes out as D minus t.
        day = datetime.fromisoformat(our_value[:10])
        ours_time = datetime.fromisoformat(our_value) - day
        if datetime.fromisoformat(their_value) == day - ours_time:
            return "time of day before 1899-12-30: mdb-reader 3.2 counts it backwards"
    if column_type == "currency" and our_value == "-" + their_value:
        return "negative currency: mdb-reader 3.2 drops the minus sign"
    if column_type in ("text", "memo") and our_value.translate(UNASSIGNED_1252) == their_value:
        return ("unassigned Windows-1252 byte: mdb-reader writes U+FFFD, we keep the byte as "
                "the control character of the same number, as Windows does")
    return None


DETAILS = []


def digest(rows):
    return hashlib.sha256(json.dumps(rows, ensure_ascii=False).encode()).hexdigest()[:16]


def read_ours(path, table, column_names):
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    db.text_factory = str
    columns = ", ".join('"%s"' % c.replace('"', '""') for c in column_names) or "NULL"
    rows = db.execute('SELECT %s FROM "%s" ORDER BY rowid' % (columns, table.replace('"', '""')))
    result = [list(row) for row in rows]
    db.close()
    return result


def error_line(text):
    """The line of node's error output that says what went wrong."""
    lines = [line.strip() for line in text.split("\n") if line.strip()]
    for line in lines:
        if re.match(r"^\w*Error\b", line):
            return line
    return lines[-1] if lines else "no message"


def read_reference(dump, source, fixture):
    """mdb-reader's tables, and what it could not read: {table name, or None
    for the whole file: why}. Never raises: a reader that stops is a
    reference failure, not a failure of this script."""
    args = ["node", dump, source] + ([PASSWORDS[fixture]] if fixture in PASSWORDS else [])
    run = subprocess.run(args, capture_output=True, text=True)
    tables, failures = [], {}
    for line in run.stdout.split("\n"):
        if not line.strip():
            continue
        try:
            item = json.loads(line)
        except ValueError:
            failures[None] = "output that is not JSON: " + line[:80]
            continue
        if "fatal" in item:
            failures[item.get("table")] = item["fatal"]
        else:
            tables.append(item)
    if run.returncode != 0:
        failures.setdefault(None, "node stopped (exit %d): %s" % (
            run.returncode, error_line(run.stderr)))
    return tables, failures


def our_row_count(path, table):
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    count = db.execute('SELECT count(*) FROM "%s"' % table.replace('"', '""')).fetchone()[0]
    db.close()
    return count


def compare_file(command, dump, folder, fixture, work):
    """(lines, ok, reference failures) for one file."""
    lines = []
    ok = True
    source = os.path.join(folder, fixture)
    target = os.path.join(work, fixture + ".sqlite")
    run = subprocess.run([command, source, target], capture_output=True, text=True)
    tables, failures = read_reference(dump, source, fixture)
    if run.returncode != 0:
        reason = REFUSED.get(fixture)
        if not reason and failures:
            # Neither side reads the file whole: there is nothing to compare.
            why = "; ".join(("%s: %s" % (table, text)) if table else text
                            for table, text in sorted(failures.items(), key=str))
            lines.append("| %s | (all) | refused / reference failure | | not compared | "
                         "ours: %s; mdb-reader: %s |" % (fixture, run.stderr.strip(), why))
            return lines, True, 1
        lines.append("| %s | (all) | refused / %s | | %s | %s |" % (
            fixture, sum(len(t["rows"]) for t in tables),
            "known" if reason else "DIFFERENT", reason or run.stderr.strip()))
        return lines, reason is not None, 0
    db = sqlite3.connect("file:%s?mode=ro" % target, uri=True)
    our_tables = {r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")}
    db.close()
    if None in failures:
        rows = sum(our_row_count(target, name) for name in our_tables)
        lines.append("| %s | (all) | %d / reference failure | | not compared | mdb-reader: %s |" % (
            fixture, rows, failures[None]))
        return lines, True, 1
    their_tables = {t["table"] for t in tables}
    for name in sorted(failures):
        rows = our_row_count(target, name) if name in our_tables else "none"
        lines.append("| %s | %s | %s / reference failure | | not compared | mdb-reader: %s |" % (
            fixture, name, rows, failures[name]))
    for name in sorted((our_tables ^ their_tables) - set(failures)):
        lines.append("| %s | %s | only on one side | | DIFFERENT | |" % (fixture, name))
        ok = False
    for t in tables:
        if t["table"] not in our_tables:
            continue
        name, columns = t["table"], t["columns"]
        our_rows = read_ours(target, name, [c for c, _ in columns])
        notes = {}
        mine, other = [], []
        same_count = len(our_rows) == len(t["rows"])
        for our_row, their_row in zip(our_rows, t["rows"]):
            a_row, b_row = [], []
            for (column, column_type), a, b in zip(columns, our_row, their_row):
                a, b = ours(column_type, a), theirs(column_type, b)
                if column in t["errors"]:
                    reason = "mdb-reader cannot read column %s: %s" % (column, t["errors"][column])
                    notes[reason] = notes.get(reason, 0) + 1
                    a = b = "<not compared>"
                elif a != b:
                    reason = explain(fixture, name, column, column_type, a, b)
                    if reason:
                        notes["%s (%s)" % (reason, column)] = notes.get(
                            "%s (%s)" % (reason, column), 0) + 1
                        a = b = "<known difference>"
                a_row.append(a)
                b_row.append(b)
            mine.append(a_row)
            other.append(b_row)
        if any(c_type == "repid" for _, c_type in columns) and our_rows:
            notes["GUID form: mdb-reader writes the bytes in stored order, lower case, without "
                  "braces; compared in Access's form"] = len(our_rows)
        equal = same_count and mine == other
        if not equal and same_count and sorted(map(json.dumps, mine)) == sorted(
                map(json.dumps, other)):
            notes["rows in another order"] = len(mine)
            equal = True
        ok = ok and equal
        if not equal:
            shown = 0
            for index, (a_row, b_row) in enumerate(zip(mine, other)):
                for (column, _), a, b in zip(columns, a_row, b_row):
                    if a != b and shown < 3:
                        DETAILS.append("%s, %s, row %d, %s: ours %r, mdb-reader %r" % (
                            fixture, name, index + 1, column, a, b))
                        shown += 1
        note_text = "; ".join("%s: %d" % (k, v) for k, v in notes.items())
        lines.append("| %s | %s | %d / %d | %s | %s | %s |" % (
            fixture, name, len(our_rows), len(t["rows"]),
            digest(mine) if equal else digest(mine) + " / " + digest(other),
            "equal" if equal else "DIFFERENT", note_text))
    return lines, ok, len(failures)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    command, dump, folder = sys.argv[1:]
    fixtures = sorted(f for f in os.listdir(folder) if f.lower().endswith((".mdb", ".accdb")))
    print("| File | Table | Rows (ours / mdb-reader) | Digest | Values | Known differences |")
    print("|---|---|---|---|---|---|")
    all_ok = True
    not_compared = 0
    with tempfile.TemporaryDirectory() as work:
        for fixture in fixtures:
            lines, ok, failures = compare_file(command, dump, folder, fixture, work)
            all_ok = all_ok and ok
            not_compared += failures
            print("\n".join(lines))
    for line in DETAILS:
        print("- " + line)
    print()
    print("All equal, apart from the known differences." if all_ok
          else "Some values differ (see DIFFERENT).")
    if not_compared:
        print("Not compared: %d file(s) or table(s) that mdb-reader cannot read "
              "(reference failure)." % not_compared)
    return 0 if all_ok else 1


if __name__ == "__main__":
    sys.exit(main())
