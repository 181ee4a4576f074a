// vormsysop list, show and delete on a door directory with a game of each
// kind, driven through the command functions.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <filesystem>

#include "support/ansi_screen.h"
#include "unit/sysop_fixture.h"

namespace {

// Splits at LF. The LF that ends the last line gives no empty line after it, so the size is the
// number of lines printed; a CR would stay in the text.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(SysopTest, ListWideGivesOneWholeLinePerGameFile) {
  store_sample_games();
  EXPECT_EQ(list(ListForm::wide), 1);  // the damaged game is a problem
  std::vector<std::string> lines = lines_of(out.str());
  // The heading and one line for each of the four sample games, the damaged one included.
  ASSERT_EQ(lines.size(), 5u) << out.str();
  EXPECT_EQ(lines[0], "4 game files, today is 2026-03-14 (day number " + std::to_string(today) + ")");
  // A game goes on the eighth day after its last activity: idle for 1 day on March 14 means
  // activity on March 13, and eight days later is March 21, in 7 days.
  EXPECT_EQ(lines[1], "GAME001.DAT  waiting  carol  idle 1 day, deleted on 2026-03-21 (in 7 days)  Test Words");
  // Bob has moved today, so "may move" is missing for him; alice's last move was two days ago.
  EXPECT_EQ(lines[2],
            "GAME002.DAT  in progress  alice 24 (moved 2026-03-12, 2 days ago, may move), bob 7 (moved 2026-03-14, "
            "today)  idle 1 day, deleted on 2026-03-21 (in 7 days)  Test Words");
  EXPECT_EQ(lines[3].substr(0, 51), "GAME003.DAT  completed  dan 100 (moved 2026-03-12, ");
  EXPECT_EQ(lines[4].substr(0, 50), "GAME004.DAT  damaged (board square C1 holds 'x'): ");
}

TEST_F(SysopTest, ListFitsEightyColumnsWithNamesCutToShareTheRoom) {
  store_sample_games();
  // Four long names: one has played, one has only exchanged (the history
  // says so), two have not moved yet.
  const std::string names[4] = {std::string(29, 'a'), std::string(29, 'b'), std::string(29, 'c'), std::string(29, 'd')};
  GameRecord four = game_of('i', {{names[0].c_str(), 31}, {names[1].c_str(), 0}, {names[2].c_str(), 0},
                                  {names[3].c_str(), 0}});
  // A played day alone does not prove a move. Slots 3 and 4 keep this one with a score of 0 and no
  // line in the history, and are listed as new.
  for (PlayerSlot& s : four.slots) s.played_day = static_cast<std::uint16_t>(today - 2);
  // Yesterday, March 13, the day of the exchange in the history below. That line is what makes
  // slot 2 show 1d with a score of 0.
  four.slots[1].played_day = static_cast<std::uint16_t>(today - 1);
  store_game(5, four, "\n\n" + names[1] + " Exchanged Tiles On 3/13/2026  (Lost Turn)\n");
  GameRecord fresh = game_of('i', {{"alice", 0}, {"bob", 0}});
  for (PlayerSlot& s : fresh.slots) s.played_day = static_cast<std::uint16_t>(today - 1);
  // The history tells only of the game's creation, which is no move, so both players count as not
  // moved yet although their played day is yesterday.
  store_game(6, fresh, "alice Created Game 6 On 3/12/2026\r\n");
  store_game(7, game_of('w', {{"carol", 0}, {"Vormel Robot", 0}}));

  EXPECT_EQ(list(ListForm::lines), 1);
  const std::vector<std::string> lines = lines_of(out.str());
  // The heading, the column titles, seven games and one closing line; game n is therefore at index
  // n + 1.
  ASSERT_EQ(lines.size(), 10u) << out.str();
  for (const std::string& line : lines) EXPECT_LE(line.size(), 79u) << line;
  EXPECT_EQ(lines[1], "#   status  idle deleted players, scores, days since the last move");
  EXPECT_EQ(lines[2], "1   waiting 1d   in 7d   carol");
  // The * marks a player who may move, so bob, with 0d since his move, has none.
  EXPECT_EQ(lines[3], "2   playing 1d   in 7d   *alice 24 2d  bob 7 0d");
  EXPECT_EQ(lines[5], "4   damaged board square C1 holds 'x' (vormsysop show 4)");
  // Names cut to share the room, days kept.
  EXPECT_EQ(lines[6], "5   playing 1d   in 7d   *aaaaaa 31 2d *bbbbbb 0 1d *cccccc 0 new *dddddd 0 new");
  EXPECT_EQ(lines[7], "6   playing 1d   in 7d   *alice 0 new *bob 0 new");
  EXPECT_EQ(lines[8], "7   waiting 1d   in 7d   carol, Vormel Robot");
  // Emptied so that the search below sees the wide listing alone.
  out.str("");
  EXPECT_EQ(list(ListForm::wide), 1);
  EXPECT_NE(out.str().find("GAME006.DAT  in progress  alice 0 (not moved yet, may move), bob 0 (not moved yet, may "
                           "move)  idle 1 day"),
            std::string::npos)
      << out.str();
}

