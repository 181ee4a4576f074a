/*
 * Plays whole games between robots on a GameRecord in memory and adds up the results of a series.
 * In play_robot_game() each turn fills the rack, asks for a decision and writes its outcome back
 * into the record, which the next robot then sees. play_robot_match() calls it once per seed,
 * changes seats every other game and books the figures by strength instead of by slot.
 */
#include "robot/match.h"

#include <cstring>
#include <string>

#include "platform/clock.h"
#include "rules/bag.h"
#include "rules/rack.h"
#include "store/record.h"

namespace {

// A game that has not ended after this many days (every robot stuck with
// tiles it cannot play while the bag still holds some) is stopped.
constexpr int kDayLimit = 400;
constexpr std::uint16_t kFirstDay = 1000;

}  // namespace

MatchResult play_robot_game(const WordGraph& graph, const std::vector<Strength>& players, std::uint32_t seed,
                            const PositionSeen& seen, const WordGraph* common_words, const LeaveTable* leaves,
                            const Decide& decide) {
  MatchResult result;
  result.players = static_cast<int>(players.size());
  GameRecord game = new_game_record("Robot 1", 'y', static_cast<std::int16_t>(players.size()),
                                    static_cast<std::int16_t>(players.size()), 1, kFirstDay);
  // Starts at 1 because the first robot's name and vote went into new_game_record().
  for (int k = 1; k < result.players; ++k) {
    set_text(game.slots[k].name, "Robot " + std::to_string(k + 1));
    game.slots[k].vote = 'y';
  }
  game.status = 'i';
  // `choices` is seeded once and carries on from turn to turn, while `draws` goes to draw_tiles()
  // with a seed for that turn. How many random numbers a decision uses therefore does not change
  // the seeds of later draws.
  LcgRandom draws;
  LcgRandom choices;
  choices.seed(seed);
  const auto found = [&](std::string_view word) { return graph.contains(word); };

  std::uint16_t today = kFirstDay;
  for (int day = 0; day < kDayLimit && game.status == 'i'; ++day) {
    ++today;
    result.days = day + 1;
    for (int k = 0; k < result.players && game.status == 'i'; ++k) {
      // The seed below adds day * 4 + k, which differs for every turn with up to four slots (day
      // 2, k 1 gives 9). It stays under 1600, while neighbouring game seeds lie 7919 apart, so
      // neighbouring games share no draw seed.
      PlayerSlot& slot = game.slots[k];
      // The door reseeds its draw from the clock; here from the game, day
      // and slot, so every game is its own and each one repeats.
      draw_tiles(game.bag, slot.rack, draws, seed * 7919u + static_cast<std::uint32_t>(day * 4 + k));
      if (seen) seen(game.board, slot.rack);
      const Strength strength = players[static_cast<std::size_t>(k)];
      const RobotTurn turn = decide ? decide(game, k + 1, today, strength, choices)
                                    : decide_turn(game, k + 1, today, strength, graph, found, choices, common_words,
                                                  leaves);
      switch (turn.kind) {
        case RobotTurn::play:
          // The verdict already holds the board and rack as they are after the play, so both are
          // copied whole. The rack's 8 bytes are seven tiles and the closing zero.
          std::memcpy(game.board, turn.verdict.play.board_after, kBoardCells);
          std::memcpy(slot.rack, turn.verdict.play.rack_after, 8);
          set_text(slot.last_word, turn.move.word);
          slot.last_points = turn.verdict.play.points;
          slot.total_score = static_cast<std::int16_t>(slot.total_score + turn.verdict.play.points);
          slot.played_day = today;
          game.last_activity = today;
          ++result.plays[k];
          result.points[k] += turn.verdict.play.points;
          break;
        case RobotTurn::exchange: {
          // `turn` is const, so the tiles go into a buffer of their own. With no tiles listed the
          // length is 0, and the turn still counts as an exchange.
          char taken[8];
          std::memcpy(taken, turn.exchange_tiles, sizeof taken);
          take_exchanged_tiles(slot.rack, taken, static_cast<int>(std::strlen(taken)),
                               [&](char tile) { return_tile(game.bag, tile); });
          slot.played_day = today;
          ++result.exchanges[k];
          break;
        }
        case RobotTurn::cannot_play:
          // The loop does not skip a slot marked N: it has its turn again on later days until
          // all_out() ends the game.
          slot.can_play = 'N';
          if (all_out(game, today)) game.status = 'c';
          break;
      }
    }
  }
  // At the day limit the status is still i, so the game counts as unfinished, yet its standing is
  // worked out all the same.
  result.finished = game.status == 'c';
  result.standing = final_standing(game);
  return result;
}

int MatchResult::winner() const {
  if (!standing.tie()) return standing.winner;
  return standing.net_leaders == 1 ? standing.net_winner : 0;
}

MatchFigures play_robot_match(const WordGraph& graph, Strength first, Strength second, int games,
                              std::uint32_t first_seed, const WordGraph* common_words, const LeaveTable* leaves) {
  MatchFigures figures;
  for (int i = 0; i < games; ++i) {
    // side_of_slot[k]: which strength sits in slot k + 1.
    const bool swapped = i % 2 == 1;
    // Maps slots back to strengths: in game 1 the seats are swapped, so a win by slot 1 is booked
    // under side 1, the second strength.
    const int side_of_slot[2] = {swapped ? 1 : 0, swapped ? 0 : 1};
    const std::vector<Strength> players = swapped ? std::vector<Strength>{second, first}
                                                  : std::vector<Strength>{first, second};
    // Each game has its own seed, so the two seatings are not played with the same draw seeds.
    const MatchResult game = play_robot_game(graph, players, first_seed + static_cast<std::uint32_t>(i), nullptr,
                                             common_words, leaves);
    ++figures.games;
    if (!game.finished) ++figures.unfinished;
    const int winner = game.winner();
    // A full tie adds to neither side, so the wins can sum to less than the games.
    if (winner != 0) ++figures.wins[side_of_slot[winner - 1]];
    for (int k = 0; k < 2; ++k) {
      const int side = side_of_slot[k];
      // Turns that ended in cannot_play are in neither count and do not lower the points per move.
      figures.moves[side] += game.plays[k] + game.exchanges[k];
      figures.plays[side] += game.plays[k];
      figures.points[side] += game.points[k];
      figures.grand[side] += game.standing.entries[k].grand;
    }
  }
  return figures;
}
