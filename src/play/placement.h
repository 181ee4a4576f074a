// The placement rules: whole word, cross-words, touching.
#pragma once

struct Visit;

// 0 when accepted (cross-word points added to the moving slot's
// last_points); -1 when refused (message shown on row 1, a key read).
int check_placement(Visit& v, const char* working_board, int column, int row, char direction,
                    int length);