// The two games sit on either side of the limit: 8 days idle is due today, 7 days idle is due
// tomorrow. A game that is due is no problem, so the status is 0.
TEST_F(SysopTest, ListOfAStaleGameSaysTheNextVisitDeletesIt) {
  GameRecord old = game_of('i', {{"alice", 1}, {"bob", 2}});
  old.last_activity = static_cast<std::uint16_t>(today - 8);
  store_game(1, old);
  GameRecord kept = old;
  kept.last_activity = static_cast<std::uint16_t>(today - 7);
  store_game(2, kept);
  EXPECT_EQ(list(ListForm::wide), 0);
  std::vector<std::string> lines = lines_of(out.str());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[1].find("idle 8 days, deleted on 2026-03-14 (today)"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("idle 7 days, deleted on 2026-03-15 (tomorrow)"), std::string::npos) << lines[2];
}

TEST_F(SysopTest, ListJsonParsesBackWithEveryGame) {
  store_sample_games();
  EXPECT_EQ(list(ListForm::json), 1);
  const nlohmann::json doc = nlohmann::json::parse(out.str());
  EXPECT_EQ(doc["today"]["date"], "2026-03-14");
  EXPECT_EQ(doc["today"]["day_number"], today);
  ASSERT_EQ(doc["games"].size(), 4u);
  // The games come in the order of their numbers, so game 2 is at index 1.
  const nlohmann::json& running = doc["games"][1];
  EXPECT_EQ(running["number"], 2);
  EXPECT_EQ(running["file"], "GAME002.DAT");
  EXPECT_EQ(running["status"], "in progress");
  EXPECT_EQ(running["dictionary"]["description"], "Test Words");
  EXPECT_EQ(running["days_idle"], 1);
  EXPECT_EQ(running["deleted_on"]["date"], "2026-03-21");
  EXPECT_EQ(running["deleted_on"]["days_from_today"], 7);
  // One short of a full bag, for the A that lies on the board at H8.
  EXPECT_EQ(running["tiles_in_bag"], kBagTiles - 1);
  ASSERT_EQ(running["players"].size(), 2u);
  EXPECT_EQ(running["players"][0]["name"], "alice");
  EXPECT_EQ(running["players"][0]["score"], 24);
  EXPECT_EQ(running["players"][0]["may_move"], true);
  EXPECT_EQ(running["players"][1]["last_move"]["date"], "2026-03-14");
  // A player who has moved today has to wait, so this follows from the date just above.
  EXPECT_EQ(running["players"][1]["may_move"], false);
  EXPECT_EQ(doc["games"][0]["status"], "waiting");
  EXPECT_EQ(doc["games"][2]["status"], "completed");
  EXPECT_EQ(doc["games"][3]["status"], "damaged");
  EXPECT_EQ(doc["games"][3]["damage"], "board square C1 holds 'x'");
  // A damaged game has the reason in "damage" and no list of players, so a program reading this
  // must look at the status first.
  EXPECT_FALSE(doc["games"][3].contains("players"));
}

TEST_F(SysopTest, ListJsonOfAnEmptyDirectoryHasNoGames) {
  EXPECT_EQ(list(ListForm::json), 0);
  const nlohmann::json doc = nlohmann::json::parse(out.str());
  // An empty list and not null or a missing key, so a reader can loop over it without a special
  // case.
  EXPECT_TRUE(doc["games"].is_array());
  EXPECT_TRUE(doc["games"].empty());
}

