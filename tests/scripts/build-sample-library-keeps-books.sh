#!/usr/bin/env bash
# A sample book that is already there, older than the sample tool, is kept
# as it is: the reader's notes are in it.
# usage: build-sample-library-keeps-books.sh SCRIPT BUILD_DIR
set -euo pipefail
script=$1 build_dir=$2
if ! command -v bible >/dev/null 2>&1; then
    echo "Skipped here: the command 'bible' (Debian package bible-kjv) is missing"
    exit "${ORVALIS_TEST_SKIPPED:?}"
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for book in 95kjv.mdb 95kjvnt.mdb; do
    echo "a book with the reader's notes" >"$out/$book"
    touch -d '2000-01-01' "$out/$book"
done
"$script" "$build_dir" "$out"
for book in 95kjv.mdb 95kjvnt.mdb; do
    if [[ $(cat "$out/$book") != "a book with the reader's notes" ]]; then
        echo "FAIL: $book was replaced"
        exit 1
    fi
done
echo "PASS: existing sample books are kept"

# A second --rebuild keeps the backup of the first one as well: each old book
# holds its own notes.
echo "notes kept by the first rebuild" >"$out/95kjvnt.mdb"
"$script" --rebuild "$build_dir" "$out" >/dev/null
echo "notes typed after the first rebuild" >"$out/95kjvnt.mdb"
"$script" --rebuild "$build_dir" "$out" >/dev/null
for notes in "notes kept by the first rebuild" "notes typed after the first rebuild"; do
    if ! grep -qx "$notes" "$out"/95kjvnt.mdb.old*; then
        echo "FAIL: a second --rebuild lost the book holding \"$notes\""
        exit 1
    fi
done
echo "PASS: every rebuild keeps the book it replaces"
