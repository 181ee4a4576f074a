// A door directory for the sysop tool's command tests: the sample art and
// help text, a small dictionary, and games waiting, in progress, completed
// and damaged, on 14 March 2026.
#pragma once

#include <sstream>
#include <string>

#include "commands.h"
#include "startup/startup.h"
#include "store/game_store.h"
#include "support/door_test.h"
#include "support/records.h"

class SysopTest : public DoorTest {
 protected:
  // 14 March 2026 is day 72 of its year (from 0).
  static constexpr int kYear = 2026, kDayOfYear = 72;

  SysopTest() {
    for (const char* name : {"title.ans", "scramble.ans", "help.txt"}) copy_data_file(name);
    for (char c = 'a'; c <= 'z'; ++c) copy_data_file(std::string(1, c) + ".ans");
    write_file("vormel.cfg", "notes\r\n\r\n\r\n\r\nY\r\n1\r\nTEST.DIC\r\nTest Words\r\n");
    write_file("TEST.DIC", "BED\r\nCABINET\r\nCAT\r\nNOD\r\nTOE\r\n");
    now.year = kYear;
    now.month = 3;
    now.day = 14;
    now.day_of_year = kDayOfYear;
    today = day_number(kYear, kDayOfYear);
  }

  // A game of these players (slot order) with these totals.
  GameRecord game_of(char status, std::initializer_list<std::pair<const char*, int>> players) const {
    GameRecord g = new_game_record(players.begin()->first, 'y', 2, 4, 1, static_cast<std::uint16_t>(today - 1));
    g.status = status;
    int k = 0;
    for (const auto& [name, total] : players) {
      set_text(g.slots[k].name, name);
      g.slots[k].total_score = static_cast<std::int16_t>(total);
      g.slots[k].vote = 'y';
      ++k;
    }
    return g;
  }
  void store_game(int number, const GameRecord& g, const std::string& history = "history\r\n") {
    write_file(game_file_name(number), record_bytes(g));
    if (!history.empty()) write_file(history_file_name(number), history);
  }

  // Waiting (1), in progress (2), completed (3) and damaged (4).
  void store_sample_games() {
    store_game(1, game_of('w', {{"carol", 0}}));
    GameRecord running = game_of('i', {{"alice", 24}, {"bob", 7}});
    running.board[7 * 15 + 7] = 'A';  // H8
    --running.bag[0];
    running.slots[1].played_day = today;  // bob has moved today
    store_game(2, running, "alice Created Game 2 On 3/12/2026\r\n");
    store_game(3, game_of('c', {{"dan", 100}, {"erin", 120}}));
    std::string damaged = record_bytes(game_of('i', {{"fred", 1}, {"gina", 2}}));
    damaged[2] = 'x';  // board square C1
    write_file(game_file_name(4), damaged);
  }

  int run(int (*command)(SysopRun&, bool), bool flag) {
    SysopRun r{now, today, out, err};
    return command(r, flag);
  }
  SysopRun sysop() { return SysopRun{now, today, out, err}; }
  int list(ListForm form) {
    SysopRun r = sysop();
    return list_command(r, form);
  }

  LocalTime now;
  std::uint16_t today = 0;
  std::ostringstream out;
  std::ostringstream err;
};
