#include "startup/drop_file.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "screen/ansi.h"
#include "startup/text_reader.h"
#include "store/record.h"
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
//    apart instead of all sharing one empty name; a DOOR32.SYS without an
//    alias on line 7 likewise gives the real name of line 6;
//  - a PCBOARD.SYS port or node written as a binary number (a byte 1 instead
//    of the digit 1, as some packages do) is read as that number;
//  - a number that is not one (time left, node, emulation) leaves its field
//    as "not said"; a time left of zero or below sets no limit (what BBSes
//    write for a caller without one), as a time left not given does.
// Which line holds what, with the documents each layout comes from, is in
// docs/SYSOP.md ("Who the caller is").

namespace {

// Drop files are small; anything past this is never looked at.
constexpr std::size_t kMaxDropBytes = 64 * 1024;
// Times beyond this (about 68 years) are taken as this.
constexpr std::int64_t kMaxSeconds = 0x7fffffff;

// A whole number at the start of a word ("3600.00" gives 3600), or false
// when the word does not start with one.
bool leading_number(std::string_view text, std::int64_t& out) {
  std::string_view w = first_word(text);
  bool negative = !w.empty() && w[0] == '-';
  if (negative) w.remove_prefix(1);
  std::int64_t n = 0;
  std::size_t digits = 0;
  while (digits < w.size() && w[digits] >= '0' && w[digits] <= '9') {
    if (n < kMaxSeconds) n = n * 10 + (w[digits] - '0');
    ++digits;
  }
  if (digits == 0) return false;
  out = negative ? -n : n;
  return true;
}

void set_seconds_left(CallerInfo& c, std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  if (seconds > kMaxSeconds) seconds = kMaxSeconds;
  c.time_left_known = true;
  c.seconds_left = static_cast<std::int32_t>(seconds);
}

// A line holding minutes or seconds left.
void read_time_left(CallerInfo& c, std::string_view line, std::int64_t unit_seconds) {
  std::int64_t n = 0;
  if (leading_number(line, n)) set_seconds_left(c, n < kMaxSeconds / unit_seconds ? n * unit_seconds : kMaxSeconds);
}

void read_node(CallerInfo& c, std::string_view line) {
  std::int64_t n = 0;
  if (leading_number(line, n) && n > 0 && n < 0x7fffffff) c.node = static_cast<std::int32_t>(n);
}

// A flag line of the form "0 = no ANSI, anything from 1 up = a terminal that
// shows it" (CHAIN.TXT, DOOR32.SYS, DORINFO).
AnsiSupport ansi_from_number(std::string_view line) {
  std::int64_t n = 0;
  if (!leading_number(line, n) || n < 0) return AnsiSupport::unknown;
  return n == 0 ? AnsiSupport::none : AnsiSupport::ansi;
}

void read_chain_txt(CallerInfo& c, std::string_view text) {
  TextReader in(text);
  in.to_line_end_count(1);
  set_text(c.name, in.line());
  in.to_line_end_count(19);
  set_text(c.speed, in.word());
  set_text(c.port, in.word());
  c.ansi = ansi_from_number(line_of(text, 14));
  read_time_left(c, line_of(text, 16), 1);
}

void read_door_sys(CallerInfo& c, std::string_view text) {
  TextReader in(text);
  set_text(c.port, in.word());
  in.to_line_end_count(4);
  set_text(c.speed, in.word());
  in.to_line_end_count(35);
  std::string_view name = in.line();
  if (all_blank(name)) name = line_of(text, 10);
  set_text(c.name, name);

  read_node(c, line_of(text, 4));
  // Seconds on line 18, and the same time in minutes on line 19 for
  // packages that leave the seconds out.
  std::int64_t seconds = 0;
  if (leading_number(line_of(text, 18), seconds)) {
    set_seconds_left(c, seconds);
  } else {
    read_time_left(c, line_of(text, 19), 60);
  }
  // GR: graphics (ANSI); RIP terminals show ANSI too; NG: none. 7E (a
  // 7-bit caller) says nothing about ANSI.
  std::string_view mode = first_word(line_of(text, 20));
  if (same_folding_case(mode, "GR") || same_folding_case(mode, "RIP")) c.ansi = AnsiSupport::ansi;
  if (same_folding_case(mode, "NG")) c.ansi = AnsiSupport::none;
}

void read_door32_sys(CallerInfo& c, std::string_view text) {
  std::int64_t n = 0;
  if (leading_number(line_of(text, 1), n) && n >= 0 && n <= 9) c.comm_type = static_cast<std::int32_t>(n);
  if (leading_number(line_of(text, 2), n)) c.comm_handle = n;
  set_text(c.port, first_word(line_of(text, 2)));
  set_text(c.speed, first_word(line_of(text, 3)));
  std::string_view name = line_of(text, 7);
  if (all_blank(name)) name = line_of(text, 6);
  set_text(c.name, name);
  read_time_left(c, line_of(text, 9), 60);
  c.ansi = ansi_from_number(line_of(text, 10));
  read_node(c, line_of(text, 11));
}

void read_dorinfo(CallerInfo& c, std::string_view text) {
  // The caller's first and last name, one blank between; an alias written
  // as a first name alone stands alone.
  std::string name(trimmed(line_of(text, 7)));
  std::string_view last = trimmed(line_of(text, 8));
  if (!last.empty()) name += (name.empty() ? "" : " ") + std::string(last);
  set_text(c.name, name);
  set_text(c.port, first_word(line_of(text, 4)));
  set_text(c.speed, first_word(line_of(text, 5)));
  c.ansi = ansi_from_number(line_of(text, 10));
  read_time_left(c, line_of(text, 12), 60);
}

// The bytes of the field at this offset, as many as the file has.
std::string_view field(std::string_view bytes, std::size_t offset, std::size_t count) {
  if (offset >= bytes.size()) return {};
  return bytes.substr(offset, count);
}

void read_pcboard_sys(CallerInfo& c, std::string_view bytes) {
  set_text(c.speed, field(bytes, 19, 4));
  set_text(c.name, field(bytes, 84, 20));
  std::string port(field(bytes, 125, 1));
  if (!port.empty() && static_cast<unsigned char>(port[0]) <= 9) port[0] = static_cast<char>('0' + port[0]);
  set_text(c.port, port);

  // Graphics mode: Y yes, N no, 7 a 7-bit caller (not said).
  std::string_view graphics = field(bytes, 11, 1);
  if (graphics == "Y") c.ansi = AnsiSupport::ansi;
  if (graphics == "N") c.ansi = AnsiSupport::none;
  // Minutes left: a 16-bit little-endian number.
  std::string_view minutes = field(bytes, 109, 2);
  if (minutes.size() == 2) {
    auto lo = static_cast<unsigned char>(minutes[0]), hi = static_cast<unsigned char>(minutes[1]);
    set_seconds_left(c, static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | hi << 8)) * 60);
  }
  // Node: a blank when the BBS has no nodes, a digit, or a binary number.
  std::string_view node = field(bytes, 111, 1);
  if (!node.empty() && node[0] != ' ' && node[0] != '\0') {
    auto b = static_cast<unsigned char>(node[0]);
    c.node = b >= '0' && b <= '9' ? b - '0' : b;
  }
}

