// The expert robot's endgame: once the bag is empty in a game of two, the
// tiles the robot cannot see are exactly the other player's rack, and the
// rest of the game is a game of full information, searched here.
//
// The game's own end rules are the moves: each turn the player to move
// either plays, or answers the end question with no ("cannot play"). The
// answer marks the player out for good (a later play is still allowed). A
// player who has not moved for more than three days counts as out too, but
// only until it moves again: its play makes it a player like any other. An
// answer of no while the other player counts as out ends the game. Then
// each player holding tiles loses their value, and a player holding none
// gains the value of every tile left unplayed. So the game never ends when
// a player goes out: the other plays on until it answers no too. An absent
// player may come back and play at any turn; its answer of no in the search
// is staying away: still out, and a play later makes it a player again.
// (Coming back only to answer no would mark it out for good, which never
// serves it better: being out only lets the other end the game.) Days
// passing within the search are not modelled: a player who is not absent
// now stays so.
//
// The search: negamax alpha-beta over those moves, on one kept BoardState
// (each play laid with apply() and taken back with undo(), so a move list
// costs no rebuilding of the board's cross-sets), in iterative deepening
// (depth 1, 2, ... plies) with a transposition table keyed by the board,
// both racks, the out and absent marks and the side to move. Plays are
// tried by equity (points and the leave table's value of the tiles kept
// with the bag empty), the previous iteration's best move first of all;
// past the first iteration only the 16 most promising at the root and 8
// below are searched. A line cut at the depth limit is valued by what each
// rack is worth to the rest of the game (the leave table's values with the
// bag empty, the mover's less the other's), so the first iteration is the
// equity choice and each deeper one refines it; without a table, as though
// the game ended there (tiles held count against their holder). The budget
// is work: the plays the move lists held, and 16 more for each list made
// (one per position expanded), which follows the lists' time closely
// whatever the racks; an iteration that runs out of budget is dropped and
// the deepest finished one answers. A search that finished with no line cut
// is exact: its value is the game's true result under best play by both.
//
// Values are spreads from the mover's side: its points from here on less
// the other's, end adjustments included.
#pragma once

#include <cstdint>

#include "robot/move_gen.h"
#include "robot/word_graph.h"

class LeaveTable;

// Everything of an endgame position but the board: [0] is the player to
// move.
struct EndgameSides {
  char racks[2][8] = {};  // '0' = empty position
  bool out[2] = {};       // has answered that it cannot play: out for good
  bool absent[2] = {};    // has not moved for more than three days: out until it plays
  // An answer of no from the other side ends the game.
  bool counts_out(int side) const { return out[side] || absent[side]; }
};

struct EndgameState : EndgameSides {
  char board[226] = {};
};

struct EndgameAnswer {
  bool stop = false;     // answer the end question no
  Move move;             // otherwise this play
  int value = 0;         // the spread it leads to, by the search
  bool exact = false;    // every line searched to the game's end
  int depth = 0;         // plies of the deepest finished iteration
  int lists = 0;         // move lists made
  long work = 0;         // the budget's measure spent
};

// The work one search may do before it answers with what it has.
inline constexpr int kEndgameBudget = 4000;

// `leaves` (may be null) orders the plays and values a line cut at the
// depth limit.
EndgameAnswer search_endgame(const WordGraph& graph, const EndgameState& state, const LeaveTable* leaves,
                             int budget = kEndgameBudget);
// The same on a board state the caller keeps (holding the position's
// board): the search lays its plays on it and takes them back, so it is
// left as it was.
EndgameAnswer search_endgame(BoardState& board, const EndgameSides& sides, const LeaveTable* leaves,
                             int budget = kEndgameBudget);

// The mover's spread from the end adjustments if the game ended with these
// racks: its own tiles' value lost, or everyone's gained when it holds none;
// less the same for the other.
int end_spread(const char* mover_rack, const char* other_rack);

// The state after the mover plays `move` (which must be legal): the board
// and rack changed, the mover no longer absent, the sides swapped.
EndgameState after_play(const EndgameState& state, const Move& move);
// The state after the mover answers no (the caller checks that the game
// does not end, that is, the other does not count as out).
EndgameState after_stop(const EndgameState& state);
