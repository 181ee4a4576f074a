/*
 * Reads keys and shows row 1 messages for the turn's screens, built on read_key(), which delivers
 * an extended key as two reads.
 */
#include "play/prompts.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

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

int read_letters(Visit& v, char* letters, int max) {
  // Zeroing max + 1 bytes keeps the text ended by a NUL at every length.
  std::memset(letters, 0, static_cast<std::size_t>(max) + 1);
  int count = 0;
  for (;;) {
    int key = fold_upper(read_key(v));
    if (key == 0) {
      // Uses read_key() directly because the code after the zero is needed here; read_plain_key()
      // would drop it.
      if (read_key(v) != 'K') continue;
      key = 8;  // the left arrow works as Backspace
    }
    if (key == 13) return count;
    if (key == 8) {
      if (count > 0) {
        letters[--count] = '\0';
        print(v, "%c%c%c", 8, 32, 8);
      }
    } else if (key >= 'A' && key <= 'Z') {
      print(v, "%c", key);
      letters[count++] = static_cast<char>(key);
      // Returning at max keeps the next letter from overwriting the final NUL.
      if (count == max) return count;
    }
  }
}

int refuse(Visit& v, const char* format, ...) {
  // Longer messages are cut to 255 characters by vsnprintf.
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
