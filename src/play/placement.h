// The placement rules as the turn shows them: whole word, cross-words,
// touching.
#pragma once

struct Visit;

// 0 when accepted (the cross-words' points added to the turn's score); -1
// when refused (message shown on row 1, a key read). Every cross-word is
// shown ("Checking ...") and looked up in the order of the word's letters.
int check_placement(Visit& v, const char* working_board, int column, int row, char direction, int length);
