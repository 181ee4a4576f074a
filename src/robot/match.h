// Robots playing a whole game against each other by the door's rules: tiles
// drawn by the bag's rule, one move per player per day in slot order, each
// play judged by the rule functions, an exchange given back tile by tile,
// the end question answered once the bag is empty, the final standing with
// its unplayed-tile adjustments. Deterministic from the seed: the figures of
// the strengths and the saved test positions are made with it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "robot/robot.h"
#include "robot/word_graph.h"
#include "rules/game_rules.h"

struct MatchResult {
  int players = 0;
  FinalStanding standing;  // grand scores, the winner (0 for a tie on both scores)
  int plays[4] = {};       // per slot: plays made
  int exchanges[4] = {};   // exchanges and passes
  int points[4] = {};      // points of all the slot's plays
  int days = 0;
  bool finished = false;   // every slot out before the day limit
  // The winner's slot: the highest grand score, or on a tie there the
  // highest net score; 0 when the net scores tie as well.
  int winner() const;
};

// Called before each robot move with the board and the rack it moves with.
using PositionSeen = std::function<void(const char* board, const char* rack)>;

// Makes one robot's decision on the day `today`; by default decide_turn()
// with the graph as the dictionary (and the leave table given to
// play_robot_game()). A tool that times or studies the decisions wraps it.
using Decide = std::function<RobotTurn(const GameRecord& game, int slot, std::uint16_t today, Strength strength,
                                       Random& choices)>;

// Plays one game between robots of the given strengths (2 to 4, slot 1
// first). The words of the game are the graph's; `common_words`, when
// given, is the vocabulary of the medium and weak robots (decide_turn()).
MatchResult play_robot_game(const WordGraph& graph, const std::vector<Strength>& players, std::uint32_t seed,
                            const PositionSeen& seen = nullptr, const WordGraph* common_words = nullptr,
                            const LeaveTable* leaves = nullptr, const Decide& decide = nullptr);

// Two strengths against each other over a run of games, seeds first_seed
// on; in every other game the second strength takes slot 1.
struct MatchFigures {
  int games = 0;
  int wins[2] = {};          // games won by the first and the second strength
  int unfinished = 0;        // games stopped at the day limit
  long moves[2] = {};        // plays and exchanges (a pass counts as one)
  long plays[2] = {};
  long points[2] = {};       // points of all plays
  long grand[2] = {};        // final grand scores, added up
  double points_per_move(int side) const { return moves[side] ? double(points[side]) / double(moves[side]) : 0; }
  double points_per_play(int side) const { return plays[side] ? double(points[side]) / double(plays[side]) : 0; }
  double win_share(int side) const { return games ? double(wins[side]) / games : 0; }
};
MatchFigures play_robot_match(const WordGraph& graph, Strength first, Strength second, int games,
                              std::uint32_t first_seed = 1, const WordGraph* common_words = nullptr,
                              const LeaveTable* leaves = nullptr);
