/*
 * Feeds scripted keys to select_game and sign_up and compares what they leave behind: the bytes
 * shown on the terminal, the game file on disk and the lists in v.catalogue. Keys are queued
 * before the call, and an empty queue afterwards shows that each of them was read, down to the one
 * that dismisses a message. The sign-up tests first bring the file, the open record and the
 * catalogue into agreement through open_game. The fixture's v keeps its state from one call to the
 * next within a test, so looping tests have to allow for what the previous case left.
 */
#include <gtest/gtest.h>

#include "lobby/select.h"
#include "lobby_fixture.h"
#include "screen/ansi.h"

namespace {

class SelectGameTest : public LobbyTest {};

class SignUpTest : public LobbyTest {
 protected:
  // Differs from both kToday and kToday - 1, so a test can tell a date set to today, one set to
  // yesterday and one left as it was.
  static constexpr std::uint16_t kEarlier = kToday - 3;

  // Game 5 on disk and in memory, as select_game leaves it; listed as a
  // waiting game, and as the caller's when the caller is in it.
  void open_game(const GameRecord& r) {
    // Written first and then opened, so the open record and the file start out the same. Tests
    // that need a conflict rewrite the file after this point.
    put_game(5, r);
    // A failed ASSERT returns from this helper alone; the calling test would run on with nothing
    // added to the catalogue.
    ASSERT_EQ(v.game.open(5), ReadOutcome::ok);
    add_number(v.catalogue.need_players, 5);
    add_number(v.catalogue.all_games, 5);
    for (const PlayerSlot& slot : r.slots) {
      // The involved list and joined_count must move together: a caller found in a slot gives "5 "
      // and one more game joined, a caller in no slot changes neither.
      if (text_of(slot.name) == text_of(v.caller.name)) {
        add_number(v.catalogue.involved, 5);
        ++v.catalogue.joined_count;
      }
    }
  }
  void as_caller(const char* name) { set_text(v.caller.name, name); }
};

// Gives a + its std::string operand, since two character pointers cannot be added.
std::string s(const char* text) { return text; }
// Goes to row 21, column 1, writes blanks over the line and returns to column 1, so the next text
// starts at the left edge.
const std::string kErase = "\x1b[21;1H" + s(BLANK_74) + "\x1b[21;1H";

}  // namespace

TEST_F(SelectGameTest, NumberEntryAndNameCompletion) {
  // Games in progress wait under every number a case can name; the file's
  // name is GAME, a 0 below 100 and another below 10, then the digits as
  // typed, so only 1 to 999 typed without leading zeros name a game.
  for (int n : {7, 13, 45, 123}) put_game(n, game('i', kToday, {"BOB"}));
  write_file("GAME000.DAT", record_bytes(game('i', kToday, {"BOB"})));  // no game's name
  struct Case {
    // A std::string because an arrow key arrives as a NUL byte and a letter, and a C string would
    // end at the NUL.
    std::string keys;
    int number;  // the game opened; 0 for "File Not Found "
    const char* echo;
  } cases[] = {
      {"7\r", 7, "7"},
      {"45\r", 45, "45"},
      {"0\r", 0, "0"},      // GAME000.dat: 0 is no game's number
      {"\r", 0, ""},        // GAME00.dat
      {"07\r", 0, "07"},    // GAME0007.dat
      {"045\r", 0, "045"},  // GAME0045.dat
      {"1234\r", 123, "123"},                     // three digits at most
      {"12\b3\r", 13, "12\b \b3"},              // Backspace
      {"9" + std::string("\0K", 2) + "7\r", 7, "9\b \b7"},  // left arrow
      {"\b\b7\r", 7, "7"},                     // nothing to take back
      {std::string("\0H", 2) + "a-7\r", 7, "7"},  // other keys ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(visible(c.keys));
    // "File Not Found " waits for a key, so those cases need one more; an opened game needs none.
    keys(c.keys + (c.number == 0 ? " " : ""));
    EXPECT_EQ(select_game(v), c.number == 0 ? -1 : 0);
    // The cases share v: after "45" has opened game 45, "0" must bring the number back to 0 and
    // not leave the earlier game in place.
    EXPECT_EQ(v.game.number(), c.number);
    EXPECT_EQ(term.keys_left(), 0u);
    // The line is erased before the prompt and again after Enter. For "12\b3" the 2 is wiped by
    // backspace, blank, backspace, which leaves 13; in "1234" the 4 is neither echoed nor used.
    EXPECT_EQ(visible(take_output()), visible(kErase + "Enter Game Number :" + ANSI_CYAN + c.echo + kErase +
                                              (c.number == 0 ? "File Not Found " : "")));
  }
}

