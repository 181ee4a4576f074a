/*
 * Boards are set up in two passes, because each board's ini lists the other boards' public keys:
 * make every key first, then write the settings from the lines returned, and only then store a
 * game and run the league.
 */
#include "e2e/league_doors.h"

#include <gtest/gtest.h>

#include "league/keys.h"
#include "platform/spool.h"

std::string make_board_key(const DoorDir& dir, const char* tag, const char* address) {
  std::string why;
  auto key = make_key_file(dir.file(std::string(tag) + ".KEY"), &why);
  EXPECT_TRUE(key) << why;
  if (!key) return "";
  return std::string(tag) + " = " + address + " " + public_key_text(key->public_key);
}

void join_league(const DoorDir& dir, const char* tag, const char* address,
                 const std::vector<std::string>& peer_lines) {
  spool::make_folders(dir.file("in"));
  spool::make_folders(dir.file("outb"));
  std::string ini = std::string("[league]\nname = VORMNET\nboard = ") + tag + "\naddress = " + address +
                    "\noutbound = " + dir.file("outb") + "\ninbound = " + dir.file("in") + "\nkey = " + tag +
                    ".KEY\n[peers]\n";
  for (const std::string& line : peer_lines) ini += line + "\n";
  dir.write("vormelin.ini", ini);
}

void empty_bag_onto_board(GameRecord& game) {
  int cell = 0;
  for (int letter = 0; letter < 26; ++letter) {
    // Cells fill in index order, so two As and one B would take 0, 1 and 2. The game's tile total
    // holds only if those cells were empty.
    for (; game.bag[letter] > 0; --game.bag[letter]) game.board[cell++] = static_cast<char>('A' + letter);
  }
  ASSERT_LT(cell, 75);
}

void store_home_game(const DoorDir& dir, const GameRecord& g, const std::string& history) {
  store_game_file(dir, 1, g, history);
  spool::make_folders(dir.file("LEAGUE/HOME"));
  dir.write("LEAGUE/HOME/GAME001.TXT", "");
}

std::string run_league(const DoorDir& dir, const std::string& when) {
  const ToolRun run = vormsysop(dir, "league", when);
  // ASSERT cannot be used in a function returning a value; with EXPECT the caller still gets the
  // output.
  EXPECT_EQ(run.status, 0) << dir.path() << ": " << run.out;
  return run.out;
}
