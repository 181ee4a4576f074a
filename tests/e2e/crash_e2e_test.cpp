// Visits killed with SIGKILL at random moments, many at once on one door
// directory, and then every game file checked against its history.
//
// A game write stores the record first (a new copy renamed over the old)
// and appends the history entry after it. So the rule for what a kill may
// leave is:
//   - the game file is always a whole, valid record, holding its 98 tiles;
//   - the history never runs ahead of the record: an entry is there only
//     for a move the record holds, with the same word and score;
//   - the history may lack the entry of the last move of a visit that was
//     killed after it confirmed that move (between the rename and the
//     append), and of no other;
//   - a visit that saw its move through to the next screen has both.
// Each player moves at most once a day, so a player has at most one entry.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "e2e/door_games.h"
#include "e2e/pty_runner.h"
#include "store/game_store.h"

namespace {

using Steady = std::chrono::steady_clock;

enum class Action { play, exchange, quit_turn };

struct VisitLog {
  int slot = 0;
  Action action = Action::play;
  bool confirmed = false;  // the key that makes the move was sent
  bool completed = false;  // the screen after the move came up before the kill
};

std::string player_name(int game, int slot) {
  char name[16];
  std::snprintf(name, sizeof name, "G%02dP%d", game, slot);
  return name;
}

// One visit of `slot` in `game`, killed at `kill_at` (from its start) or, when
// `after_confirm_ms` >= 0, that long after the move was confirmed.
VisitLog crash_visit(const DoorDir& dir, int game, int slot, Action action, int kill_at_ms,
                     int after_confirm_ms) {
  VisitLog log;
  log.slot = slot;
  log.action = action;
  const std::string name = player_name(game, slot);
  PtyRunner door(dir.path(), door_args(name), door_clock());
  const auto deadline = Steady::now() + std::chrono::milliseconds(kill_at_ms);
  auto step = [&](std::string_view text) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now());
    if (left.count() <= 0) return false;
    return door.wait_for(text, left);
  };
  auto run = [&] {
    if (!step("Continue?  <Y/N>")) return;
    door.send("y ");
    if (!step(kMainMenu)) return;
    door.send("s");
    if (!step("Enter Game Number :")) return;
    door.send(std::to_string(game) + "\r");
    if (!step(kTurnMenu)) return;  // not this player's turn: no menu, nothing to do
    const char* done_prompt = kGameViewMenu;
    switch (action) {
      case Action::play:
        door.send("p");
        if (!step("Your Word? ")) return;
        door.send(std::string(kPlays[slot - 1]) + "\r");
        if (!step("<Y/N>")) return;
        door.send("y");
        if (!step("Input Location Across <A..O> :")) return;
        door.send(std::string(1, kColumns[slot - 1]));
        if (!step("Input Location Down <1..15> :")) return;
        door.send("8");
        if (!step("Input Directon <A>cross <D>own :")) return;
        door.send("d");
        if (!step("Is This What You Want ")) return;
        door.send("y");
        break;
      case Action::exchange:
        door.send("e");
        if (!step("What Tiles Do You Want To Exchange?")) return;
        door.send("AI\r");
        if (!step("<Y/N>? ")) return;
        door.send("y");
        break;
      case Action::quit_turn:
        door.send("q");
        done_prompt = kMainMenu;
        break;
    }
    log.confirmed = true;
    if (after_confirm_ms >= 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(after_confirm_ms));
      // Killed at an unknown point after the key: never counted as seen
      // through, whatever reached the line.
      return;
    }
    log.completed = step(done_prompt);
  };
  run();
  door.signal(SIGKILL);
  door.wait_exit(std::chrono::seconds(5));
  return log;
}

