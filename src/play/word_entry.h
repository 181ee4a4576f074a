// Word entry and placement input.
#pragma once

struct Visit;

// The word buffer holds 15 letters and a NUL.
int enter_word(Visit& v, char* word);
int enter_location(Visit& v, const char* word);
int enter_direction(Visit& v, int column_letter, int row, const char* word);
int place_tentative(Visit& v, int column, int row, char direction, int length, const char* word);
