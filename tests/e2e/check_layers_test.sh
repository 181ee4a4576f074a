#!/usr/bin/env bash
# scripts/check-layers.py on small planted source trees: a sound tree
# passes; the operating system's headers outside platform/ (POSIX and
# Linux ones of every kind the door might reach for), a folder using one
# above it, and two files including each other are each a fault that names
# the file.
#
# usage: check_layers_test.sh BUILD_DIR (unused)
set -euo pipefail
script=$(realpath "$(dirname "$0")/../../scripts/check-layers.py")
work=$(mktemp -d "${TMPDIR:-/tmp}/vormelin-layers.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A tree of its own for each case: platform/ and store/ headers, with `line`
# added to store/text.cpp.
plant() {
  rm -rf "$work/src" && mkdir -p "$work/src/platform" "$work/src/store" "$work/src/rules"
  printf '#include <unistd.h>\n#include <langinfo.h>\n' >"$work/src/platform/files.cpp"
  printf '#pragma once\n' >"$work/src/platform/files.h"
  printf '#include <string>\n#include <cstring>\n#include "platform/files.h"\n%s\n' "$1" >"$work/src/store/text.cpp"
  printf '#pragma once\n' >"$work/src/rules/rules.h"
}
run() { set +e; python3 "$script" "$work/src" >"$work/out" 2>&1; echo $?; set -e; }

plant ""
[ "$(run)" = 0 ] || fail "a sound tree: $(cat "$work/out")"

for header in unistd.h langinfo.h strings.h sched.h spawn.h syslog.h netdb.h glob.h fnmatch.h sys/stat.h \
              linux/fs.h netinet/in.h; do
  plant "#include <$header>"
  [ "$(run)" = 1 ] || fail "<$header> in store/ passed"
  grep -q "^store/text.cpp:4: <$header> is the platform's to include$" "$work/out" || fail "<$header>: $(cat "$work/out")"
done

plant '#include "rules/rules.h"'
[ "$(run)" = 1 ] || fail "store/ using rules/ passed"
grep -q 'store/ may not use rules/' "$work/out" || fail "store/ using rules/: $(cat "$work/out")"

plant ""
printf '#pragma once\n#include "store/b.h"\n' >"$work/src/store/a.h"
printf '#pragma once\n#include "store/a.h"\n' >"$work/src/store/b.h"
[ "$(run)" = 1 ] || fail "an include loop passed"
grep -q '^include loop: store/a.h -> store/b.h -> store/a.h$' "$work/out" || fail "include loop: $(cat "$work/out")"
echo "check-layers: all checks passed"
