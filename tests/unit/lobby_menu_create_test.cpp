/*
 * Drives the main menu and the creation of a game with scripted keys, and compares the screen, the
 * files written and the visit's catalogue with what is expected. The catalogue is filled by hand
 * or left empty, not scanned, so a test decides which numbers and counts the lobby believes in.
 * Keys are used up in order: a script needs an answer for each question and one more key for a
 * closing message. A keys_left() of 0 then shows that no key was left unread.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "lobby/create.h"
#include "platform/spool.h"
#include "store/league_files.h"
#include "lobby/main_menu.h"
#include "lobby_fixture.h"
#include "screen/ansi.h"

namespace {

// Both fixtures add nothing to LobbyTest; they give the menu tests and the creation tests separate
// suite names.
class MainMenuTest : public LobbyTest {};
class CreateGameTest : public LobbyTest {};

// Starts a chain of + with a std::string, since two C strings cannot be added.
std::string s(const char* text) { return text; }

}  // namespace

TEST_F(MainMenuTest, ScreenIsExact) {
  // Added out of order and then sorted, because the menu is expected to print 3 7 12. The list of
  // games where it is ALICE's turn stays empty, to show that its label is still printed with
  // nothing after it.
  for (int n : {12, 3, 7}) add_number(v.catalogue.need_players, static_cast<std::int16_t>(n));
  sort_numbers(v.catalogue.need_players);
  add_number(v.catalogue.involved, 3);
  add_number(v.catalogue.in_progress, 5);
  add_number(v.catalogue.completed, 11);
  add_number(v.catalogue.completed, 10);
  sort_numbers(v.catalogue.completed);
  v.catalogue.game_count = 25;  // so C shows one message and returns
  keys("c ");
  EXPECT_EQ(main_menu(v), MenuResult::again);

  const std::string y = ANSI_YELLOW, m = ANSI_MAGENTA;
  const std::string expected =
      s(ANSI_CLS) + y + "\x1b[1;26HVORMELIN v0.5 (Beta Test)\x1b[7;1H" +  //
      y + "Games That Need More Players : " + m + "3 7 12 \r\n" +          //
      y + "Games You Are Involved In :    " + m + "3 \r\n" +               //
      y + "It Is Your Turn In Games :     " + m + "\r\n" +                 //
      y + "Games In Progress :            " + m + "5 \r\n" +               //
      y + "Completed Games   :            " + m + "10 11 \r\n" +           //
      y + "\r\n<C>reate a New Game\r\n<S>elect a Game\r\n<H>elp\r\n<Q>uit\r\n\r\nChoice: (CSHQ)?" +
      "\x1b[20;2HSorry, the Maximum Number Of Games Are Created";
  EXPECT_EQ(visible(take_output()), visible(expected));
}

TEST_F(MainMenuTest, OtherKeysAreIgnoredAndChoicesTakeEitherCase) {
  // The file alone is enough: game 5 is in none of the catalogue's lists, yet it can be selected
  // by its number.
  put_game(5, game('i', kToday, {"BOB"}));
  // Unknown keys, an arrow key (zero, then H: not the help), then S (upper
  // case) and game 5.
  keys("xZ1\x1b" + std::string("\0H", 2) + "S5\r");
  EXPECT_EQ(main_menu(v), MenuResult::play);
  EXPECT_EQ(v.game.number(), 5);
  EXPECT_EQ(term.keys_left(), 0u);

  // With five games joined, C leads straight to the refusal, and the space is the key that closes
  // the message.
  v.catalogue.joined_count = 5;
  keys("C ");
  EXPECT_EQ(main_menu(v), MenuResult::again);
  EXPECT_NE(take_output().find("You May Only Join 5 Games"), std::string::npos);
}

TEST_F(CreateGameTest, WholeCreationOnScreenAndOnDisk) {
  // The clock and v.today must name the same day, here one before the fixture's: the history shows
  // the date and the record holds the day number 34669.
  clock.set(1994, 12, 25);
  v.today = 34669;
  // The gap at 3 is the number the new game has to get.
  for (int n : {1, 2, 4}) add_number(v.catalogue.all_games, static_cast<std::int16_t>(n));
  v.catalogue.game_count = 3;
  v.catalogue.joined_count = 1;
  // Creation must replace this text, not append to it: the history compared below begins with the
  // new game's own first line.
  write_file("GAME003.HIS", "left over from a deleted game\r\n");
  // Keys that are no answer are ignored at every question.
  keys("y" "1x5" "2" "1" "3" "09" "1" "q" "N" " ");
  create_game(v);
  EXPECT_EQ(term.keys_left(), 0u);

  const std::string expected =
      s(ANSI_CYAN) + "\x1b[20;1HBefore You Create A New Game...\r\n" +
      "You Should See If Other Games Need Players\r\n" + ANSI_YELLOW + "Create A New Game <Y/N> " +
      ANSI_CLS + "\r\nInput The Minimum Number Of Players <2-4> :2" +
      "\r\nInput The Maximum Number Of Players <2-4> :3\r\n" + ANSI_CYAN +
      "\r\nSelect Dictionary To Use:\r\n1. English Words\r\n2. Short Words\r\nChoice <1-2>" +
      ANSI_YELLOW + "\r\nStart The Game Now, Or Wait For More Players To Sign Up <Y/N>? " +
      ANSI_GREEN + "\r\n\r\nGame 3 Created" + ANSI_YELLOW;
  // Rejected keys leave no trace on the screen: after 1, x and 5 at the first question, only the
  // accepted 2 is echoed.
  EXPECT_EQ(visible(take_output()), visible(expected));

  EXPECT_EQ(read_file("GAME003.HIS"),
            "ALICE Created Game 3 On 12/25/1994\r\nDictionary to Use : \r\nEnglish Words\r\n");

  const std::string rec = read_file("GAME003.DAT");
  // 288 bytes of game data and four seats of 70 bytes each: 288 + 4 * 70 = 568.
  ASSERT_EQ(rec.size(), 568u);
  // Reads an unsigned 16-bit number, low byte first, at any offset; some fields start at odd ones.
  // The casts to unsigned char keep bytes above 127 from turning negative: 34669 is stored as 109,
  // 135, and 109 + 135 * 256 gives it back.
  auto word = [&](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(rec[at]) |
                                 (static_cast<unsigned char>(rec[at + 1]) << 8));
  };
  EXPECT_EQ(rec.substr(0, 15), "500200050002005");
  // Row 8 starts at 7 * 15 = 105, and the 4 in its middle is cell 112.
  EXPECT_EQ(rec.substr(105, 15), "500200040002005");  // row 8, the centre in it
  // The 225 cells of the 15 by 15 board end with a zero byte, so the bag starts at 226.
  EXPECT_EQ(rec[225], '\0');
  EXPECT_EQ(word(226), 9u);        // A
  // The bag has two bytes for each letter from A, so E, four letters on, is at 8 and Z at 50. Its
  // 26 counts end just before the status at 278.
  EXPECT_EQ(word(226 + 8), 12u);   // E
  EXPECT_EQ(word(226 + 50), 1u);   // Z
  EXPECT_EQ(rec[278], 'w');
  EXPECT_EQ(word(279), 34669u);
  EXPECT_EQ(word(281), 2u);
  EXPECT_EQ(word(283), 3u);
  EXPECT_EQ(word(285), 1u);
  for (int k = 0; k < 4; ++k) {
    // The seats start at 288, 358, 428 and 498.
    const std::size_t at = 288 + 70 * k;
    SCOPED_TRACE(k + 1);
    EXPECT_STREQ(rec.c_str() + at, k == 0 ? "ALICE" : "_NONE");
    EXPECT_EQ(rec[at + 31], '\0');  // no last word
    EXPECT_EQ(rec[at + 47], '\0');
    // Seven zeros stand for an empty rack, followed by the byte that ends the text.
    EXPECT_EQ(rec.substr(at + 52, 8), std::string("0000000\0", 8));
    EXPECT_EQ(word(at + 60), 0u);
    EXPECT_EQ(word(at + 62), 0u);
    EXPECT_EQ(rec[at + 66], 'Y');
    // The day before the game was made, in the free seats too.
    EXPECT_EQ(word(at + 67), 34668u);
  }
  // The capital N typed at the question about starting is stored as a small n in the creator's
  // seat.
  EXPECT_EQ(rec[288 + 69], 'n');
  // Without robots the record is the plain new game, its reserved byte 0.
  EXPECT_EQ(rec[287], '\0');
  // The offsets above pin the layout on disk without the help of record_bytes; this comparison
  // covers the bytes they pass over.
  EXPECT_EQ(rec, record_bytes(new_game_record("ALICE", 'n', 2, 3, 1, 34669)));

  // Creation brings the lists and both counts up to date itself, without a new scan.
  const GameCatalogue& c = v.catalogue;
  EXPECT_EQ(listed(c.all_games), "1 2 3 4 ");
  EXPECT_EQ(listed(c.involved), "3 ");
  EXPECT_EQ(listed(c.need_players), "3 ");
  EXPECT_EQ(c.game_count, 4);
  EXPECT_EQ(c.joined_count, 2);
}

// On a board with robots a new game's seats are marked from the start
// (none is a robot's), so a robot named like a caller never takes a seat.
TEST_F(CreateGameTest, OnABoardWithRobotsTheNewGamesSeatsAreMarked) {
  v.settings.robot.enabled = true;
  v.today = 34669;
  keys("y" "2" "3" "1" "n" " ");
  create_game(v);
  const std::string rec = read_file("GAME001.DAT");
  ASSERT_EQ(rec.size(), 568u);
  // The expected record is the plain new game with one byte changed, so a robot board may differ
  // in nothing else.
  GameRecord made = new_game_record("ALICE", 'n', 2, 3, 1, 34669);
  made.reserved = kSeatsMarked;
  EXPECT_EQ(rec, record_bytes(made));
}

TEST_F(CreateGameTest, TakesTheLowestNumberNotInTheCatalogue) {
  struct Case {
    std::vector<int> all_games;
    int expected;
  } cases[] = {{{}, 1}, {{1, 2, 4}, 3}, {{1, 2, 3, 4, 5}, 6}, {{2, 3}, 1}};
  for (const Case& c : cases) {
    v.catalogue = GameCatalogue{};
    for (int n : c.all_games) add_number(v.catalogue.all_games, static_cast<std::int16_t>(n));
    // Create, 2 to 4 players, dictionary 1, start at once, and a space for the closing message.
    keys("y241y ");
    create_game(v);
    const std::string name = game_file_name(c.expected);
    EXPECT_TRUE(file_exists(name)) << name;
    EXPECT_TRUE(file_exists(history_file_name(c.expected))) << name;
    EXPECT_NE(take_output().find("Game " + std::to_string(c.expected) + " Created"),
              std::string::npos);
    // Without this, the last case would find GAME001.DAT from the first one and skip number 1, as
    // a number whose file exists is passed over. The history may stay, since it does not block a
    // number.
    std::remove(name.c_str());
  }
}

TEST_F(CreateGameTest, NumberTakenMeanwhileOnAnotherNodeIsSkipped) {
  // The catalogue knows game 1 only, so 2 looks free until its file is met.
  add_number(v.catalogue.all_games, 1);
  const std::string other = record_bytes(game('w', kToday, {"BOB"}));
  write_file("GAME002.DAT", other);  // created by another visit after our scan
  keys("y241y ");
  create_game(v);
  EXPECT_EQ(read_file("GAME002.DAT"), other);
  // The history must not be written before the number is won, or it would land beside another
  // caller's game.
  EXPECT_FALSE(file_exists("GAME002.HIS"));
  EXPECT_EQ(text_of(stored(3).slots[0].name), "ALICE");
  // The number that turned out to be taken is listed as well, but only 3 counts as ALICE's.
  EXPECT_EQ(listed(v.catalogue.all_games), "1 2 3 ");
  EXPECT_EQ(listed(v.catalogue.involved), "3 ");
}

// Each script has wrong keys before the right ones. In the first, minimum 4 leaves 4 as the only
// maximum, so 2 and 3 are ignored. In the third, seven dictionaries are offered as five, so 7 and
// 6 are ignored and 5 is taken.
TEST_F(CreateGameTest, QuestionsAcceptOnlyTheirAnswers) {
  struct Case {
    const char* name;
    std::int16_t dictionary_count;
    const char* keys;  // after "y"
    std::int16_t min, max, dictionary;
    const char* shown;
  } cases[] = {
      {"minimum 4 takes only 4", 2, "4234" "1" "y", 4, 4, 1, "<4-4> :4\r\n"},
      {"one dictionary", 1, "23" "21" "y", 2, 3, 1, "1. English Words\r\nChoice <1-1>\x1b"},
      {"count above five offers five", 7, "22" "765" "y", 2, 2, 5, "Choice <1-5>\x1b"},
      {"count zero offers the first", 0, "22" "21" "y", 2, 2, 1, "Choice <1-1>\x1b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty catalogue, together with the removal of GAME001.DAT at the end, makes every case
    // create game 1.
    v.catalogue = GameCatalogue{};
    v.config.dictionary_count = c.dictionary_count;
    keys(std::string("y") + c.keys + " ");
    create_game(v);
    EXPECT_EQ(term.keys_left(), 0u);
    const std::string out = take_output();
    EXPECT_NE(out.find(c.shown), std::string::npos) << visible(out);
    // A second entry may appear in the menu only when more than one dictionary is configured.
    EXPECT_EQ(c.dictionary_count <= 1, out.find("2. ") == std::string::npos);
    const GameRecord r = stored(1);
    EXPECT_EQ(r.min_players, c.min);
    EXPECT_EQ(r.max_players, c.max);
    EXPECT_EQ(r.dictionary, c.dictionary);
    EXPECT_EQ(r.slots[0].vote, 'y');
    std::remove("GAME001.DAT");
  }
}

TEST_F(CreateGameTest, DeclinedOrRefusedCreationChangesNothing) {
  struct Case {
    const char* name;
    std::int16_t game_count, joined_count;
    const char* keys;
    const char* last_words;
  } cases[] = {
      {"anything but y", 0, 0, "N", "Create A New Game <Y/N> "},
      {"enter", 0, 0, "\r", "Create A New Game <Y/N> "},
      {"25 games", 25, 0, "y", "\x1b[20;2HSorry, the Maximum Number Of Games Are Created"},
      {"5 joined", 3, 5, "y", "\x1b[20;2HYou May Only Join 5 Games"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    v.catalogue = GameCatalogue{};
    v.catalogue.game_count = c.game_count;
    v.catalogue.joined_count = c.joined_count;
    // In the first two cases the key answers the question. In the other two the refusal comes in
    // place of the question, and the y only closes it.
    keys(c.keys);
    create_game(v);  // returns without waiting for another key
    EXPECT_EQ(term.keys_left(), 0u);
    const std::string out = take_output();
    // Compares the end of the output, so anything printed after the last words fails the case.
    EXPECT_EQ(visible(out.substr(out.size() - std::strlen(c.last_words))), visible(c.last_words));
    EXPECT_FALSE(file_exists("GAME001.DAT"));
    EXPECT_EQ(v.catalogue.game_count, c.game_count);
    EXPECT_EQ(v.catalogue.joined_count, c.joined_count);
    EXPECT_EQ(listed(v.catalogue.all_games), "");
  }
}

// A caller who answers a lobby message with a cursor key has pressed one key:
// its second code must not reach the main menu as a choice of its own (the
// up arrow's code is H, Help; Page Down's is Q, Quit).
TEST_F(MainMenuTest, AnArrowKeyAtALobbyMessageIsOneKey) {
  // The length is given because a text that starts with a zero byte would otherwise be read as
  // empty.
  const std::string up(std::string("\0H", 2)), page_down(std::string("\0Q", 2));
  struct Case {
    const char* name;
    std::string keys;
    const char* message;
  } cases[] = {
      {"file not found", "s9\r" + up, "File Not Found "},
      {"declined creation", "c" + page_down, "Create A New Game <Y/N> "},
      {"too many games", "c" + up, "Sorry, the Maximum Number Of Games Are Created"},
      {"created", "cy221n" + up, "Game 1 Created"},
      {"full game starts", "s5\ryn" + page_down, "Game 5 Ready To Go! "},
      {"last player leaves", "s6\ry" + up, "Game 6 Deleted"},
      {"join refused", "s7\ry" + up, "You May Only Join 5 Games "},
  };
  write_file("HELP.TXT", "THE HELP TEXT\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    v.catalogue = GameCatalogue{};
    // The case names double as switches here: renaming one in the table without changing it here
    // would drop its preset count.
    if (std::strcmp(c.name, "too many games") == 0) v.catalogue.game_count = 25;
    if (std::strcmp(c.name, "join refused") == 0) v.catalogue.joined_count = 5;
    // All three games are written afresh for each case, as joining or leaving changes or deletes
    // them. Game 5 takes just two players, so ALICE's joining fills it and it starts.
    put_game(5, game('w', kToday, {"BOB"}, "n", 2, 2));
    put_game(6, game('w', kToday, {"ALICE"}, "n", 2, 4));
    put_game(7, game('w', kToday, {"BOB"}, "n", 2, 4));
    keys(c.keys);
    EXPECT_EQ(main_menu(v), MenuResult::again);
    // A second code taken for a key of its own would still be waiting here, because main_menu
    // returns after one choice.
    EXPECT_EQ(term.keys_left(), 0u);
    while (term.keys_left() > 0) term.read_key();  // no case spills into the next
    const std::string out = take_output();
    EXPECT_NE(out.find(c.message), std::string::npos) << visible(out);
    std::remove("GAME001.DAT");
    std::remove("GAME001.HIS");
  }
}

// A league board adds a question after the one about starting. The x in the first script is no
// answer and is ignored; y makes a league game and N an ordinary one.
TEST_F(CreateGameTest, LeagueBoardAsksWhetherTheGameIsALeagueGame) {
  v.settings.league.enabled = true;
  struct Case {
    const char* keys;
    bool league;
  } cases[] = {{"y241yxy ", true}, {"y241yN ", false}};
  for (const Case& c : cases) {
    v.catalogue = GameCatalogue{};
    // A mark left by an older league game under the same number is replaced.
    ASSERT_TRUE(mark_league_game(1, true));
    keys(c.keys);
    create_game(v);
    EXPECT_NE(take_output().find("\nLeague Game, Open To Callers Of Other Boards <Y/N>? "), std::string::npos);
    EXPECT_TRUE(file_exists("GAME001.DAT"));
    // The second case is the one that shows the old mark being replaced, since game 1 was marked
    // before the caller answered N.
    EXPECT_EQ(is_league_game(1), c.league) << c.keys;
    std::remove("GAME001.DAT");
  }
}

TEST_F(CreateGameTest, BoardOutsideALeagueAsksNothingAndWritesNoLeagueFiles) {
  // The script has no key for a league question; if one were asked, the space would go to it.
  keys("y241y ");
  create_game(v);
  EXPECT_EQ(take_output().find("League"), std::string::npos);
  EXPECT_TRUE(file_exists("GAME001.DAT"));
  // Even the directory must be absent, so creating a game here may not record that it is no league
  // game.
  EXPECT_FALSE(spool::exists("LEAGUE"));
}
