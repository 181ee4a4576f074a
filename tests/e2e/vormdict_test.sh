#!/usr/bin/env bash
# vormdict as a sysop runs it: --help on the program and each command exits
# 0, bad usage 2; make with --exclude (twice), --min and --max keeps what a
# game needs of a word list; check passes a sound list with its warnings
# (exit 0) and fails a broken one (exit 1), one without a word or one that
# is no file; a list that cannot be written fails make.
#
# usage: vormdict_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
tool=$build/tools/wordlist/vormdict
[ -x "$tool" ] || { echo "SKIP: vormdict is not built" >&2; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/vormelin-vormdict.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
status() { set +e; "$@" >"$work/out" 2>"$work/err"; echo $?; set -e; }

for command in "" make check; do
  [ "$(status "$tool" $command --help)" = 0 ] || fail "vormdict $command --help did not exit 0"
  grep -q -i usage "$work/out" || fail "vormdict $command --help printed no usage"
done
printf 'cat\n' >"$work/one.txt"
for bad in "" "frobnicate" "check" "make --min 1" "make --max 16" "make --min 5 --max 4 $work/one.txt" \
           "make --exclude $work/none.txt $work/one.txt" "make $work/none.txt"; do
  [ "$(status "$tool" $bad)" = 2 ] || fail "vormdict $bad did not exit 2: $(cat "$work/err")"
done

# Two sources, two exclusion files: the words after --exclude are files of
# words to leave out, the others sources.
printf 'cat\nCats\nox\nkb\nsh\nbad\nwords\nzebras\nqi\n' >"$work/a.txt"
printf 'dog\r\nbads\r\nhm\r\nstrengths\r\n' >"$work/b.txt"
printf '# offensive words\nBAD\nbads\n' >"$work/x1.txt"
printf 'dog\n' >"$work/x2.txt"
[ "$(status "$tool" make --exclude "$work/x1.txt" "$work/a.txt" --exclude "$work/x2.txt" "$work/b.txt" --max 6)" = 0 ] ||
  fail "make: $(cat "$work/err")"
[ "$(cat "$work/out")" = "$(printf 'CAT\nHM\nOX\nQI\nSH\nWORDS\nZEBRAS')" ] || fail "make wrote: $(cat "$work/out")"
grep -q "7 words" "$work/err" || fail "make did not count its words: $(cat "$work/err")"
[ "$(status "$tool" make --min 3 --keep-vowelless "$work/a.txt")" = 0 ] || fail "make --min 3"
[ "$(cat "$work/out")" = "$(printf 'BAD\nCAT\nWORDS\nZEBRAS')" ] || fail "make --min 3 wrote: $(cat "$work/out")"
[ "$(printf 'ox\nkb\n' | "$tool" make --keep-vowelless 2>/dev/null)" = "$(printf 'KB\nOX')" ] ||
  fail "make from standard input with --keep-vowelless"

# A list that cannot be written (a full disk) fails make, is not counted
# as made, and is said to be lost.
if [ -w /dev/full ]; then
  set +e; "$tool" make "$work/a.txt" >/dev/full 2>"$work/err"; rc=$?; set -e
  [ "$rc" = 1 ] || fail "make to a full disk exited $rc"
  grep -q '^vormdict: standard output could not be written whole' "$work/err" || fail "make to a full disk: $(cat "$work/err")"
  ! grep -q 'words' "$work/err" || fail "make to a full disk counted its words: $(cat "$work/err")"
fi

# check: warnings leave the exit status 0, problems make it 1.
printf 'CAT\nCS\nXIV\nZEBRA\n' >"$work/warn.dic"
[ "$(status "$tool" check "$work/warn.dic")" = 0 ] || fail "check of a sound list with warnings: $(cat "$work/out")"
grep -q 'warn.dic:2: warning: "CS": no vowel' "$work/out" || fail "no vowel warning: $(cat "$work/out")"
grep -q 'warn.dic:3: warning: "XIV": a roman numeral' "$work/out" || fail "no numeral warning: $(cat "$work/out")"
grep -q 'fine (2 warnings)' "$work/out" || fail "check summary: $(cat "$work/out")"
# A directory or a FIFO under a list's name is no list: check says so and
# fails (a directory once passed as an empty list, a FIFO held the tool).
mkdir "$work/dir.dic"
mkfifo "$work/fifo.dic"
for odd in dir.dic fifo.dic; do
  [ "$(status timeout 10 "$tool" check "$work/$odd")" = 1 ] || fail "check of $odd did not exit 1: $(cat "$work/out")"
  grep -q "^vormdict: cannot read $work/$odd: not a plain file" "$work/err" || fail "check of $odd: $(cat "$work/err")"
done
# A list without a word the door can play fails, with one line that says
# so before the lines' own problems.
: >"$work/empty.dic"
printf 'A\nB\n' >"$work/letters.dic"
for list in empty.dic letters.dic; do
  [ "$(status "$tool" check "$work/$list")" = 1 ] || fail "check of $list did not exit 1: $(cat "$work/out")"
  [ "$(head -n 1 "$work/out")" = "$work/$list: holds no word of 2 to 15 letters a to z, so every word played with it is refused" ] ||
    fail "check of $list: $(cat "$work/out")"
  ! grep -q fine "$work/out" || fail "check of $list called it fine: $(cat "$work/out")"
done
printf 'ZEBRA\nCAT\n' >"$work/bad.dic"
[ "$(status "$tool" check "$work/bad.dic")" = 1 ] || fail "check of an unsorted list did not exit 1"
echo "vormdict: all checks passed"
