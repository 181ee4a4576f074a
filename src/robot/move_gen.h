// The robot's move generator: every legal play of a board and a rack, found
// in the word graph, each scored exactly as the door's placement and scoring
// rules score a caller's play (rules/placement.h, score_play()).
//
// The plays it finds are those the door accepts from a caller: the word
// covers H8 while the centre is empty (the first play, which needs no
// contact), or forms at least one cross-word (contact counts only across the
// word's line: a word lengthened in its own line touches nothing); it is the
// whole run of letters in its line; letters already on the board match; it
// takes at least one tile; every cross-word, those through letters already
// on the board included, is a word. Main words have 2 to 15 letters: the
// graph holds no one-letter word, so a play whose word is one letter is never
// among them. The dictionary is the graph: the robot checks the play it
// chooses against the door's own lookup afterwards (robot.h).
//
// Boards are the record's 225 cells (premium digit or capital letter);
// racks are seven positions, a capital letter or '0' for an empty one.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "robot/word_graph.h"

struct Move {
  int column = 0;         // 0 to 14, column A is 0: the square of the first letter
  int row = 0;            // 0 to 14, row 1 is 0
  char direction = 'A';   // 'A' Across, 'D' Down
  char word[16] = {};     // the main word, capitals, NUL-terminated
  std::int16_t points = 0;  // main word, cross-words and the 50 for seven tiles
  int tiles_used = 0;
};

// The robot's order of plays: more points first; among equal points the
// square (row, then column), then Across before Down, then the word.
bool move_before(const Move& a, const Move& b);

// Appends every legal play to `out` (which is cleared first), in no
// particular order.
void all_moves(const WordGraph& graph, const char* board, const char* rack, std::vector<Move>& out);
// The first play of all in move_before() order; nothing when there is none.
// It skips what cannot score as much as the best play found so far, so it
// costs a fraction of all_moves() on most positions.
std::optional<Move> best_move(const WordGraph& graph, const char* board, const char* rack);
