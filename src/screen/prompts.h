// Reading the caller's keys, and the row-1 messages the screens share.
//
// Keys come from the terminal in the DOS form: a plain byte, or a zero byte
// followed by an extended code (an arrow, Home, a function key). Every
// screen reads them through read_press(), so an extended key is always one
// key press: its code is never left behind to be read as a letter (the down
// arrow's code is 'P', the left arrow's 'K', the up arrow's 'H').
#pragma once

struct Screen;

inline constexpr int kEnter = 13;
inline constexpr int kBackspace = 8;

struct KeyPress {
  int key = 0;         // the byte; 0 for an extended key
  char extended = 0;   // the extended key's code
};
// Waits for one key press, an extended key read whole.
KeyPress read_press(Screen& s);
// A key press as the prompts take it: an extended key comes back as 0,
// which no prompt accepts; with `left_arrow_erases` the left arrow comes
// back as Backspace.
int read_plain_key(Screen& s, bool left_arrow_erases = false);
// Reads keys until one, folded to lower case, is `a` or `b` (the answers of
// a yes/no question); returns it. Other keys are ignored silently.
char read_choice(Screen& s, char a, char b);
// Reads capital letters with echo into `letters` (zeroed first, room for
// max + 1): lower case is taken as capitals, Backspace and the left arrow
// take the last letter back, other keys are ignored. Enter ends the input,
// and so does the max-th letter at once. Returns the number of letters.
int read_letters(Screen& s, char* letters, int max);
// Shows a refusal on row 1 (erased first), waits for one key, returns -1.
int refuse(Screen& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Row 1 made ready for a question: cursor home, yellow, erased, home again.
void yellow_prompt_line(Screen& s);
