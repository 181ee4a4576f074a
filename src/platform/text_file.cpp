/*
 * Keeps a read offset that next() advances by the raw bytes it reads; keep_last() can move it
 * forward, so it belongs between open() and the first next().
 */
#include "platform/text_file.h"

namespace files {

bool TextFile::open(std::string_view path, std::string* why) {
  at_ = 0;
  ended_ = false;
  return file_.open(path, why);
}

bool TextFile::keep_last(std::int64_t bytes) {
  const std::int64_t size = file_.size();
  if (size <= bytes) return false;
  at_ = size - bytes;
  // On to the first line that begins at or after the cut.
  for (;;) {
    // Starts one byte early so a line beginning exactly at the cut is kept: for 100 bytes with 40
    // wanted, a newline at byte 59 leaves at_ at 60.
    const long n = file_.read_at(at_ - 1, raw_, kPiece);
    if (n <= 0) {
      ended_ = true;
      return true;
    }
    for (long i = 0; i < n; ++i) {
      if (raw_[i] == '\n') {
        at_ += i;
        return true;
      }
    }
    at_ += n;
  }
}

std::string_view TextFile::next() {
  piece_.clear();
  // A block of nothing but CRs must not come back empty, which would read as the end.
  while (!ended_ && piece_.empty()) {
    const long n = file_.read_at(at_, raw_, kPiece);
    if (n <= 0) {
      ended_ = true;
      break;
    }
    at_ += n;
    for (long i = 0; i < n; ++i) {
      const char c = raw_[i];
      if (c == '\x1a') {
        ended_ = true;
        break;
      }
      if (c != '\r') piece_.push_back(c);
    }
  }
  return piece_;
}

}  // namespace files
