// Saved positions for the move generator's tests and benchmark: a board and
// the rack to move with, one position a line, as the 225 board cells, a
// blank and the 7 rack positions. Lines starting with '#' are notes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Position {
  char board[226] = {};
  char rack[8] = {};
};

std::string position_line(const char* board, const char* rack);
// The positions of a file's text; nothing for a line that is not one (the
// whole text is refused, so a damaged file is noticed).
bool read_positions(std::string_view text, std::vector<Position>& out);
