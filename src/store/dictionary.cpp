// Dictionary lookup: a sorted plain-text word list, one word per line,
// searched either by bisecting the file by byte position or by scanning it
// from the start.
//
// The dictionaries are sysops' DOS text files, so the file is read the way a
// DOS text-mode stream reads it: every CR is dropped, a Ctrl-Z ends the text,
// and seek positions are raw byte offsets into the file. The stream below
// gives exactly those semantics on the raw bytes, but fetches them in small
// windows around the spot being read, so a probe costs one short read rather
// than a whole buffer per byte of its walk back to the line start.
#include "store/dictionary.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/files.h"

namespace {

// Dictionary words are at most this long; the word buffer holds no more.
constexpr int kWordMax = 20;
// Bisection stops once the window between lo and hi is this small.
constexpr std::int64_t kFinalWindow = 200;
// Bytes fetched around a bisection probe, and per read when going forward.
constexpr long kProbeWindow = 128;
constexpr long kBisectForward = 256;
constexpr long kScanForward = 16384;
constexpr long kBufferSize = kScanForward;

constexpr int kEnd = -1;  // end of the text (file end or Ctrl-Z)
constexpr int kCtrlZ = 26;
// The peek of the bisection takes a byte of value 255 for the end as well.
bool ends_text(int c) { return c == kEnd || c == 255; }

LookupStats stats;

bool is_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int fold_upper(int c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }
int fold_lower(int c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }
unsigned char upper_byte(char c) { return static_cast<unsigned char>(fold_upper(static_cast<unsigned char>(c))); }

// Case-insensitive comparison: a to z folded to A to Z, unsigned bytes, the
// difference of the first pair that differs; a prefix sorts first.
int compare_words(const char* a, const char* b) {
  for (;; ++a, ++b) {
    int ca = upper_byte(*a);
    int cb = upper_byte(*b);
    if (ca != cb || ca == 0) return ca - cb;
  }
}

// One word read from the dictionary. A word longer than the buffer keeps its
// first kWordMax characters and is marked cut; the rest of it is skipped.
struct Token {
  char text[kWordMax + 1] = {};
  bool cut = false;
};

// The looked-up word against a dictionary word. A cut dictionary word is
// longer than any word that matches its first kWordMax characters, so it
// sorts after such a word (and is never found: words on the board have at
// most 15 letters anyway).
int compare_to_token(const char* word, const Token& token) {
  int r = compare_words(word, token.text);
  if (r == 0 && token.cut) r = -1;
  return r;
}

// A text-mode read stream over the dictionary file.
class DictStream {
 public:
  DictStream(files::ReadFile& file, long forward_window) : file_(file), forward_(forward_window) {}

  void seek(std::int64_t offset) {
    pos_ = offset;
    eof_ = false;
  }
  bool eof() const { return eof_; }

  // The next character: CRs are passed over, Ctrl-Z and the file's end give
  // kEnd (and the stream stays there).
  int get() {
    last_ = pos_;
    last_result_ = next();
    return last_result_;
  }
  // Seeks one byte back from where the last get() began and reads there.
  // A CR on that byte is dropped, so the read gives what the last one gave
  // and ends where it ended: the walk back over a run of CRs needs no
  // reading forward again.
  int get_one_back() {
    const std::int64_t at = last_ - 1;
    if (raw(at) == '\r') {
      last_ = at;
      return last_result_;
    }
    seek(at);
    return get();
  }
  // Puts back the character that get() just returned.
  void unget() { pos_ = last_; }
  int peek() {
    int c = get();
    if (c != kEnd) unget();
    return c;
  }

  // Reads the next whitespace-delimited word. When only whitespace is left
  // before the end, returns false and leaves the token as it was.
  bool read_word(Token& token) {
    int c;
    do {
      c = get();
    } while (c != kEnd && is_space(c));
    if (c == kEnd) return false;
    int n = 0;
    token.cut = false;
    while (c != kEnd && !is_space(c)) {
      if (n < kWordMax) {
        token.text[n++] = static_cast<char>(c);
      } else {
        token.cut = true;
      }
      c = get();
    }
    token.text[n] = '\0';
    if (c != kEnd) unget();
    return true;
  }

 private:
  // The byte at an offset, or kEnd past the file's data.
  int raw(std::int64_t offset) {
    if (offset >= start_ && offset < start_ + length_) {
      return static_cast<unsigned char>(buffer_[offset - start_]);
    }
    load(offset);
    if (offset >= start_ && offset < start_ + length_) {
      return static_cast<unsigned char>(buffer_[offset - start_]);
    }
    return kEnd;
  }

  int next() {
    for (;;) {
      int b = raw(pos_);
      if (b == kEnd || b == kCtrlZ) {
        eof_ = true;
        return kEnd;
      }
      ++pos_;
      if (b != '\r') return b;
    }
  }

