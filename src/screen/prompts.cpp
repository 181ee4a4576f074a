/*
 * Key presses become answers, words and pauses for the screens. Each reader goes through
 * read_plain_key, which rests on read_press, so an extended key reaches them as 0 or, if asked
 * for, Backspace. The row-1 helpers only write, except that refuse also waits for a key.
 */
#include "screen/prompts.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/terminal.h"
#include "screen/ansi.h"
#include "screen/screen.h"

KeyPress read_press(Screen& s) {
  KeyPress press;
  press.key = s.term->read_key();
  if (press.key == 0) press.extended = static_cast<char>(s.term->read_key());
  return press;
}

int read_plain_key(Screen& s, bool left_arrow_erases) {
  KeyPress press = read_press(s);
  if (press.key == 0 && left_arrow_erases && press.extended == 'K') return kBackspace;
  return press.key;
}

char read_choice(Screen& s, char a, char b) {
  for (;;) {
    char key = fold_lower(read_plain_key(s));
    if (key != 0 && (key == a || key == b)) return key;
  }
}

int read_letters(Screen& s, char* letters, int max) {
  std::memset(letters, 0, static_cast<std::size_t>(max) + 1);
  int count = 0;
  for (;;) {
    int key = fold_upper(read_plain_key(s, true));
    if (key == kEnter) return count;
    if (key == kBackspace) {
      // With nothing typed, Backspace must neither move the index below 0 nor rub out the prompt.
      if (count > 0) {
        letters[--count] = '\0';
        print(s, "%c%c%c", 8, 32, 8);
      }
    } else if (key >= 'A' && key <= 'Z') {
      print(s, "%c", key);
      letters[count++] = static_cast<char>(key);
      // Stopping here keeps the last index at max - 1, so the zero at letters[max] still ends the
      // text.
      if (count == max) return count;
    }
  }
}

int refuse(Screen& s, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  erase_line(s, 1, 1);
  // The finished text, cut to 255 characters, goes out raw so that a % in it is not formatted
  // again.
  send_raw(s, text);
  read_plain_key(s);
  return -1;
}

void yellow_prompt_line(Screen& s) {
  ansi_goto(s, "1", "1");
  send_raw(s, ANSI_YELLOW);
  send_raw(s, BLANK_74);
  ansi_goto(s, "1", "1");
}
