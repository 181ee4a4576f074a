// Letter values and the score of a word.
#pragma once

struct Visit;

inline constexpr int kCrossWordColumn = 99;

int letter_value(char letter);
// With a column 0 to 14: runs the letters check against v.game's board and
// the moving slot's rack (filling v.working_rack) and returns the main
// word's score, or -1. With column 99: the plain letter sum.
int score_word(Visit& v, const char* word, int column, int row, char direction);