  // Fetches a window holding the offset: ahead of it when reading on
  // forward, behind it when walking back, around it for a fresh probe. A
  // run of reads going on the same way doubles its window each time, so a
  // walk back over a long line or a scan of a long stretch takes few reads.
  void load(std::int64_t offset) {
    std::int64_t from;
    long count;
    if (length_ > 0 && offset == start_ + length_) {
      count = run_ > 0 ? std::min(2 * last_count_, kBufferSize) : forward_;
      from = offset;
      ++run_;
    } else if (length_ > 0 && offset == start_ - 1) {
      count = run_ > 0 ? std::min(2 * last_count_, kBufferSize) : kProbeWindow;
      // One byte past the offset too: a CR there is followed by its LF.
      from = offset - (count - 2);
      ++run_;
    } else {
      from = offset - kProbeWindow / 2;
      count = kProbeWindow;
      run_ = 0;
    }
    if (from < 0) from = 0;
    last_count_ = count;
    long n = file_.read_at(from, buffer_, static_cast<std::size_t>(count));
    ++stats.reads;
    start_ = from;
    length_ = n > 0 ? n : 0;
    stats.bytes_read += length_;
  }

  files::ReadFile& file_;
  long forward_;
  char buffer_[kBufferSize];
  std::int64_t start_ = 0;
  long length_ = 0;
  long last_count_ = 0;
  int run_ = 0;
  std::int64_t pos_ = 0;
  std::int64_t last_ = 0;
  int last_result_ = kEnd;
  bool eof_ = false;
};

// Reads word after word from the start until one sorts at or after the word.
int plain_scan(DictStream& s, const char* word) {
  Token token;
  s.seek(0);
  int result;
  for (;;) {
    s.read_word(token);
    result = compare_to_token(word, token);
    if (result <= 0 || s.eof()) return result;
  }
}

// Bisects the file by byte position down to a window of at most 200 bytes,
// then scans that window forward.
int bisect(DictStream& s, const char* word, std::int64_t length) {
  Token token;
  std::int64_t lo = 0;
  std::int64_t hi = length;
  std::int64_t pos = hi / 2;
  const int first = static_cast<unsigned char>(fold_lower(static_cast<unsigned char>(word[0])));
  for (;;) {
    if (stats.probes < LookupStats::kMaxProbeOffsets) stats.probe_offsets[stats.probes] = pos;
    ++stats.probes;
    // Walk back from the probe to the line feed before it (or the start).
    s.seek(pos);
    int c = s.get();
    bool past_text = false;
    while (c != '\n') {
      // A Ctrl-Z met past the start of the file ends the text there (a
      // list padded with Ctrl-Z to a whole record): every word lies before
      // it, so the window closes down on it. Only an empty text, or a byte
      // 255, ends the lookup as not found.
      if (c == kEnd && pos > 0) {
        past_text = true;
        break;
      }
      if (ends_text(c)) return -1;
      if (pos == 0) {
        s.seek(0);
        break;
      }
      --pos;
      c = s.get_one_back();
    }
    if (past_text) {
      hi = pos;
      pos = (lo + hi) / 2;
      if (hi - lo <= kFinalWindow) break;
      continue;
    }
    // The first letter of the line decides most probes without reading the
    // word; the end of the file sorts after every letter.
    int next = s.peek();
    int probe = next == kEnd ? 256 : static_cast<unsigned char>(fold_lower(next));
    bool lower_half;
    if (probe > first) {
      lower_half = true;
    } else if (probe < first) {
      lower_half = false;
    } else {
      s.read_word(token);
      int r = -compare_to_token(word, token);
      if (r == 0) return 0;
      lower_half = r > 0;
    }
    if (lower_half) {
      hi = pos;
    } else {
      // A line start found at lo itself leaves the window as it was and
      // would repeat this very probe for ever (a line longer than half the
      // window, or a file without line ends): scan the window instead.
      if (pos <= lo) break;
      lo = pos;
    }
    pos = (lo + hi) / 2;
    if (hi - lo <= kFinalWindow) break;
  }
  // The final scan from lo, which stands on a line end before smaller words.
  s.seek(lo);
  int result;
  for (;;) {
    s.read_word(token);
    result = compare_to_token(word, token);
    if (result <= 0 || ends_text(s.peek())) return result;
  }
}

}  // namespace

const LookupStats& last_lookup_stats() { return stats; }

bool word_list_name_allowed(std::string_view file_name) {
  return file_name.find_first_of("/\\") == std::string_view::npos;
}

LookupResult look_up(std::string_view file_name, bool bisection, const char* word) {
  stats = LookupStats{};
  LookupResult result;
  if (file_name.empty()) {
    result.outcome = LookupOutcome::missing;
    result.reason = "no word list is configured for the game's dictionary";
    return result;
  }
  if (!word_list_name_allowed(file_name)) {
    result.outcome = LookupOutcome::missing;
    result.reason = std::string(file_name) + ": a word list must be a file of the door directory, named without a path";
    return result;
  }
  // The length is the file system's, taken just before the file is opened.
  files::ReadFile file;
  if (!file.open(file_name, &result.reason)) {
    result.outcome = LookupOutcome::missing;
    if (result.reason.empty()) result.reason = std::string(file_name) + ": no such word list";
    return result;
  }
  const std::int64_t length = file.size();

  // No line of the file is an empty word, whatever the buffer holds.
  if (word == nullptr || word[0] == '\0') {
    result.order = -1;
  } else {
    DictStream stream(file, bisection ? kBisectForward : kScanForward);
    result.order = bisection ? bisect(stream, word, length) : plain_scan(stream, word);
  }
  result.outcome = result.order == 0 ? LookupOutcome::found : LookupOutcome::not_found;
  return result;
}