TEST_F(SelectGameTest, GameInProgressIsHandedToTheMainLoop) {
  put_game(7, game('i', kToday, {"BOB"}));
  keys("7\r");
  EXPECT_EQ(select_game(v), 0);
  EXPECT_EQ(v.game.number(), 7);
  EXPECT_EQ(text_of(v.game.record.slots[0].name), "BOB");
  EXPECT_TRUE(v.game.loaded());
}

TEST_F(SelectGameTest, WaitingGameOpensTheSignUpScreen) {
  put_game(7, game('w', kToday, {"BOB"}));
  keys("7\rn");  // declines to join
  // The same result as for a number without a file: the caller comes back with no game to play.
  EXPECT_EQ(select_game(v), -1);
  EXPECT_NE(take_output().find("Signed Up For Game 7:"), std::string::npos);
}

TEST_F(SelectGameTest, DamagedGameFileIsReportedAndLeftAlone) {
  write_file("GAME007.DAT", "not a game");
  // The file exists, so the message differs from that for a missing one, but it also waits for a
  // key, here the blank.
  keys("7\r ");
  EXPECT_EQ(select_game(v), -1);
  EXPECT_EQ(term.keys_left(), 0u);
  const std::string out = take_output();
  EXPECT_NE(out.find("This Game File Is Damaged, Please Tell The Sysop "), std::string::npos);
  EXPECT_EQ(read_file("GAME007.DAT"), "not a game");
}

TEST_F(SignUpTest, ScreenShowsTheGameAndDecliningWritesNothing) {
  // Slot 2 is empty while slot 3 is taken, so the list has to pass over a gap and must not show
  // the vote stored in slot 2.
  GameRecord r = game('w', kEarlier, {"BOB", "", "CAROL"}, "ynn", 3, 4);
  r.dictionary = 2;
  open_game(r);
  const std::string before = read_file("GAME005.DAT");
  // The x is ignored without an echo, and a capital N counts as no.
  keys("xN");
  sign_up(v);
  EXPECT_EQ(term.keys_left(), 0u);
  const std::string c = ANSI_CYAN, g = ANSI_GREEN, m = ANSI_MAGENTA, y = ANSI_YELLOW;
  EXPECT_EQ(visible(take_output()),
            visible(s(ANSI_CLS) + c + "\r\nMinimum Number Of Players : " + g + "3\r\n" + c +
                    "Maximum Number Of Players : " + g + "4\r\n\r\n" + c + "Dictionary To Use:\r\n" +
                    g + "Short Words" + y +
                    "\r\n\r\nThe Following People Have Signed Up For Game 5:\r\n" +  //
                    m + "BOB" + c + "  Votes To Start The Game Now\r\n" +            //
                    m + "CAROL" + c + "  Votes To Wait For More Players To Join\r\n" + y +
                    "\r\nJoin This Game <Y/N>? "));
  // Compares the whole file, so last_activity must still be kEarlier.
  EXPECT_EQ(read_file("GAME005.DAT"), before);
}

