#!/usr/bin/env bash
# Regenerates the sample dictionaries from Debian's word lists (wamerican-large, wbritish-large) with vormdict.
set -euo pipefail; cd "$(dirname "$0")/../.."; cmake -S . -B build-dict -DVORMELIN_TESTS=OFF -DVORMELIN_BENCHMARKS=OFF >/dev/null && cmake --build build-dict --target vormdict >/dev/null && build-dict/tools/wordlist/vormdict make /usr/share/dict/american-english-large > data/english.dic && build-dict/tools/wordlist/vormdict make /usr/share/dict/british-english-large > data/british.dic
