#!/usr/bin/env bash
# The release archive as a sysop meets it: `vormelin-VERSION-linux-x86_64.tar.gz`
# from the build's package target, unpacked into an empty directory, holds
# the three programs, the sample door files, the guide, the licences, the
# changelog, the manual pages and the nightly-work samples. The programs are
# static: they carry no program interpreter and need no shared library, and
# (as root) they run a visit and `vormsysop list` in a chroot that holds
# nothing but the unpacked tree and a door directory laid out from it.
#
# usage: tarball_test.sh BUILD_DIR   (a release build after its package target)
set -euo pipefail
here=$(dirname "$0")
. "$here/common.sh"
build=$(realpath "$1")
version=$(package_version "$build")
name=vormelin-$version-linux-x86_64
archive=$build/$name.tar.gz
[ -s "$archive" ] || fail "no $archive (cmake --build $build --target package)"
work=$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/vormelin-tarball.XXXXXX")")
trap 'rm -rf "$work"' EXIT

# The door directory is the chroot's root, so the door starts in it; the
# tree is unpacked beside the door's files, as into any empty directory.
root=$work/root
mkdir -p "$root/opt"
tar -xzf "$archive" -C "$root/opt"
[ "$(ls "$root/opt")" = "$name" ] || fail "the archive does not unpack into one directory $name: $(ls "$root/opt")"
tree=$root/opt/$name
expect_files "$tree" bin/vormelin bin/vormsysop bin/vormdict \
  share/vormelin/vormel.cfg share/vormelin/vormelin.ini.sample share/vormelin/help.txt \
  share/vormelin/title.ans share/vormelin/scramble.ans share/vormelin/a.ans share/vormelin/z.ans \
  share/vormelin/english.dic share/vormelin/british.dic \
  share/doc/vormelin/SYSOP.md share/doc/vormelin/LICENSE share/doc/vormelin/copyright \
  share/doc/vormelin/CHANGELOG.md share/doc/vormelin/examples/vormelin.cron \
  share/doc/vormelin/examples/vormelin-nightly.service share/doc/vormelin/examples/vormelin-nightly.timer
grep -q "^## $version - " "$tree/share/doc/vormelin/CHANGELOG.md" || fail "CHANGELOG.md has no section for $version"
grep -q 'License: SCOWL' "$tree/share/doc/vormelin/copyright" || fail "the copyright file does not give SCOWL's licence"

for program in vormelin vormsysop vormdict; do
  [ -x "$tree/bin/$program" ] || fail "bin/$program is not executable"
  ! readelf -lW "$tree/bin/$program" | grep -q INTERP || fail "bin/$program asks for a program interpreter"
  ! readelf -dW "$tree/bin/$program" | grep -q NEEDED || fail "bin/$program needs a shared library"
done
check_versions "$tree/bin/vormsysop" "$tree/bin/vormdict" "$version"
check_manpages "$tree/share/man"

lay_out_door "$tree/share/vormelin" "$root" "$build"
check_nightly_samples "$tree/share/doc/vormelin/examples" /opt/vormelin/bin/vormsysop "$tree/bin/vormsysop" "$root"
if [ "$(id -u)" = 0 ]; then
  check_visit "$root" "$version" chroot "$root" "/opt/$name/bin/vormelin"
  check_list chroot "$root" "/opt/$name/bin/vormsysop" -d / 
  echo "the unpacked archive ran a visit and vormsysop list in a chroot with no library"
else
  check_visit "$root" "$version" "$tree/bin/vormelin"
  check_list "$tree/bin/vormsysop" -d "$root"
  echo "the unpacked archive ran a visit and vormsysop list (not root: no chroot, the programs checked static)"
fi
