#include "screen/ansi.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "visit.h"

void print(Visit& v, const char* format, ...) {
  char small[512];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) return;
  if (static_cast<std::size_t>(n) < sizeof small) {
    v.term->write(std::string_view(small, static_cast<std::size_t>(n)));
    return;
  }
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  va_start(args, format);
  std::vsnprintf(big.data(), big.size(), format, args);
  va_end(args);
  big.resize(static_cast<std::size_t>(n));
  v.term->write(big);
}

void send_raw(Visit& v, std::string_view bytes) { v.term->write(bytes); }

void ansi_goto(Visit& v, const char* column, const char* row) {
  // Each text is at most three characters; longer ones are cut.
  std::string seq = "\x1b[";
  seq.append(std::string_view(row).substr(0, 3));
  seq.push_back(';');
  seq.append(std::string_view(column).substr(0, 3));
  seq.push_back('H');
  send_raw(v, seq);
}

void ansi_goto(Visit& v, int column, int row) {
  ansi_goto(v, std::to_string(column).c_str(), std::to_string(row).c_str());
}

void erase_line(Visit& v, int column, int row) {
  ansi_goto(v, column, row);
  send_raw(v, BLANK_74);
  ansi_goto(v, column, row);
}

void menu_choice(Visit& v, const char* key, const char* rest) {
  send_raw(v, ANSI_YELLOW);
  print(v, "%s", key);
  send_raw(v, ANSI_CYAN);
  print(v, "%s", rest);
}

void menu_prompt(Visit& v, const char* text) {
  send_raw(v, ANSI_YELLOW);
  erase_line(v, 1, 1);
  print(v, "%s", text);
}

int read_key(Visit& v) { return v.term->read_key(); }

char read_choice(Visit& v, char a, char b) {
  for (;;) {
    char key = fold_lower(read_key(v));
    if (key == a || key == b) return key;
  }
}
