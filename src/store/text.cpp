/*
 * Turns the door's text, byte by byte, into forms fit for terminals, logs and JSON, and compares
 * texts without regard to case. Both UTF-8 conversions look bytes from 0x80 up in one table and
 * encode the result with put_utf8(). terminal_text() decides each byte through put_for_terminal(),
 * and TerminalTextBuffer sends stream output through it, holding nothing back between writes.
 * safe_text() instead stays in code page 437 and keeps the text's length.
 */
#include "store/text.h"

#include <cstdint>

namespace {

// The characters of code page 437's bytes 0x80 to 0xFF.
constexpr std::uint16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Appends the UTF-8 form of a character below U+10000.
void put_utf8(std::string& out, std::uint16_t code) {
  // Two bytes carry 11 bits and three carry 16: 0x00E9 becomes C3 A9, and 0x2588 becomes E2 96 88.
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// One byte of the door's text as the sysop's terminal gets it.
void put_for_terminal(std::string& out, char c, bool utf8) {
  const auto b = static_cast<unsigned char>(c);
  // Only the line feed is spared among the control bytes: a tab or carriage return comes out as
  // '?'.
  if (b == '\n' || (b >= 0x20 && b < 0x7F)) {
    out += c;
  } else if (b < 0x80) {
    out += '?';  // C0 and DEL
  } else if (utf8) {
    put_utf8(out, kCp437High[b - 0x80]);
  } else {
    out += (b >= 0xA0 && b != 0xFF) ? c : '?';
  }
}

}  // namespace

bool same_folding_case(std::string_view a, std::string_view b) {
  // The length test also keeps b[i] in range below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper_letter(a[i]) != upper_letter(b[i])) return false;
  }
  return true;
}

bool shows_safely(char c) {
  // Where char is signed, bytes from 0x80 up are negative and would fail the 0x20 test without
  // this cast.
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x20 && b != 0x7F && b != 0xFF;
}

std::string safe_text(std::string_view text, bool keep_line_ends) {
  std::string out(text);
  for (char& c : out) {
    if (keep_line_ends && c == '\n') continue;
    if (!shows_safely(c)) c = '?';
  }
  return out;
}

std::string terminal_text(std::string_view text, bool utf8) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) put_for_terminal(out, c, utf8);
  return out;
}

std::string utf8_from_cp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      put_utf8(out, kCp437High[b - 0x80]);
    }
  }
  return out;
}

// No put area is set up, so single characters put into the stream arrive here and take the same
// path as longer writes. An eof argument carries no character and just reports success.
TerminalTextBuffer::int_type TerminalTextBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize TerminalTextBuffer::xsputn(const char* s, std::streamsize n) {
  const std::string shown = terminal_text(std::string_view(s, static_cast<std::size_t>(n)), utf8_);
  const auto size = static_cast<std::streamsize>(shown.size());
  // The converted text can be longer than the input (in UTF-8 one 0xDB becomes three bytes), so
  // its own count would mislead the stream; the answer is n or 0.
  return to_->sputn(shown.data(), size) == size ? n : 0;
}
