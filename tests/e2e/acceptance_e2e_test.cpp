// Whole visits of several callers sharing one door directory over several
// days: a game is created, joined, started, played, passed, viewed, ended
// once the bag is empty, and purged when it has been idle for over a week.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/caller.h"
#include "e2e/door_games.h"
#include "store/record.h"

namespace {

const char kAlice[] = "ALICE SMITH";
const char kBob[] = "BOB JONES";
const char kCarol[] = "CAROL WHITE";
const char kGame[] = "GAME001.DAT";
const char kHistory[] = "GAME001.HIS";
const char kDictionary[] = "American English (about 110,000 words of 2 to 15 letters)";

// The colours the door sends, as they travel on the line.
const std::string kYellow = "\x1b[1;33m";
const std::string kMagenta = "\x1b[0;35m";

// The main menu's list line, as a caller sees it.
std::string list_line(const std::string& heading, const std::string& numbers) {
  return heading + kMagenta + numbers;
}

TEST(AcceptanceE2E, TwoCallersPlayAGameFromCreationToPurge) {
  DoorDir dir;
  const std::uint16_t mar2 = day_of(2026, 3, 2);
  GameRecord g{};

  // Day 1: Alice creates a game for 2 to 3 players and votes to wait.
  {
    Caller a(dir, kAlice, "2026-03-02 12:00:00");
    ASSERT_TRUE(a.to_main_menu());
    a.type("c");
    ASSERT_TRUE(a.see("Create A New Game <Y/N> "));
    a.type("y");
    ASSERT_TRUE(a.see("Input The Minimum Number Of Players <2-4> :"));
    a.type("2");
    ASSERT_TRUE(a.see("Input The Maximum Number Of Players <2-4> :"));
    a.type("3");
    ASSERT_TRUE(a.see(std::string("1. ") + kDictionary));
    ASSERT_TRUE(a.see("Choice <1-2>"));
    a.type("1");
    ASSERT_TRUE(a.see("Start The Game Now, Or Wait For More Players To Sign Up <Y/N>? "));
    a.type("n");
    ASSERT_TRUE(a.see("Game 1 Created"));
    a.type(" ");
    ASSERT_TRUE(a.see(list_line("Games That Need More Players : ", "1 ")));
    ASSERT_TRUE(a.see(list_line("Games You Are Involved In :    ", "1 ")));
    ASSERT_TRUE(a.leave());
  }
  ASSERT_TRUE(read_record(dir, kGame, g));
  EXPECT_EQ(g.status, 'w');
  EXPECT_EQ(g.min_players, 2);
  EXPECT_EQ(g.max_players, 3);
  EXPECT_EQ(g.dictionary, 1);
  EXPECT_EQ(g.last_activity, mar2);
  EXPECT_EQ(text_of(g.slots[0].name), kAlice);
  EXPECT_EQ(g.slots[0].vote, 'n');
  EXPECT_EQ(text_of(g.slots[1].name), kNoPlayer);
  EXPECT_EQ(read_file(dir, kHistory), std::string(kAlice) + " Created Game 1 On 3/2/2026\r\n" +
                                          "Dictionary to Use : \r\n" + kDictionary + "\r\n");

  // Bob joins and votes to start: one start vote of the two needed, so the
  // game still waits.
  {
    Caller b(dir, kBob, "2026-03-02 13:00:00");
    ASSERT_TRUE(b.to_main_menu());
    ASSERT_TRUE(b.open_game(1));
    ASSERT_TRUE(b.see("The Following People Have Signed Up For Game 1:"));
    ASSERT_TRUE(b.see("Votes To Wait For More Players To Join"));
    ASSERT_TRUE(b.see("Join This Game <Y/N>? "));
    b.type("y");
    ASSERT_TRUE(b.see("Start The Game Now, Or Wait For More Players To Sign Up <Y/N>? "));
    b.type("y");
    ASSERT_TRUE(b.see(kMainMenu));
    EXPECT_EQ(b.door().output().find("Ready To Go"), std::string::npos);
    ASSERT_TRUE(b.leave());
  }
  ASSERT_TRUE(read_record(dir, kGame, g));
  EXPECT_EQ(g.status, 'w');
  EXPECT_EQ(text_of(g.slots[1].name), kBob);
  EXPECT_EQ(g.slots[1].vote, 'y');

  // Alice changes her vote: two start votes, and the game starts.
  {
    Caller a(dir, kAlice, "2026-03-02 14:00:00");
    ASSERT_TRUE(a.to_main_menu());
    ASSERT_TRUE(a.open_game(1));
    ASSERT_TRUE(a.see("Remove Yourself From This Game <Y/N>? "));
    a.type("n");
    ASSERT_TRUE(a.see("Change Your Vote <Y/N> "));
    a.type("y");
    ASSERT_TRUE(a.see("Start The Game Now, Or Wait For More Players To Sign Up <Y/N>? "));
    a.type("y");
    ASSERT_TRUE(a.see("Game 1 Ready To Go! "));
    a.type(" ");
    ASSERT_TRUE(a.see(list_line("It Is Your Turn In Games :     ", "1 ")));
    ASSERT_TRUE(a.see(list_line("Games In Progress :            ", "1 ")));
    ASSERT_TRUE(a.leave());
  }
  ASSERT_TRUE(read_record(dir, kGame, g));
  EXPECT_EQ(g.status, 'i');
  EXPECT_EQ(g.last_activity, mar2);
  for (const PlayerSlot& s : g.slots) {
    EXPECT_EQ(s.played_day, mar2 - 1);
    EXPECT_EQ(text_of(s.rack), "0000000");
  }

  // Day 2. The racks are dealt so the words are known; the bag gives the
  // tiles, so no tile comes from nowhere.
  const std::uint16_t mar3 = day_of(2026, 3, 3);
  ASSERT_TRUE(deal(g, 1, "WORDSET"));
  ASSERT_TRUE(deal(g, 2, "CATSPIN"));
  write_record(dir, kGame, g);

  // Alice tries a word that is not in the dictionary, then plays WORD
  // across from E8 over the centre: (4 + 1 + 1 + 2) x 2 = 16.
  {
    Caller a(dir, kAlice, "2026-03-03 09:00:00");
    ASSERT_TRUE(a.to_main_menu());
    ASSERT_TRUE(a.open_game(1, kTurnMenu));
    a.type("p");
    ASSERT_TRUE(a.see("Your Word? \""));
    a.type("wrod\r");
    ASSERT_TRUE(a.see("Do you want to play the word \""));
    a.type("y");
    ASSERT_TRUE(a.try_again_after("That's not a legal word!!! "));
    ASSERT_TRUE(a.place_word("word", 'e', "8", 'a'));
    ASSERT_TRUE(a.confirm_play());
    ASSERT_TRUE(a.close_game());
    ASSERT_TRUE(a.leave());
  }
  ASSERT_TRUE(read_record(dir, kGame, g));
  EXPECT_EQ(std::string(g.board + 7 * 15 + 4, 4), "WORD");
  EXPECT_EQ(text_of(g.slots[0].rack), "0000SET");
  EXPECT_EQ(text_of(g.slots[0].last_word), "WORD");
  EXPECT_EQ(g.slots[0].last_points, 16);
  EXPECT_EQ(g.slots[0].total_score, 16);
  EXPECT_EQ(g.slots[0].played_day, mar3);
  EXPECT_EQ(g.last_activity, mar3);
  EXPECT_EQ(tiles_in_play(g), kBagTiles);

  // Bob lays CAT far from WORD, then ATOP down from F6 through its O:
  // 1 + 1 + 1 + 3 = 6, and WORD, crossed through its O, counts again as a
  // cross-word at its plain 8: 14.
  {
    Caller b(dir, kBob, "2026-03-03 10:00:00");
    ASSERT_TRUE(b.to_main_menu());
    ASSERT_TRUE(b.open_game(1, kTurnMenu));
    ASSERT_TRUE(b.place_word("cat", 'a', "1\r", 'a'));
    ASSERT_TRUE(b.try_again_after("Your Word Must Touch Another Word!!"));
    ASSERT_TRUE(b.place_word("atop", 'f', "6", 'd'));
    ASSERT_TRUE(b.confirm_play());
    ASSERT_TRUE(b.close_game());
    ASSERT_TRUE(b.leave());
  }
  ASSERT_TRUE(read_record(dir, kGame, g));
  for (int row = 6; row <= 9; ++row) EXPECT_EQ(g.board[(row - 1) * 15 + 5], "ATOP"[row - 6]);
  EXPECT_EQ(g.board[0], '5') << "the refused CAT left a letter on the board";
  EXPECT_EQ(text_of(g.slots[1].rack), "C00S0IN");
  EXPECT_EQ(g.slots[1].last_points, 14);
  EXPECT_EQ(g.slots[1].total_score, 14);
  EXPECT_EQ(tiles_in_play(g), kBagTiles);

  // Day 3. Alice re-arranges AINLSET by SALT, then exchanges I and N.
  const std::uint16_t mar4 = day_of(2026, 3, 4);
  ASSERT_TRUE(deal(g, 1, "AINLSET"));
  ASSERT_TRUE(deal(g, 2, "CEASRIN"));
  write_record(dir, kGame, g);
  const std::int16_t bag_i = g.bag['I' - 'A'], bag_n = g.bag['N' - 'A'];
  {
    Caller a(dir, kAlice, "2026-03-04 09:00:00");
    ASSERT_TRUE(a.to_main_menu());
    ASSERT_TRUE(a.open_game(1, kTurnMenu));
    a.type("r");
    ASSERT_TRUE(a.see("What Order Would You Like Your Tiles In? \""));
    a.type("salt\r");
    ASSERT_TRUE(a.see(kTurnMenu));
    a.type("e");
    ASSERT_TRUE(a.see("What Tiles Do You Want To Exchange? \""));
    a.type("in\r");
    ASSERT_TRUE(a.see("Exchange The Tiles \""));
    ASSERT_TRUE(a.see("IN"));
    a.type("y");
    ASSERT_TRUE(a.see(kGameViewMenu));
    ASSERT_TRUE(a.close_game());
    ASSERT_TRUE(a.leave());
  }
  ASSERT_TRUE(read_record(dir, kGame, g));
  EXPECT_EQ(text_of(g.slots[0].rack), "SALT0E0");
  EXPECT_EQ(g.bag['I' - 'A'], bag_i + 1);
  EXPECT_EQ(g.bag['N' - 'A'], bag_n + 1);
  EXPECT_EQ(g.slots[0].played_day, mar4);
  EXPECT_EQ(g.slots[0].total_score, 16);

  // Bob passes: an exchange of no tiles.
  {
    Caller b(dir, kBob, "2026-03-04 10:00:00");
    ASSERT_TRUE(b.to_main_menu());
    ASSERT_TRUE(b.open_game(1, kTurnMenu));
    ASSERT_TRUE(b.exchange(""));
    ASSERT_TRUE(b.see(kGameViewMenu));
    ASSERT_TRUE(b.close_game());
    ASSERT_TRUE(b.leave());
  }
  ASSERT_TRUE(read_record(dir, kGame, g));
  EXPECT_EQ(text_of(g.slots[1].rack), "CEASRIN");
  EXPECT_EQ(g.slots[1].played_day, mar4);
  EXPECT_EQ(g.last_activity, mar4) << "an exchange is a move: the game is not idle";
  EXPECT_EQ(tiles_in_play(g), kBagTiles);

  const std::string history = std::string(kAlice) + " Created Game 1 On 3/2/2026\r\n" +
                              "Dictionary to Use : \r\n" + kDictionary + "\r\n" +
                              "\r\n\r\nALICE SMITH Played WORD On 3/3/2026 \r\n" +
                              "For 16 Points.  Total Score = 16" +
                              "\r\n\r\nBOB JONES Played ATOP On 3/3/2026 \r\n" +
                              "For 14 Points.  Total Score = 14" +
                              "\r\n\r\nALICE SMITH Exchanged Tiles On 3/4/2026  (Lost Turn)\r\n" +
                              "\r\n\r\nBOB JONES Exchanged Tiles On 3/4/2026  (Lost Turn)\r\n";
  EXPECT_EQ(read_file(dir, kHistory), history);

  // Carol, who plays in no game, looks at the game and reads its history.
  {
    Caller c(dir, kCarol, "2026-03-04 11:00:00");
    ASSERT_TRUE(c.to_main_menu());
    ASSERT_TRUE(c.open_game(1));
    ASSERT_TRUE(c.see(kGameViewMenu));
    c.type("h");
    ASSERT_TRUE(c.see("ALICE SMITH Played WORD On 3/3/2026 "));
    ASSERT_TRUE(c.see("BOB JONES Exchanged Tiles On 3/4/2026  (Lost Turn)"));
    c.type(" ");
    ASSERT_TRUE(c.see(kGameViewMenu));
    ASSERT_TRUE(c.see_results({"This Game Is Not Completed"}));
    ASSERT_TRUE(c.close_game());
    ASSERT_TRUE(c.leave());
  }
  GameRecord unchanged{};
  ASSERT_TRUE(read_record(dir, kGame, unchanged));
  EXPECT_EQ(encode_record(unchanged), encode_record(g)) << "looking changed the game";

  // Day 4. The bag is down to one E. Alice draws it into her empty place and
  // cannot play; Bob cannot play either, and the game ends.
  for (std::int16_t& count : g.bag) count = 0;
  g.bag['E' - 'A'] = 1;
  write_record(dir, kGame, g);
  ASSERT_NO_FATAL_FAILURE(
      pass_at_the_end(dir, kAlice, 1, "Other Players Need To Take There Turn ", "2026-03-05 09:00:00"));
  ASSERT_TRUE(read_record(dir, kGame, g));
  EXPECT_EQ(g.status, 'i');
  EXPECT_EQ(text_of(g.slots[0].rack), "SALTEE0");
  EXPECT_EQ(g.slots[0].can_play, 'N');
  EXPECT_EQ(g.slots[0].played_day, mar4) << "answering no is no move";
  EXPECT_EQ(tiles_in_bag(g), 0);

  // Alice: 16 less SALTEE (6) is 10; Bob: 14 less CEASRIN (9) is 5.
  const std::vector<std::string> results = {
      "ALICE SMITH Total Score = 16",
      "BOB JONES Total Score = 14",
      "Reducing ALICE SMITH's Score For Un-Played \"",
      "SALTEE",
      "\" Tile(s)",
      "Reducing BOB JONES's Score For Un-Played \"",
      "CEASRIN",
      "ALICE SMITH Has Won The Game, ",
      "With A Grand Score Of 10",
  };
  {
    Caller b(dir, kBob, "2026-03-05 10:00:00");
    ASSERT_TRUE(b.to_main_menu());
    ASSERT_TRUE(b.open_game(1, kEndQuestion));
    b.type("n");
    for (const std::string& line : results) ASSERT_TRUE(b.see(line));
    b.type(" ");
    ASSERT_TRUE(b.see(kMainMenu));
    ASSERT_TRUE(b.leave());
  }
  ASSERT_TRUE(read_record(dir, kGame, g));
  EXPECT_EQ(g.status, 'c');
  EXPECT_EQ(g.slots[1].can_play, 'N');
  EXPECT_EQ(g.slots[0].total_score, 16);
  EXPECT_EQ(g.slots[1].total_score, 14);
  EXPECT_EQ(g.last_activity, mar4);
  EXPECT_EQ(read_file(dir, kHistory), history) << "the end of a game writes no history";

  // Seven days after the last move (the exchanges of 4 March) the game is
  // still there, completed, and its results read the same.
  {
    Caller c(dir, kCarol, "2026-03-11 12:00:00");
    ASSERT_TRUE(c.to_main_menu());
    EXPECT_NE(c.door().output().find(list_line("Completed Games   :            ", "1 ")),
              std::string::npos);
    ASSERT_TRUE(c.open_game(1));
    ASSERT_TRUE(c.see(kGameViewMenu));
    ASSERT_TRUE(c.see_results(results));
    ASSERT_TRUE(c.close_game());
    ASSERT_TRUE(c.leave());
  }
  GameRecord final_record{};
  ASSERT_TRUE(read_record(dir, kGame, final_record));
  EXPECT_EQ(encode_record(final_record), encode_record(g));
  EXPECT_EQ(read_file(dir, kHistory), history);

  // Eight days after it, the start-up scan deletes both files.
  {
    Caller a(dir, kAlice, "2026-03-12 12:00:00");
    ASSERT_TRUE(a.to_main_menu());
    EXPECT_EQ(a.door().output().find(list_line("Completed Games   :            ", "1")),
              std::string::npos);
    ASSERT_TRUE(a.leave());
  }
  EXPECT_TRUE(game_path(dir, kGame).empty());
  EXPECT_TRUE(game_path(dir, kHistory).empty());
}

}  // namespace