// The checks of one game after a round, by the rule above.
void check_game(const DoorDir& dir, int game, int players, const std::vector<VisitLog>& visits) {
  SCOPED_TRACE("game " + std::to_string(game));
  GameRecord g{};
  const std::string bytes = dir.read(game_file_name(game));
  ASSERT_EQ(bytes.size(), kRecordSize);
  ASSERT_TRUE(decode_record(bytes, g)) << "the game file is not a valid record";
  EXPECT_EQ(tiles_in_play(g), kBagTiles);
  const std::string history = history_of(dir, game);
  const std::uint16_t today = door_today();

  for (int k = 1; k <= players; ++k) {
    SCOPED_TRACE("slot " + std::to_string(k));
    const PlayerSlot& s = g.slots[k - 1];
    const std::string name = player_name(game, k);
    const bool moved = s.played_day == today;
    const bool played = moved && text_of(s.last_word) == kPlays[k - 1];
    const bool exchanged = moved && !played;
    EXPECT_EQ(play_on_board(g, k), played);
    if (played) {
      EXPECT_EQ(s.total_score, s.last_points);
    }
    if (!moved) {
      EXPECT_EQ(s.total_score, 0);
    }

    const int play_entries = occurrences(history, "\r\n\r\n" + name + " Played ");
    const int exchange_entries = occurrences(history, "\r\n\r\n" + name + " Exchanged Tiles On ");
    EXPECT_LE(play_entries + exchange_entries, 1);
    if (play_entries == 1) {
      EXPECT_TRUE(played) << "the history has a play the record does not hold";
      const std::string entry_tail = "For " + std::to_string(s.last_points) +
                                     " Points.  Total Score = " + std::to_string(s.total_score);
      EXPECT_NE(history.find(name + " Played " + kPlays[k - 1] + " On "), std::string::npos);
      EXPECT_NE(history.find(entry_tail), std::string::npos) << history;
    }
    if (exchange_entries == 1) {
      EXPECT_TRUE(exchanged) << "the history has an exchange the record does not hold";
    }

    int confirmed_moves = 0;
    bool seen_through = false;
    for (const VisitLog& v : visits) {
      if (v.slot != k || v.action == Action::quit_turn) continue;
      if (v.confirmed) ++confirmed_moves;
      if (v.completed) seen_through = true;
    }
    if (seen_through) {
      EXPECT_TRUE(moved) << "a move seen through to the next screen is not stored";
      EXPECT_EQ(play_entries + exchange_entries, 1) << "a move seen through has no history entry";
    }
    if (moved && play_entries + exchange_entries == 0) {
      EXPECT_GT(confirmed_moves, 0) << "a move stored without any visit having confirmed it";
    }
    if (!moved) {
      EXPECT_EQ(play_entries + exchange_entries, 0);
    }
  }
}

TEST(CrashE2E, KilledVisitsLeaveWholeGamesConsistentWithTheirHistory) {
  constexpr int kRounds = 3;
  constexpr int kGames = 12;         // one thread per game, all in one directory
  constexpr int kVisitsPerGame = 8;  // up to 12 x 8 x 3 = 288 visits
  const auto started = Steady::now();
  std::mt19937 seed_source(20240601);
  int killed_after_confirm = 0;
  int visits = 0;

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    DoorDir dir(false);
    std::vector<std::string> callers;
    for (int game = 1; game <= kGames; ++game) {
      for (int k = 1; k <= 4; ++k) callers.push_back(player_name(game, k));
    }
    prepare_door(dir, callers);
    for (int game = 1; game <= kGames; ++game) {
      std::vector<std::string> players;
      for (int k = 1; k <= 4; ++k) players.push_back(player_name(game, k));
      store_game_file(dir, game, planned_game(players),
                      players[0] + " Created Game " + std::to_string(game) +
                          " On 1/1/2024\r\nDictionary to Use : \r\nTest Words\r\n");
    }

    std::vector<std::vector<VisitLog>> logs(kGames + 1);
    std::vector<std::thread> threads;
    std::vector<unsigned> seeds;
    for (int game = 1; game <= kGames; ++game) seeds.push_back(seed_source());
    for (int game = 1; game <= kGames; ++game) {
      threads.emplace_back([&, game] {
        std::mt19937 rng(seeds[game - 1]);
        for (int i = 0; i < kVisitsPerGame; ++i) {
          // A player still to move today (the others would only see the
          // game); once all have moved the game is done for the round.
          std::vector<int> to_move;
          GameRecord now{};
          if (decode_record(dir.read(game_file_name(game)), now)) {
            for (int k = 1; k <= 4; ++k) {
              if (now.slots[k - 1].played_day != door_today()) to_move.push_back(k);
            }
          }
          if (to_move.empty()) break;
          const int slot = to_move[rng() % to_move.size()];
          const unsigned a = rng() % 20;
          const Action action = a < 14 ? Action::play : a < 17 ? Action::exchange : Action::quit_turn;
          // A third of the kills land anywhere in the visit, the rest within
          // a few milliseconds after the move was confirmed, where the game
          // file and the history are written.
          const bool anywhere = rng() % 3 == 0;
          const int kill_at = anywhere ? static_cast<int>(rng() % 2500) : 15000;
          const int after_confirm = anywhere ? -1 : static_cast<int>(rng() % 40);
          logs[game].push_back(crash_visit(dir, game, slot, action, kill_at, after_confirm));
        }
      });
    }
    for (std::thread& t : threads) t.join();

    for (int game = 1; game <= kGames; ++game) {
      visits += static_cast<int>(logs[game].size());
      for (const VisitLog& v : logs[game]) killed_after_confirm += v.confirmed && !v.completed ? 1 : 0;
      check_game(dir, game, 4, logs[game]);
    }
  }
  // The kills must actually have hit the writes, or the test shows nothing.
  EXPECT_GT(visits, 150);
  EXPECT_GT(killed_after_confirm, kRounds * kGames);
  std::printf("%d visits, %d killed after confirming a move\n", visits, killed_after_confirm);
  EXPECT_LT(Steady::now() - started, std::chrono::seconds(90));
}

}  // namespace
