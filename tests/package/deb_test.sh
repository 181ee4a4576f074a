#!/usr/bin/env bash
# The Debian package as a sysop meets it: `vormelin_VERSION_amd64.deb` from
# the `deb` build's package target passes lintian without an error or a
# warning, depends on exactly the packages that hold the shared libraries its
# programs load, installs with dpkg into a scratch root (whose package
# database is a copy of this machine's, so its dependencies are checked
# against what is installed here), puts its files where Debian puts a
# game's, runs a visit and `vormsysop list` in a door directory laid out
# from its samples, and removes and purges without leaving a file behind.
#
# usage: deb_test.sh BUILD_DIR   (a `deb` preset build after its package target)
set -euo pipefail
here=$(dirname "$0")
. "$here/common.sh"
needs_tools dpkg dpkg-deb lintian
build=$(realpath "$1")
version=$(package_version "$build")
deb=$build/vormelin_${version}_amd64.deb
[ -s "$deb" ] || fail "no $deb (cmake --build --preset deb)"
work=$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/vormelin-deb.XXXXXX")")
trap 'rm -rf "$work"' EXIT

# 1. The package's fields and lintian.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vormelin ] || fail "the package is named $(field Package)"
[ "$(field Version)" = "$version" ] || fail "the package's version is $(field Version), the build's $version"
[ "$(field Architecture)" = amd64 ] || fail "the package is for $(field Architecture)"
[ "$(field Section)" = games ] || fail "the package's section is $(field Section)"
lintian --fail-on error,warning "$deb" >"$work/lintian.out" 2>&1 ||
  fail "lintian: $(grep -E '^(E|W):' "$work/lintian.out" || cat "$work/lintian.out")"

# 2. Depends names the packages of the libraries the programs load, and no
# other.
dpkg-deb -x "$deb" "$work/unpacked"
needed=()
for program in usr/games/vormelin usr/sbin/vormsysop usr/bin/vormdict; do
  while read -r lib; do
    # Each reader takes its first line but reads to the end: a reader that
    # stops early leaves the writer a broken pipe, which pipefail would
    # make this script's exit now and then.
    path=$(ldconfig -p | awk -v l="$lib" '!found && $1 == l && /x86-64/ { print $NF; found = 1 }')
    [ -n "$path" ] || fail "$program needs $lib, which this machine does not have"
    needed+=("$(dpkg -S "$(realpath "$path")" 2>/dev/null | sed -n '1s/:.*//p' ||
                dpkg -S "$path" | sed -n '1s/:.*//p')")
  done < <(readelf -dW "$work/unpacked/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
done
want=$(printf '%s\n' "${needed[@]}" | sort -u)
got=$(field Depends | tr ',' '\n' | sed -E 's/^ *//; s/ *\(.*//' | sort -u)
[ "$want" = "$got" ] || fail "Depends is \"$(field Depends)\"; the programs load libraries of: $want"

# 3. Install into a scratch root.
root=$work/root
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates"
cp /var/lib/dpkg/status "$admin/status"
: > "$admin/available"
as_root=()
[ "$(id -u)" = 0 ] || as_root=(fakeroot)
dpkg_root() { "${as_root[@]}" dpkg --root="$root" --log=/dev/null --force-not-root "$@"; }
dpkg_root -i "$deb" >"$work/dpkg.out" 2>&1 || fail "dpkg -i: $(cat "$work/dpkg.out")"
dpkg_root -s vormelin | grep -qx 'Status: install ok installed' || fail "dpkg does not list vormelin as installed"
expect_files "$root" usr/games/vormelin usr/sbin/vormsysop usr/bin/vormdict \
  usr/share/games/vormelin/vormel.cfg usr/share/games/vormelin/vormelin.ini.sample \
  usr/share/games/vormelin/help.txt usr/share/games/vormelin/title.ans usr/share/games/vormelin/english.dic \
  usr/share/doc/vormelin/copyright usr/share/doc/vormelin/changelog.gz usr/share/doc/vormelin/SYSOP.md \
  usr/share/doc/vormelin/examples/vormelin.cron usr/share/doc/vormelin/examples/vormelin-nightly.service \
  usr/share/doc/vormelin/examples/vormelin-nightly.timer
grep -q 'License: SCOWL' "$root/usr/share/doc/vormelin/copyright" || fail "the copyright file does not give SCOWL's licence"
check_versions "$root/usr/sbin/vormsysop" "$root/usr/bin/vormdict" "$version"
check_manpages "$root/usr/share/man"

# 4. A door directory from the installed samples: the nightly samples, a
# visit and the list.
door=$work/door
lay_out_door "$root/usr/share/games/vormelin" "$door" "$build"
check_nightly_samples "$root/usr/share/doc/vormelin/examples" /usr/sbin/vormsysop "$root/usr/sbin/vormsysop" "$door"
check_visit "$door" "$version" "$root/usr/games/vormelin"
check_list "$root/usr/sbin/vormsysop" -d "$door"

# 5. Remove, then purge: nothing of the package is left, the door directory
# is the sysop's and stays.
dpkg_root -r vormelin >"$work/dpkg.out" 2>&1 || fail "dpkg -r: $(cat "$work/dpkg.out")"
dpkg_root -P vormelin >"$work/dpkg.out" 2>&1 || fail "dpkg -P: $(cat "$work/dpkg.out")"
left=$(cd "$root" && find . -mindepth 1 -not -path './var' -not -path './var/lib' -not -path './var/lib/dpkg' \
  -not -path './var/lib/dpkg/*')
[ -z "$left" ] || fail "the purge left behind: $left"
! dpkg_root -s vormelin 2>/dev/null | grep -q '^Status: install' || fail "dpkg still lists vormelin after the purge"
[ -s "$door/GAME001.DAT" ] && [ -s "$door/VORMELIN.LOG" ] || fail "removing the package touched the door directory"
echo "vormelin_${version}_amd64.deb: lintian clean, installed, visited, removed and purged"
