// A text file read a piece at a time, in the door's text mode (every CR
// dropped, a Ctrl-Z ends the text), so a file of any size is shown with a
// small, fixed amount of memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace files {

class TextFile {
 public:
  static constexpr std::size_t kPiece = 8192;

  // False when the file is not there (`why` empty) or cannot be read.
  bool open(std::string_view path, std::string* why = nullptr);
  // Reads only the last `bytes` of a longer file, from the first line that
  // begins in them, so the first line shown is whole. True when the start
  // of the file is left out.
  bool keep_last(std::int64_t bytes);
  // The next piece of the text; empty at its end.
  std::string_view next();

 private:
  ReadFile file_;
  std::int64_t at_ = 0;
  bool ended_ = false;
  char raw_[kPiece] = {};
  std::string piece_;
};

}  // namespace files
