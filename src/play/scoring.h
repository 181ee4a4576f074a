// Scoring as the turn uses it: the main word of the play being entered.
#pragma once

struct Visit;

inline constexpr int kCrossWordColumn = 99;

// With a column 0 to 14: the letters check and the main word's score, from
// the current game's board and the moving slot's rack (v.turn's working rack
// gets the rack after the play), or -1 when the rack cannot supply the word.
// With column 99: the plain letter sum of the word.
int score_word(Visit& v, const char* word, int column, int row, char direction);