TEST_F(SignUpTest, JoiningTakesTheLowestFreeSlotAndStartsWhenDue) {
  struct Case {
    const char* name;
    GameRecord game;
    const char* keys;  // after "y" to join
    // Counted from 1, hence the - 1 where it indexes the slots.
    int slot;
    char vote;
    // A game starts when the y votes reach the minimum or the players reach the maximum. With a
    // minimum of 2, BOB's y and a new y make 2, while a new n leaves 1. With a maximum of 2 the
    // second player fills the game, so even two n votes start it.
    bool starts;
  } cases[] = {
      {"second start vote reaches the minimum", game('w', kEarlier, {"BOB"}, "y", 2, 4), "y", 2,
       'y', true},
      {"a wait vote does not", game('w', kEarlier, {"BOB"}, "y", 2, 4), "n", 2, 'n', false},
      {"a full game starts whatever the votes", game('w', kEarlier, {"BOB"}, "n", 2, 2), "n", 2,
       'n', true},
      {"a free slot between players is taken", game('w', kEarlier, {"BOB", "", "CAROL"}, "nnn", 4, 4),
       "n", 2, 'n', false},
      {"the fourth is not asked and votes to start",
       game('w', kEarlier, {"BOB", "CAROL", "DAVE"}, "nnn", 4, 4), "", 4, 'y', true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // open_game adds to the catalogue, so without a fresh one joined_count would grow from case to
    // case.
    v.catalogue = GameCatalogue{};
    open_game(c.game);
    keys(std::string("y") + c.keys + (c.starts ? " " : ""));
    sign_up(v);
    EXPECT_EQ(term.keys_left(), 0u);
    const std::string out = take_output();
    // The fourth player fills the game, so the vote is not asked for and is stored as 'y'.
    EXPECT_EQ(out.find("Sign Up <Y/N>?") != std::string::npos, c.slot != 4);

    const GameRecord r = stored(5);
    EXPECT_EQ(text_of(r.slots[c.slot - 1].name), "ALICE");
    EXPECT_EQ(r.slots[c.slot - 1].vote, c.vote);
    EXPECT_EQ(r.last_activity, kToday);
    EXPECT_EQ(r.status, c.starts ? 'i' : 'w');
    // Holds for empty slots as well as taken ones, and whether or not the game starts.
    for (const PlayerSlot& slot : r.slots) {
      EXPECT_EQ(slot.played_day, static_cast<std::uint16_t>(kToday - 1));
      EXPECT_EQ(text_of(slot.rack), "0000000");
    }
    const GameCatalogue& cat = v.catalogue;
    EXPECT_EQ(listed(cat.involved), "5 ");
    EXPECT_EQ(cat.joined_count, 1);
    EXPECT_EQ(listed(cat.need_players), c.starts ? "" : "5 ");
    EXPECT_EQ(listed(cat.in_progress), c.starts ? "5 " : "");
    // In the cases that start, ALICE sits in slot 2 or 4, and the game is still listed as waiting
    // for the caller's move.
    EXPECT_EQ(listed(cat.your_turn), c.starts ? "5 " : "");
    EXPECT_EQ(out.find(s(ANSI_GREEN) + "\r\nGame 5 Ready To Go! ") != std::string::npos, c.starts);
  }
}

TEST_F(SignUpTest, VoteChangeStartsOnlyWhenTheStartVotesReachTheMinimum) {
  struct Case {
    const char* caller;
    bool starts;
  } cases[] = {{"ALICE", false}, {"CAROL", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caller);
    v.catalogue = GameCatalogue{};
    as_caller(c.caller);
    open_game(game('w', kEarlier, {"BOB", "ALICE", "CAROL"}, "yyn", 3, 4));
    // The n keeps the slot, the first y asks to change the vote and the second y votes to start.
    // ALICE had voted y already, so the count stays at 2 of 3; CAROL turns "yyn" into three start
    // votes.
    keys(std::string("ny") + "y" + (c.starts ? " " : ""));
    sign_up(v);
    EXPECT_EQ(term.keys_left(), 0u);
    const std::string out = take_output();
    EXPECT_NE(out.find("\r\nChange Your Vote <Y/N> \r\nStart The Game Now"), std::string::npos);
    const GameRecord r = stored(5);
    EXPECT_EQ(r.status, c.starts ? 'i' : 'w');
    EXPECT_EQ(r.last_activity, kToday);
    EXPECT_EQ(listed(v.catalogue.involved), "5 ");
    EXPECT_EQ(v.catalogue.joined_count, 1);
    EXPECT_EQ(listed(v.catalogue.in_progress), c.starts ? "5 " : "");
  }
}

TEST_F(SignUpTest, ChangingNothingMarksTheGameAsSeenYesterday) {
  GameRecord r = game('w', kEarlier, {"BOB", "ALICE"}, "nn", 3, 4);
  open_game(r);
  keys("nn");
  sign_up(v);
  EXPECT_EQ(term.keys_left(), 0u);
  // Only the date may differ, moved from three days ago to yesterday; comparing the whole file
  // proves that nothing else was touched.
  r.last_activity = kToday - 1;
  EXPECT_EQ(read_file("GAME005.DAT"), record_bytes(r));
  EXPECT_EQ(v.catalogue.joined_count, 1);
}

TEST_F(SignUpTest, LeavingFreesTheSlotAndTheNextCallerTakesIt) {
  GameRecord r = game('w', kEarlier, {"BOB", "ALICE", "CAROL"}, "nyn", 4, 4);
  set_text(r.slots[1].last_word, "KEPT");
  open_game(r);
  keys("y");
  sign_up(v);
  GameRecord after = stored(5);
  EXPECT_EQ(text_of(after.slots[1].name), "_NONE");
  EXPECT_EQ(text_of(after.slots[1].last_word), "KEPT");  // only the name goes
  EXPECT_EQ(after.slots[1].vote, 'y');
  EXPECT_EQ(after.last_activity, kToday);
  EXPECT_EQ(after.status, 'w');
  EXPECT_EQ(listed(v.catalogue.involved), "");
  EXPECT_EQ(v.catalogue.joined_count, 0);
  EXPECT_EQ(listed(v.catalogue.need_players), "5 ");

  as_caller("DAVE");
  // Opens the file as the leaving caller left it. open_game would write a new record over it and
  // lose the freed slot.
  ASSERT_EQ(v.game.open(5), ReadOutcome::ok);
  keys("yn");
  sign_up(v);
  EXPECT_EQ(text_of(stored(5).slots[1].name), "DAVE");
}

TEST_F(SignUpTest, LastPlayerLeavingDeletesTheGame) {
  open_game(game('w', kEarlier, {"", "ALICE"}, "ny", 2, 4));
  take_output();
  // The y gives up the only taken slot; the blank dismisses the message that the game is deleted.
  keys("y ");
  sign_up(v);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_FALSE(file_exists("GAME005.DAT"));
  EXPECT_FALSE(file_exists("GAME005.HIS"));
  const std::string out = take_output();
  EXPECT_TRUE(out.ends_with("\r\nGame 5 Deleted")) << visible(out);
  EXPECT_EQ(listed(v.catalogue.need_players), "");
  EXPECT_EQ(listed(v.catalogue.involved), "");
  EXPECT_EQ(listed(v.catalogue.all_games), "5 ");  // not reused in this visit
  EXPECT_EQ(v.catalogue.joined_count, 0);
}

TEST_F(SignUpTest, FiveGamesAlreadyJoinedRefusesTheJoin) {
  open_game(game('w', kEarlier, {"BOB"}, "y", 2, 4));
  // Set after open_game, which leaves the count at 0 because ALICE is not in this game.
  v.catalogue.joined_count = 5;
  take_output();
  keys("y ");
  sign_up(v);
  EXPECT_EQ(term.keys_left(), 0u);
  const std::string out = take_output();
  EXPECT_TRUE(out.ends_with("\x1b[20;1HYou May Only Join 5 Games ")) << visible(out);
  const GameRecord r = stored(5);
  EXPECT_EQ(text_of(r.slots[1].name), "_NONE");
  // The refusal comes before the vote question, yet the visit still sets the date.
  EXPECT_EQ(r.last_activity, kToday);
  EXPECT_EQ(listed(v.catalogue.involved), "");
  EXPECT_EQ(v.catalogue.joined_count, 5);
}

TEST_F(SignUpTest, ChangeOnAnotherNodeMeanwhileKeepsTheirJoinAndOurCatalogue) {
  open_game(game('w', kEarlier, {"BOB"}, "n", 2, 4));
  // CAROL holds slot 2, the one ALICE would be given from the record read earlier, so saving that
  // record would wipe out CAROL's join.
  GameRecord theirs = game('w', kToday, {"BOB", "CAROL"}, "nn", 2, 4);
  write_file("GAME005.DAT", record_bytes(theirs));  // CAROL joined on another node
  keys("yy ");
  EXPECT_THROW(sign_up(v), GameChanged);
  EXPECT_EQ(read_file("GAME005.DAT"), record_bytes(theirs));
  EXPECT_EQ(listed(v.catalogue.involved), "");
  EXPECT_EQ(listed(v.catalogue.in_progress), "");
  // The exception must leave before the catalogue is updated, or it would list a join that never
  // reached the disk.
  EXPECT_EQ(v.catalogue.joined_count, 0);
  EXPECT_EQ(take_output().find("Ready To Go"), std::string::npos);
}

TEST_F(SignUpTest, ArrowKeyDismissingTheChangedElsewhereMessageIsOneKey) {
  open_game(game('w', kEarlier, {"BOB"}, "n", 2, 4));
  write_file("GAME005.DAT", record_bytes(game('w', kToday, {"BOB", "CAROL"}, "nn", 2, 4)));
  keys("yy" + std::string("\0H", 2));  // up arrow: its code H would open the help
  EXPECT_THROW(sign_up(v), GameChanged);
  // Both bytes of the arrow must be gone; a leftover H would be taken as the next command.
  EXPECT_EQ(term.keys_left(), 0u);
}
