#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the trial visit need,
# when any is missing. Uses sudo when not root. libclang-rt-dev holds
# libFuzzer and clang's sanitizer runtimes, which clang only recommends (an
# install without recommends would leave the fuzz targets unlinkable).
set -euo pipefail
need=(cmake g++ clang libclang-rt-dev make libgtest-dev libbenchmark-dev libinih-dev faketime socat telnet tmux
      ansilove hyperfine luit python3 strace time wamerican-large wamerican-huge wbritish-large)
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
