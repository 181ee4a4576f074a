#include "play/prompts.h"

#include <cstdarg>
#include <cstdio>

#include "screen/ansi.h"
#include "visit.h"

int read_plain_key(Visit& v) {
  int key = read_key(v);
  if (key == 0) {
    read_key(v);
    return 0;
  }
  return key;
}

char read_answer(Visit& v, char a, char b) {
  for (;;) {
    char key = fold_lower(read_plain_key(v));
    if (key != 0 && (key == a || key == b)) return key;
  }
}

int refuse(Visit& v, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  erase_line(v, 1, 1);
  send_raw(v, text);
  read_plain_key(v);
  return -1;
}

void yellow_prompt_line(Visit& v) {
  ansi_goto(v, "1", "1");
  send_raw(v, ANSI_YELLOW);
  send_raw(v, BLANK_74);
  ansi_goto(v, "1", "1");
}