std::string_view last_part(std::string_view path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool is_dorinfo_name(std::string_view name) {
  if (name.size() != 12) return false;
  if (!same_folding_case(name.substr(0, 7), "DORINFO") || !same_folding_case(name.substr(8), ".DEF")) return false;
  char x = name[7];
  return (x >= '0' && x <= '9') || (x >= 'A' && x <= 'Z') || (x >= 'a' && x <= 'z');
}

}  // namespace

char drop_kind_from_switch(std::string_view arg) {
  if (arg.size() < 2 || arg[0] != '-') return 0;
  switch (arg[1]) {
    case 'w': case 'W': return 'W';
    case 'd': case 'D': return 'D';
    case 'p': case 'P': return 'P';
    default: return 0;
  }
}

DropLayout drop_layout(char drop_kind, std::string_view path) {
  switch (drop_kind) {
    case 'W': return DropLayout::chain_txt;
    case 'P': return DropLayout::pcboard_sys;
    case 'D': {
      std::string_view name = last_part(path);
      if (same_folding_case(name, "DOOR32.SYS")) return DropLayout::door32_sys;
      if (is_dorinfo_name(name)) return DropLayout::dorinfo;
      return DropLayout::door_sys;
    }
    default: return DropLayout::none;
  }
}

void make_name_safe(char* name, std::size_t size) {
  for (std::size_t i = 0; i < size && name[i] != '\0'; ++i) {
    if (!shows_safely(name[i])) name[i] = '?';
  }
}

CallerInfo parse_drop_file(DropLayout layout, std::string_view bytes) {
  CallerInfo c{};
  c.layout = layout;
  if (layout == DropLayout::pcboard_sys) {
    read_pcboard_sys(c, bytes);
  } else if (layout != DropLayout::none) {
    const std::string text = files::from_text_mode(bytes);
    switch (layout) {
      case DropLayout::chain_txt: read_chain_txt(c, text); break;
      case DropLayout::door_sys: read_door_sys(c, text); break;
      case DropLayout::door32_sys: read_door32_sys(c, text); break;
      case DropLayout::dorinfo: read_dorinfo(c, text); break;
      default: break;
    }
  }
  make_name_safe(c.name, sizeof c.name);
  return c;
}

void identify_caller(Visit& v, const std::string& path) {
  const DropLayout layout = drop_layout(v.drop_kind, path);
  if (layout == DropLayout::none) return;
  if (auto bytes = files::read_all(path, kMaxDropBytes)) v.caller = parse_drop_file(layout, *bytes);
}

void read_drop_file(Visit& v, const std::string& path) {
  v.caller = CallerInfo{};
  const DropLayout layout = drop_layout(v.drop_kind, path);
  if (layout == DropLayout::none) return;
  std::string why;
  auto bytes = files::read_all(path, kMaxDropBytes, &why);
  if (!bytes) {
    v.console->clear();
    note_problem(v, (why.empty() ? "drop file " + safe_text(path) + ": not found" : why) + "; the visit is stopped");
    print(v.screen, "\nCan't find drop file");
    throw EndVisit{EndReason::stop};
  }
  v.caller = parse_drop_file(layout, *bytes);
}
