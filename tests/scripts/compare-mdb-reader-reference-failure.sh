#!/usr/bin/env bash
# Where mdb-reader cannot read a file, or one of its tables, the comparison
# says so ("reference failure") and goes on; it never stops with a traceback.
# A stand-in for mdb-reader's dump plays each failure, so no package is needed.
# usage: compare-mdb-reader-reference-failure.sh COMPARE_PY IMPORT_COMMAND FIXTURE_FOLDER
set -uo pipefail
compare=$1 import=$2 fixtures=$3
if ! command -v node >/dev/null 2>&1; then
    echo "Skipped here: node is not installed"
    exit 77
fi
if [[ ! -f $fixtures/bigint.accdb || ! -f $fixtures/currency.accdb ]]; then
    echo "Skipped here: the shared Access fixtures are not here ($fixtures)"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/files"
ln -s "$fixtures/bigint.accdb" "$fixtures/currency.accdb" "$work/files/"
fail() {
    echo "FAIL: $1"
    echo "$output"
    exit 1
}

# mdb-reader stops with an error of its own on one file, and cannot read a
# table of the other.
cat >"$work/dump.mjs" <<'JS'
const file = process.argv[2];
if (file.endsWith("bigint.accdb")) throw new Error("Page 87 does not exist");
console.log(JSON.stringify({ table: "Table", fatal: "Wrong page type. Expected 1 but received 231." }));
JS
output=$(python3 "$compare" "$import" "$work/dump.mjs" "$work/files" 2>&1)
status=$?
[[ $output != *Traceback* ]] || fail "the comparison stopped with a traceback"
[[ $status == 0 ]] || fail "a reference failure is not a difference (exit $status)"
grep -qF '| bigint.accdb | (all) | 1 / reference failure | | not compared | mdb-reader: node stopped (exit 1): Error: Page 87 does not exist |' <<<"$output" \
    || fail "the file mdb-reader stops on is not reported"
grep -qF '| currency.accdb | Table | 1 / reference failure | | not compared | mdb-reader: Wrong page type. Expected 1 but received 231. |' <<<"$output" \
    || fail "the table mdb-reader cannot read is not reported"
grep -qF 'Not compared: 2 file(s) or table(s) that mdb-reader cannot read (reference failure).' <<<"$output" \
    || fail "the summary does not count the reference failures"

# The rows mdb-reader reads are shown, not the count the table stores.
cat >"$work/dump.mjs" <<'JS'
const file = process.argv[2];
const table = file.endsWith("bigint.accdb")
    ? { table: "Table", rowCount: 0, columns: [["ID", "long"], ["Numeric", "bigint"]],
        rows: [[1, { bigint: "42" }]], errors: {} }
    : { table: "Table", rowCount: 5, columns: [["ID", "long"], ["Money", "currency"]],
        rows: [[1, "42"]], errors: {} };
console.log(JSON.stringify(table));
JS
output=$(python3 "$compare" "$import" "$work/dump.mjs" "$work/files" 2>&1)
grep -qF '| bigint.accdb | Table | 1 / 1 |' <<<"$output" || fail "a stored count of 0 is shown"
grep -qF '| currency.accdb | Table | 1 / 1 |' <<<"$output" || fail "a stored count of 5 is shown"
echo "PASS: reference failures are reported and the rows read are shown"
