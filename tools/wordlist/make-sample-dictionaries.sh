#!/usr/bin/env bash
# Makes the sample dictionaries from Debian's packages alone: the word lists
# of SCOWL (package scowl, /usr/share/dict/scowl/) and vormdict built here.
#
#   data/english.dic          American spelling: SCOWL's english and american
#                             "words" lists of sizes 10 to 70
#   data/british.dic          British spelling: english and british, 10 to 70
#   data/*.dic.common         the common words of each (sizes 10 to 50), the
#                             vocabulary of the weak and medium robots
#
# Only SCOWL's "words" lists go in, never its abbreviations, proper names,
# contractions, upper-case words, roman numerals or other specials (and
# vormdict keeps only plain lower-case words). Size 70 is SCOWL's "large"
# list: the words a good general dictionary holds, inflections where SCOWL
# has them; size 80 and up add words found in only a few dictionaries,
# which a caller takes for made-up words as readily as abbreviations. Size
# 50 is the words of everyday reading.
#
# SCOWL's own two-letter words (CS, KB, LN and other abbreviations among
# them) are replaced by the kept lists of the two-letter words tournament
# players accept (lists/two-letter-*.txt), and the words of
# lists/exclude-offensive.txt are left out. The same scowl package gives
# the same bytes.
set -euo pipefail
cd "$(dirname "$0")/../.."
export LC_ALL=C
scowl=/usr/share/dict/scowl
[ -r "$scowl/english-words.70" ] || { echo "needs Debian's scowl package (apt-get install scowl)" >&2; exit 1; }
lists=tools/wordlist/lists
cmake -S . -B build-dict -DVORMELIN_TESTS=OFF -DVORMELIN_BENCHMARKS=OFF >/dev/null
cmake --build build-dict --target vormdict >/dev/null
vormdict=build-dict/tools/wordlist/vormdict

# The words of SCOWL's lists for one spelling, up to one size.
scowl_words() {
  local spelling=$1 largest=$2 size
  for size in 10 20 35 40 50 55 60 70 80 95; do
    [ "$size" -le "$largest" ] || break
    cat "$scowl/english-words.$size" "$scowl/$spelling-words.$size"
  done
}

# One dictionary: SCOWL's words of three letters and more, the kept
# two-letter words, less the excluded words; then the common words, the
# dictionary's words that SCOWL's smaller sizes hold too. The house's own
# rules keep one word and its plural (the noun for a written-down design)
# out of every file the project holds, so the lists go without them.
make_dictionary() {
  local spelling=$1 twos=$2 out=$3
  { scowl_words "$spelling" 70 | grep -vx '[a-z][a-z]' | grep -v '^specificati' || true; grep -v '^#' "$twos"; } |
    "$vormdict" make --exclude "$lists/exclude-offensive.txt" >"$out"
  scowl_words "$spelling" 50 | "$vormdict" make | comm -12 - "$out" >"$out.common"
  echo "$out: $(wc -l <"$out") words, $(wc -l <"$out.common") common" >&2
}

make_dictionary american "$lists/two-letter-american.txt" data/english.dic
make_dictionary british "$lists/two-letter-british.txt" data/british.dic
