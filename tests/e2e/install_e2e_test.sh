#!/usr/bin/env bash
# A sysop's first install: `cmake --install` into a fresh prefix, a door
# directory laid out from it with the one-line copy of the sysop guide, and a
# caller's visit there (title screen declined, empty comment). Every file the
# install and the visit create, change or remove is traced with strace and
# must lie inside the prefix or the door directory (the install's manifest in
# the build folder aside, which cmake itself keeps).
#
# usage: install_e2e_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
work=$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/vormelin-install.XXXXXX")")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
door=$work/door
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "$0")/needs_tools.sh"
needs_tools strace

# The system calls that change the file system; `written_paths` prints the
# paths they touched (as the trace has them, relative ones too).
traced='open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,rmdir,link,linkat,symlink,symlinkat,truncate,chmod,fchmodat,chown,lchown,fchownat,utimensat,utime,utimes'
written_paths() {
  local trace=$1
  grep -v -- ' = -1 ' "$trace" | grep -Ev '(open|openat)\(' | grep -Eo '"[^"]*"' | tr -d '"' || true
  grep -v -- ' = -1 ' "$trace" | grep -E '(open|openat|creat)\(' |
    grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|creat\(' | grep -Eo '"[^"]*"' | tr -d '"' || true
}
check_inside() {
  local trace=$1 cwd=$2; shift 2
  local p abs ok dir
  while IFS= read -r p; do
    [ -z "$p" ] && continue
    case $p in /*) abs=$p ;; *) abs=$cwd/$p ;; esac
    abs=$(realpath -m -- "$abs")
    ok=no
    for dir in "$@"; do
      case $abs in "$dir"|"$dir"/*) ok=yes ;; esac
    done
    case $abs in /dev/null|/dev/tty|/dev/pts/*) ok=yes ;; esac
    [ $ok = yes ] || fail "$(basename "$trace") wrote outside the prefix and the door directory: $abs"
  done < <(written_paths "$trace")
}

# 1. Install.
(cd "$work" && strace -f -qq -o "$work/install.trace" -e trace="$traced" \
  cmake --install "$build" --prefix "$prefix" >/dev/null)
for f in bin/vormelin bin/vormdict bin/vormsysop share/vormelin/vormel.cfg share/vormelin/vormelin.ini.sample \
         share/vormelin/title.ans \
         share/vormelin/scramble.ans share/vormelin/a.ans share/vormelin/z.ans \
         share/vormelin/help.txt share/vormelin/english.dic share/doc/vormelin/SYSOP.md; do
  [ -s "$prefix/$f" ] || fail "the install has no $f"
done
[ -x "$prefix/bin/vormelin" ] || fail "bin/vormelin is not executable"
check_inside "$work/install.trace" "$work" "$prefix" "$build/install_manifest.txt"
"$prefix/bin/vormdict" check "$prefix/share/vormelin/english.dic" >/dev/null ||
  fail "the installed word list does not pass vormdict check"

# 2. The door directory, as docs/SYSOP.md lays it out.
mkdir -p "$door" && cp -rn "$prefix/share/vormelin/." "$door/"
"$(dirname "$0")/../../scripts/door-sys.sh" 'Install Tester' 'Real Name' > "$door/DOOR.SYS"
before=$(cd "$prefix" && find . -type f -exec md5sum {} + | sort)

# 3. A visit there over pipes: decline the title, send an empty comment.
export ASAN_OPTIONS=detect_leaks=0   # LeakSanitizer cannot run under ptrace
(cd "$door" && printf 'n\r' | timeout 20 strace -f -qq -o "$work/visit.trace" -e trace="$traced" \
  "$prefix/bin/vormelin" -D DOOR.SYS > "$work/visit.out" 2>&1) || fail "the visit ended with status $?"
grep -q 'Continue?  <Y/N>' "$work/visit.out" || fail "no title screen; the caller saw: $(cat -v "$work/visit.out")"
grep -q 'Thank You Install Tester' "$work/visit.out" || fail "the visit did not end through the comment prompt"
log=$(find "$door" -maxdepth 1 -iname log.txt)
[ -n "$log" ] || fail "no log.txt in the door directory"
cmp -s <(head -c 32 "$log") <(printf 'Install Tester'; head -c 16 /dev/zero; printf '\r\n') ||
  fail "log.txt does not begin with the caller's 30-byte name entry"
check_inside "$work/visit.trace" "$door" "$door"
after=$(cd "$prefix" && find . -type f -exec md5sum {} + | sort)
[ "$before" = "$after" ] || fail "the visit changed files under the prefix"
echo "install and visit stayed inside $prefix and $door"
