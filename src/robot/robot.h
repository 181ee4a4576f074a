// The robot player's decision for its one move of the day in a game: a play
// (already judged by the same rule functions a caller's play goes through),
// an exchange, or, with the bag empty and no legal play, the truthful answer
// that it cannot play. The caller draws the robot's tiles before and stores
// the move after, as for a caller; nothing here reads or writes a file.
//
// Strengths:
//   strong  always a highest-scoring legal play (move_before() order among
//           equals); with no play, gives back every tile but one each of
//           E, A, I, R, S, T, N, the letters most words are made of.
//   medium  plays a word of at most 5 letters, chosen at random among its
//           six best-scoring such plays; with no play, gives back the
//           whole rack.
//   expert  plays the move of the highest equity: its points plus the value
//           of the tiles it keeps, from the learned leave table (leaves.h;
//           with 6 tiles or fewer in the bag valued as with the bag empty),
//           an exchange of any tiles (the bag holding 7 or more) weighed the
//           same way, with nothing scored; once the bag is empty in a game
//           of two, searches the rest of the game (endgame_search.h) and
//           plays its best line, answering the end question with no when
//           that line begins so, even while it holds a play. Without a leave
//           table it plays as strong.
//   weak    plays a word of two or three letters, chosen at random among
//           all such plays, whatever they score; with no play, gives back
//           the whole rack.
// Vocabulary: strong plays from the whole word list; medium and weak, when
// given the list's common words, choose their own play among plays whose
// words (main word and cross-words) are all common, so that what they lay
// down looks like a casual caller's words.
// A strength whose own choice finds nothing the dictionary accepts takes
// the best play that it does accept, from the whole list: with a legal play
// on the board a robot other than the expert never exchanges, and never
// says that it cannot play.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "robot/move_gen.h"
#include "robot/word_graph.h"
#include "rules/placement.h"
#include "store/record.h"

class Random;

enum class Strength { weak, medium, strong, expert };

class LeaveTable;

// "weak", "medium", "strong", "expert" (any case); nothing for anything else.
std::optional<Strength> parse_strength(std::string_view text);
const char* strength_name(Strength strength);

struct RobotTurn {
  enum Kind { play, exchange, cannot_play };
  Kind kind = cannot_play;
  // play: the play and judge_play()'s verdict on it (points, rack and board
  // after the play).
  Move move;
  PlayVerdict verdict;
  // exchange: the tiles to give back, as a caller would type them (for
  // take_exchanged_tiles()), NUL-terminated; empty for a pass.
  char exchange_tiles[8] = {};
};

// The move of the robot in `slot` (1 to 4), whose rack has been drawn, on
// the day `today` (the expert's endgame counts a player who has not moved
// for more than three days as out, as the door does).
// `found(word)` is the door's own dictionary lookup: a play goes out only
// when it accepts the main word and every cross-word, so the play stands as
// a caller's would. A refused play is passed over for the next one.
// Randomness comes from `random` alone: the same record, strength and
// random values make the same move. A slot outside 1 to 4 gets cannot_play.
// `common_words` is the graph of the list's common words (a part of
// `graph`'s words), or null when the list has none: medium and weak then
// choose from the whole list too. `leaves` is the expert's leave table; the
// expert without one plays as strong.
RobotTurn decide_turn(const GameRecord& game, int slot, std::uint16_t today, Strength strength,
                      const WordGraph& graph, const std::function<bool(std::string_view)>& found, Random& random,
                      const WordGraph* common_words = nullptr, const LeaveTable* leaves = nullptr);

// The expert's choice by equity alone, without the endgame search: for the
// leave table's self-play, where every game of two would otherwise search.
RobotTurn decide_by_equity(const GameRecord& game, int slot, const WordGraph& graph,
                           const std::function<bool(std::string_view)>& found, const LeaveTable& leaves);
