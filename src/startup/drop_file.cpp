#include "startup/drop_file.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "screen/ansi.h"
#include "visit.h"

// Drop files as BBS packages really write them are read leniently:
//  - line ends may be CR LF or LF, mixed in one file; a Ctrl-Z ends the text;
//  - a file shorter than its layout is read as far as it goes and the fields
//    it does not reach stay empty; nothing ever waits for more;
//  - names longer than 29 characters and words longer than 5 are cut to fit
//    their fields;
//  - a DOOR.SYS in the short 31-line form (or padded to length with blank
//    lines) has no caller name on line 36; the name is then taken from line
//    10, the caller's name in every DOOR.SYS, so such callers are still told
//    apart instead of all sharing one empty name;
//  - a PCBOARD.SYS port written as a binary number (a byte 1 instead of the
//    digit 1, as some packages do) is shown as the digit.

namespace {

// Drop files are small; anything past this is never looked at.
constexpr std::size_t kMaxDropBytes = 64 * 1024;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f'; }

void store_cut(char* field, std::size_t size, std::string_view text) {
  std::memset(field, 0, size);
  if (!text.empty()) std::memcpy(field, text.data(), text.size() < size - 1 ? text.size() : size - 1);
}

// The drop file as a stream of characters, counting the line ends passed.
class Stream {
 public:
  explicit Stream(std::string_view text) : text_(text) {}
  // Reads on until `n` line ends have been passed since the start (at once
  // when that many are already behind).
  void to_line_end_count(int n) {
    while (line_ends_ < n && at_ < text_.size()) advance();
  }
  std::string_view word() {
    while (at_ < text_.size() && is_space(text_[at_])) advance();
    std::size_t start = at_;
    while (at_ < text_.size() && !is_space(text_[at_])) advance();
    return text_.substr(start, at_ - start);
  }
  // The characters up to the line end, not including it.
  std::string_view line() {
    std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] != '\n') ++at_;
    return text_.substr(start, at_ - start);
  }

 private:
  void advance() {
    if (text_[at_] == '\n') ++line_ends_;
    ++at_;
  }
  std::string_view text_;
  std::size_t at_ = 0;
  int line_ends_ = 0;
};

bool blank(std::string_view s) {
  for (char c : s) {
    if (!is_space(c)) return false;
  }
  return true;
}

void read_chain_txt(CallerInfo& c, std::string_view text) {
  Stream in(text);
  in.to_line_end_count(1);
  store_cut(c.name, sizeof c.name, in.line());
  in.to_line_end_count(19);
  store_cut(c.speed, sizeof c.speed, in.word());
  store_cut(c.port, sizeof c.port, in.word());
}

void read_door_sys(CallerInfo& c, std::string_view text) {
  Stream in(text);
  store_cut(c.port, sizeof c.port, in.word());
  in.to_line_end_count(4);
  store_cut(c.speed, sizeof c.speed, in.word());
  in.to_line_end_count(35);
  std::string_view name = in.line();
  if (blank(name)) {
    Stream again(text);
    again.to_line_end_count(9);
    name = again.line();
  }
  store_cut(c.name, sizeof c.name, name);
}

// The bytes of the field at this offset, as many as the file has.
std::string_view field(std::string_view bytes, std::size_t offset, std::size_t count) {
  if (offset >= bytes.size()) return {};
  return bytes.substr(offset, count);
}

void read_pcboard_sys(CallerInfo& c, std::string_view bytes) {
  store_cut(c.speed, sizeof c.speed, field(bytes, 19, 4));
  store_cut(c.name, sizeof c.name, field(bytes, 84, 20));
  std::string port(field(bytes, 125, 1));
  if (!port.empty() && static_cast<unsigned char>(port[0]) <= 9) port[0] = static_cast<char>('0' + port[0]);
  store_cut(c.port, sizeof c.port, port);
}

}  // namespace

void read_drop_file(Visit& v, const std::string& path) {
  v.caller = CallerInfo{};
  if (v.drop_kind != 'W' && v.drop_kind != 'D' && v.drop_kind != 'P') return;
  auto bytes = files::read_all(path, kMaxDropBytes);
  if (!bytes) {
    v.console->clear();
    print(v.screen, "\nCan't find drop file");
    throw EndVisit{EndReason::stop};
  }
  if (v.drop_kind == 'P') {
    read_pcboard_sys(v.caller, *bytes);
  } else {
    std::string text = files::from_text_mode(*bytes);
    if (v.drop_kind == 'W') {
      read_chain_txt(v.caller, text);
    } else {
      read_door_sys(v.caller, text);
    }
  }
}