TEST_F(SysopTest, ShowPrintsBoardPlayersAndHistory) {
  store_sample_games();
  SysopRun r = sysop();
  EXPECT_EQ(show_command(r, 2, false), 0);
  const std::string text = out.str();
  std::vector<std::string> lines = lines_of(text);
  EXPECT_EQ(lines[0], "Game 2 (GAME002.DAT): in progress, 2 players (2 to 4), dictionary 1: Test Words");
  // Row 8 of the board: triple word at A8, double letter at D8, the A on
  // the centre square H8.
  EXPECT_NE(text.find("\n 8  5 . . 2 . . . A . . . 2 . . 5\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Player 2: bob   total 7\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  rack - - - - - - -   (- an empty place)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("History (GAME002.HIS):\nalice Created Game 2 On 3/12/2026\n"), std::string::npos) << text;
}

TEST_F(SysopTest, ShowAnsiDrawsTheCallersGameScreen) {
  store_sample_games();
  SysopRun r = sysop();
  EXPECT_EQ(show_command(r, 2, true), 0);
  const std::string text = out.str();
  // Splits the output into the drawn game screen and the plain history after it. Only the first
  // part is fed to the screen, so the cursor ends where the history will begin.
  const std::size_t history = text.find("History (GAME002.HIS):");
  ASSERT_NE(history, std::string::npos);
  AnsiScreen screen;
  screen.feed(text.substr(0, history));
  // H8: column 3 + 2 * 7, row 4 + 7, in the tile colour.
  EXPECT_EQ(screen.at(17, 11).ch, 'A');
  EXPECT_EQ(screen.at(17, 11).bg, 1);
  // Each player takes three rows of the panel to the right of the board, so the second name is on
  // row 6.
  EXPECT_EQ(screen.row_text(3, 52, 56), "alice");
  EXPECT_EQ(screen.row_text(6, 52, 54), "bob");
  // The history starts below the game screen, on a row of its own.
  EXPECT_EQ(screen.row(), 25);
  EXPECT_EQ(screen.column(), 1);
}

TEST_F(SysopTest, ShowOfAMissingOrDamagedGameFails) {
  store_sample_games();
  SysopRun r = sysop();
  // A game that does not exist is reported on the error stream, while a damaged one is described
  // in the normal output; both return 1.
  EXPECT_EQ(show_command(r, 9, false), 1);
  EXPECT_EQ(err.str(), "vormsysop: there is no game 9 (GAME009.DAT)\n");
  EXPECT_EQ(show_command(r, 4, false), 1);
  EXPECT_NE(out.str().find("Game 4 (GAME004.DAT): damaged: board square C1 holds 'x'"), std::string::npos);
  // Something other than a file under a game's name: what it is.
  std::filesystem::create_directory("GAME005.DAT");
  // Opening a FIFO for reading normally waits for a writer, and there is none here, so the command
  // has to find out what it is without such an open or the test would hang.
  ASSERT_EQ(::mkfifo("GAME006.DAT", 0600), 0);
  EXPECT_EQ(show_command(r, 5, false), 1);
  EXPECT_EQ(show_command(r, 6, false), 1);
  EXPECT_NE(out.str().find("Game 5 (GAME005.DAT): damaged: a directory, not a game file\n"), std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("Game 6 (GAME006.DAT): damaged: a FIFO, not a game file\n"), std::string::npos);
}

TEST_F(SysopTest, DeleteRemovesGameAndHistoryOnly) {
  store_sample_games();
  SysopRun r = sysop();
  EXPECT_EQ(delete_command(r, 2), 0);
  EXPECT_EQ(out.str(), "Deleted game 2: GAME002.DAT and GAME002.HIS\n");
  EXPECT_FALSE(file_exists("GAME002.DAT"));
  EXPECT_FALSE(file_exists("GAME002.HIS"));
  // Game 1 also has a history, which must not go along with that of game 2.
  for (const char* kept : {"GAME001.DAT", "GAME001.HIS", "GAME003.DAT", "GAME004.DAT"}) {
    EXPECT_TRUE(file_exists(kept)) << kept;
  }
}

TEST_F(SysopTest, DeleteTakesADamagedGameToo) {
  store_sample_games();
  SysopRun r = sysop();
  EXPECT_EQ(delete_command(r, 4), 0);
  // Only the game file is named here, where the message for game 2 names a history too.
  EXPECT_EQ(out.str(), "Deleted game 4: GAME004.DAT\n");
  EXPECT_FALSE(file_exists("GAME004.DAT"));
}

TEST_F(SysopTest, DeleteOfAMissingGameDeletesNothing) {
  store_sample_games();
  // A history alone does not make a game: delete refuses and leaves it, and removing such
  // leftovers is the work of check --fix.
  write_file("GAME009.HIS", "left over\r\n");
  SysopRun r = sysop();
  EXPECT_EQ(delete_command(r, 9), 1);
  EXPECT_EQ(err.str(), "vormsysop: there is no game 9 (GAME009.DAT); nothing deleted\n");
  EXPECT_TRUE(file_exists("GAME009.HIS"));
}

}  // namespace
