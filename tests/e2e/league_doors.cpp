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
    for (; game.bag[letter] > 0; --game.bag[letter]) game.board[cell++] = static_cast<char>('A' + letter);
  }
  ASSERT_LT(cell, 75);
}

void play_at_the_end(const DoorDir& dir, const char* caller, int number, int slot, const std::string& when) {
  Caller c(dir, caller, when);
  ASSERT_TRUE(c.to_main_menu());
  ASSERT_TRUE(c.open_game(number, kEndQuestion));
  c.type("y");
  ASSERT_TRUE(c.see(kTurnMenu));
  ASSERT_TRUE(c.place_word(kPlays[slot - 1], kColumns[slot - 1], "8", 'd'));
  ASSERT_TRUE(c.see(std::string("Is This What You Want ") + caller + "  <Y/N>"));
  c.type("y");
  ASSERT_TRUE(c.see(kGameViewMenu));
  ASSERT_TRUE(c.close_game());
  ASSERT_TRUE(c.leave());
}

void pass_at_the_end(const DoorDir& dir, const char* caller, int number, const std::string& told,
                     const std::string& when) {
  Caller c(dir, caller, when);
  ASSERT_TRUE(c.to_main_menu());
  ASSERT_TRUE(c.open_game(number, kEndQuestion));
  c.type("n");
  ASSERT_TRUE(c.see(told));
  c.type(" ");
  ASSERT_TRUE(c.see(kMainMenu));
  ASSERT_TRUE(c.leave());
}

void store_home_game(const DoorDir& dir, const GameRecord& g, const std::string& history) {
  store_game_file(dir, 1, g, history);
  spool::make_folders(dir.file("LEAGUE/HOME"));
  dir.write("LEAGUE/HOME/GAME001.TXT", "");
}

std::string run_league(const DoorDir& dir, const std::string& when) {
  const ToolRun run = vormsysop(dir, "league", when);
  EXPECT_EQ(run.status, 0) << dir.path() << ": " << run.out;
  return run.out;
}
