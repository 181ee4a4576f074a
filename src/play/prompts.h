// Key reading and row-1 messages shared by the turn's screens.
#pragma once

struct Visit;

// Reads one key. An extended key (a zero byte and its code) is read whole and
// comes back as 0, which no prompt accepts: an arrow key's code must not be
// taken for a letter (down arrow's code is 'P', left arrow's 'K').
int read_plain_key(Visit& v);
// Reads keys until one, folded to lower case, is `a` or `b`; returns it.
// Other keys, extended keys among them, are ignored silently.
char read_answer(Visit& v, char a, char b);
// Reads capital letters with echo into `letters` (zeroed first, room for
// max + 1): lower case is taken as capitals, Backspace and the left arrow
// take the last letter back, other keys are ignored. Enter ends the input,
// and so does the max-th letter at once. Returns the number of letters.
int read_letters(Visit& v, char* letters, int max);
// Shows a refusal on row 1 (erased first), waits for one key, returns -1.
int refuse(Visit& v, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Row 1 made ready for a question: cursor home, yellow, erased, home again.
void yellow_prompt_line(Visit& v);
