#!/bin/sh
# Run by ctest after its summary (CTEST_CUSTOM_POST_TEST): names each test of
# the run that skipped, with the reasons it gave on its "Skipped here:" lines.
# ctest is still writing the log of the run then, as LastTest.log.tmp.
# usage: skip-reasons.sh BUILD_DIR/Testing/Temporary/LastTest.log
log=$1.tmp
[ -r "$log" ] || log=$1
[ -r "$log" ] || exit 0
awk '
    /^[0-9]+\/[0-9]+ Test: / { test = $3 }
    /^Skipped here: / {
        if (!shown++) print "\nWhy the skipped tests skipped:"
        print "\t" test ": " substr($0, 15)
    }
' "$log"
