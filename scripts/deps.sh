#!/usr/bin/env bash
# Installs the Debian packages a task needs, when any is missing. Uses sudo
# when not root.
#
#   scripts/deps.sh play   what ./play needs: a visit of the door built here
#   scripts/deps.sh test   everything else too: what ./test (and CI), the
#                          benchmarks, the fuzzers and the screenshots need
#
# libclang-rt-dev holds libFuzzer and clang's sanitizer runtimes, which clang
# only recommends (an install without recommends would leave the fuzz targets
# unlinkable).
set -euo pipefail
# The compiler and build tools, libinih (the door reads vormelin.ini with
# it), libxxhash (the robot's word graph cache is checked against its list
# with XXH3, used from the header alone), CLI11 and nlohmann-json (the
# command line and the JSON of the sysop's tool vormsysop, built and
# installed with the door), libsodium (league packets are signed with its
# Ed25519; its static archive goes into the door), and luit, through which ./play shows the door's
# code page 437 on a UTF-8 terminal.
play=(cmake g++ make luit libinih-dev libxxhash-dev libcli11-dev nlohmann-json3-dev libsodium-dev)
# Test libraries; clang for the fuzzers; the tools the end-to-end scripts
# drive the door with (socat, telnet, tmux, strace); the benchmarks' tools
# and word lists (hyperfine, /usr/bin/time, xxd, python3, wamerican-huge);
# ansilove for the screenshots; SCOWL, the word lists the sample dictionaries
# are made from (tools/wordlist/make-sample-dictionaries.sh); binkd, the
# mailer the league's end-to-end test carries packets with; Eigen for the
# fit of tools/robot/train_leaves (the expert's leave table).
test=("${play[@]}" libgtest-dev libbenchmark-dev libeigen3-dev clang libclang-rt-dev socat telnet tmux strace
      hyperfine time xxd python3 ansilove wamerican-huge scowl binkd)
# The release packages and their tests: scdoc (the manual pages), dpkg-dev
# (dpkg-shlibdeps, dpkg-buildflags), lintian, fakeroot, man-db and
# bsdextrautils (man, col: the pages rendered) and systemd (systemd-analyze
# verify on the timer's units).
test+=(scdoc dpkg-dev lintian fakeroot man-db bsdextrautils systemd)
case "${1:-}" in
  play) need=("${play[@]}") ;;
  test) need=("${test[@]}") ;;
  *) echo "usage: scripts/deps.sh play|test" >&2; exit 2 ;;
esac
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing Debian packages: ${missing[*]}" >&2
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
    echo "Please install as root: apt-get install ${missing[*]}" >&2; exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}" >/dev/null
