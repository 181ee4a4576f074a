// The few rules about text that the door's records, screens, logs and
// readers share: letters compared without regard to case, bytes that are
// safe to show on a terminal, and the door's code page 437 text as the
// sysop's own terminal shows it.
#pragma once

#include <streambuf>
#include <string>
#include <string_view>

// Takes the next line off the front of `rest` and gives it without its line
// feed (a last line without one is given whole); `rest` must not be empty.
inline std::string_view take_line(std::string_view& rest) {
  const std::size_t end = rest.find('\n');
  const std::string_view line = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  return line;
}

// The letter in upper case (a to z become A to Z; everything else stays).
inline char upper_letter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
// Two texts equal but for the case of the letters A to Z.
bool same_folding_case(std::string_view a, std::string_view b);

// A byte a terminal shows as a character: not a control byte (below 0x20),
// DEL or 0xFF. Code page 437 letters and box characters (0x80 to 0xFE) are.
bool shows_safely(char c);
// The text with every byte that does not show safely turned into '?' (with
// `keep_line_ends`, line feeds stay): a name read from a file cannot clear
// a screen or set a window title wherever it is shown or logged.
std::string safe_text(std::string_view text, bool keep_line_ends = false);

// The door's text is code page 437, the BBS terminals' character set; the
// sysop's tools write to the sysop's own terminal instead, which today reads
// UTF-8 (and the Linux console outside UTF-8 mode takes byte 0x9B for CSI).
// terminal_text() is the one form every text output of the tools goes
// through: with `utf8`, code page 437 letters and box characters become
// their UTF-8 characters (a 0x9B in a name shows as a cent sign); without
// it, bytes from 0xA0 stay as they are. Either way every control byte (C0,
// DEL, and without `utf8` the C1 range 0x80 to 0x9F and 0xFF) shows as '?',
// so no name, word or file line can act on the sysop's terminal; line feeds
// stay, for the tools' own lines.
std::string terminal_text(std::string_view text, bool utf8);
// Code page 437 as UTF-8, byte for byte: bytes below 0x80 stay as they are
// (control bytes too; JSON escapes them), each one above becomes its
// character. For JSON, which must be UTF-8.
std::string utf8_from_cp437(std::string_view text);

// A stream buffer that hands everything written through it to `to` in its
// terminal_text() form, so a tool's whole output is made safe in one place.
class TerminalTextBuffer : public std::streambuf {
 public:
  TerminalTextBuffer(std::streambuf* to, bool utf8) : to_(to), utf8_(utf8) {}

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override { return to_->pubsync(); }

 private:
  std::streambuf* to_;
  bool utf8_;
};
