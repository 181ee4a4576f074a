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
//
// Two ways in. The functions that take a board's cells work out what the
// generator needs to know about the board (a BoardState) on every call: what
// a robot's one move of the day needs. A search that plays many moves ahead
// (self-play, an endgame) keeps a BoardState instead and lays each play on
// it with apply(), which brings the board's knowledge up to date only around
// the tiles laid, and takes it back with undo().
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "robot/word_graph.h"
#include "store/record.h"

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

// A board as the generator sees it: the cells, and for every square and
// each direction of play what a play along that line meets there (the
// letters a tile may take, given the word across the line; the points that
// cross-word adds; the premium; whether the square is an anchor). A plain
// value: copying it (about 8 KB, and the undo journal) keeps a position.
// The graph must outlive it.
class BoardState {
 public:
  // One square of a line, as a play along the line meets it.
  struct Square {
    std::uint32_t allowed = 0;       // empty: the letters a tile may be here (its run across is a word)
    std::int16_t cross_points = 0;   // empty: the letters across, added up; board letter: its run across
    std::int8_t letter = -1;         // 0 to 25 (26: a cell no word may hold), or -1 for an empty square
    std::uint8_t letter_factor = 1;  // empty: premium 2 or 3 on the letter
    std::uint8_t word_factor = 0;    // empty: premium 4 or 5 sets the word's factor to 2 or 3
    bool cross = false;              // a run of letters lies across the line here
    bool forbidden = false;          // a board letter no word along the line may run through
    bool anchor = false;             // empty, next to a letter (or the centre while it is empty)
    bool centre = false;             // the square H8
    bool operator==(const Square&) const = default;
  };

  // The board of these 225 cells (a record's board); a new board without.
  explicit BoardState(const WordGraph& graph, const char* board = kNewBoard);

  // Lays a play's letters on their squares, and brings up to date what
  // changes with them: the squares of the runs through each tile laid, in
  // both directions, and the empty squares at their ends. The play is
  // taken as it stands (no dictionary, no rack): it must fit on the board
  // and agree with the letters there, or nothing changes and the answer is
  // false. `tiles_laid`, when given (8 chars), receives the letters put on
  // empty squares, in the word's order, NUL-terminated.
  bool apply(const Move& move, char* tiles_laid = nullptr);
  // Takes back the last play apply() laid and undo() has not taken back
  // (nothing when there is none). The state is then equal to what it was.
  void undo();
  // Plays laid and not taken back.
  int depth() const { return static_cast<int>(marks_.size()); }

  const WordGraph& graph() const { return *graph_; }
  // The 225 cells as a record holds them, NUL-terminated.
  const char* cells() const { return cells_; }
  // While the centre is empty a play must cover it and needs no contact.
  bool first_play() const { return cells_[kCentreCell] == '4'; }
  // The square `pos` (0 to 14) of a line: for 'A' the row `line`, for 'D'
  // the column `line`.
  const Square& square(char direction, int line, int pos) const {
    return squares_[direction == 'A' ? 0 : 1][line * 15 + pos];
  }
  const Square* line(char direction, int line) const { return &squares_[direction == 'A' ? 0 : 1][line * 15]; }
  // The anchors of a line as bits: bit `pos` for each square whose anchor
  // is set.
  std::uint16_t anchors(char direction, int line) const { return anchors_[direction == 'A' ? 0 : 1][line]; }

  // The same cells and the same knowledge of every square (the journal of
  // undo() aside).
  bool operator==(const BoardState& other) const;

 private:
  struct Saved {
    std::uint8_t cell;
    char was;
    Square across, down;
  };
  void refresh(int cell);
  void mark_anchor(int cell, bool anchor);
  void cross_of(int column, int row, int dc, int dr, Square& s) const;
  int letter_at(int column, int row) const;

  const WordGraph* graph_;
  char cells_[kBoardCells + 1];
  // [0]: Across lines, index row * 15 + column; [1]: Down lines, column * 15 + row.
  // In a union so that the constructor, which writes every square, is not
  // made to fill them with Square's defaults first.
  union {
    Square squares_[2][kBoardCells];
  };
  std::uint16_t anchors_[2][15] = {};  // [0]: rows, bit column; [1]: columns, bit row
  std::vector<Saved> journal_;
  std::vector<std::uint32_t> marks_;  // the journal's length before each play laid
};

// The letters a play takes from the rack, in the word's order (the word's
// letters on the squares of `state` still empty), NUL-terminated in `out`
// (8 chars); how many. The play must lie on the board (as found on it).
int tiles_of(const BoardState& state, const Move& move, char* out);

// Appends every legal play to `out` (which is cleared first), in no
// particular order.
void all_moves(const BoardState& state, const char* rack, std::vector<Move>& out);
void all_moves(const WordGraph& graph, const char* board, const char* rack, std::vector<Move>& out);
// The first play of all in move_before() order; nothing when there is none.
// It skips what cannot score as much as the best play found so far, so it
// costs a fraction of all_moves() on most positions.
std::optional<Move> best_move(const BoardState& state, const char* rack);
std::optional<Move> best_move(const WordGraph& graph, const char* board, const char* rack);
