/*
 * Output to the caller is built here and handed to the screen's Terminal. Formatted text goes
 * through print and ready bytes through send_raw, while the cursor, erase and menu helpers are put
 * together from those two.
 */
#include "screen/ansi.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/terminal.h"
#include "screen/screen.h"

void print(Screen& s, const char* format, ...) {
  char small[512];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) return;
  // The count leaves out the terminator: 511 characters still fit in the buffer, 512 take the
  // longer path below.
  if (static_cast<std::size_t>(n) < sizeof small) {
    s.term->write(std::string_view(small, static_cast<std::size_t>(n)));
    return;
  }
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  // The first pass used up the argument list, so it must be started again before the second.
  va_start(args, format);
  std::vsnprintf(big.data(), big.size(), format, args);
  va_end(args);
  big.resize(static_cast<std::size_t>(n));
  s.term->write(big);
}

void send_raw(Screen& s, std::string_view bytes) { s.term->write(bytes); }

void ansi_goto(Screen& s, const char* column, const char* row) {
  // Each text is at most three characters; longer ones are cut.
  std::string seq = "\x1b[";
  // Row goes first, the reverse of the parameters: column "37", row "11" gives ESC[11;37H.
  seq.append(std::string_view(row).substr(0, 3));
  seq.push_back(';');
  seq.append(std::string_view(column).substr(0, 3));
  seq.push_back('H');
  send_raw(s, seq);
}

void ansi_goto(Screen& s, int column, int row) {
  ansi_goto(s, std::to_string(column).c_str(), std::to_string(row).c_str());
}

void erase_line(Screen& s, int column, int row) {
  ansi_goto(s, column, row);
  send_raw(s, BLANK_74);
  ansi_goto(s, column, row);
}

void menu_choice(Screen& s, const char* key, const char* rest) {
  send_raw(s, ANSI_YELLOW);
  print(s, "%s", key);
  send_raw(s, ANSI_CYAN);
  print(s, "%s", rest);
}

void menu_prompt(Screen& s, const char* text) {
  send_raw(s, ANSI_YELLOW);
  erase_line(s, 1, 1);
  print(s, "%s", text);
}
