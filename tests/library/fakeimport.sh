#!/bin/sh
# Stands in for orvalis-import in the tests of adding books: it answers
# --list-sword, prints "N%" lines and a report as the importer does, and
# "imports" a source by copying a ready book: a file source is itself a
# test book under another name, a module NAME is $ORVALIS_FAKE_MODULES/NAME.mdb.
# A source whose name holds "slow" never ends, "broken" fails, "locked"
# wants the password "secret", read from standard input.
if [ "$1" = "--list-sword" ]; then
    printf 'KJV\tKing James Version (1769)\ten\tBible\t0\n'
    printf 'HebModern\tModern Hebrew Bible\the\tBible\t0\n'
    printf 'Lock\tA locked module\ten\tBible\t1\n'
    exit 0
fi
[ "$1" = "--progress" ] && shift
# The program gives a password on standard input, never among the
# arguments, which other users can read.
password=
if [ "$1" = "--password-stdin" ]; then
    IFS= read -r password
    shift
fi
[ $# -eq 2 ] || { echo "usage: orvalis-import [--progress] SOURCE BOOK" >&2; exit 2; }
source=$1
book=$2
temporary="$(dirname "$book")/.$(basename "$book").Xq9T2a.importing"
case "$source" in
sword:*) from="$ORVALIS_FAKE_MODULES/${source#sword:}.mdb" ;;
*) from=$source ;;
esac
case "$source" in
*locked*)
    if [ "$password" != secret ]; then
        echo "$source: a password is needed, or the one given is wrong" >&2
        exit 4
    fi
    ;;
*broken*)
    echo "$source: holds no text; it may be scanned pages" >&2
    exit 1
    ;;
esac
cp "$from" "$temporary" || exit 1
for percent in 0 10 25 50 75 90 100; do
    echo "$percent%"
    case "$source" in
    *slow*) [ $percent -eq 25 ] && while :; do sleep 0.05; done ;;
    esac
done
mv "$temporary" "$book"
echo "3 paragraphs, 1 sections, printed pages 1-3 laid out (the document records none)"
