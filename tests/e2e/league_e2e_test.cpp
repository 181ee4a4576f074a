// League play through the real door and the real vormsysop: a caller on
// BETA plays in ALFA's league game from BETA's lobby, ALFA's run judges
// and stores the move, and the game as it then stands comes back to BETA.
// The mailer is stood in for by moving the files each outbound lists (the
// binkd end-to-end script carries them with the real mailer).
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "e2e/caller.h"
#include "e2e/door_games.h"
#include "e2e/league_doors.h"
#include "platform/spool.h"
#include "store/game_store.h"
#include "store/record.h"

namespace {

// `vormsysop league` in the door directory, on the door's frozen clock (or
// at `when`).
std::string league(const DoorDir& dir, const std::string& when = kDoorMoment) { return run_league(dir, when); }

// What `from`'s outbound lists for the peer at file list `flo` goes to `to`.
int carry(const DoorDir& from, const std::string& flo, const DoorDir& to) {
  std::istringstream lines(from.read("outb/" + flo));
  int n = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] != '^') continue;
    const std::string path = line.substr(1);
    to.write("in/" + path.substr(path.rfind('/') + 1), read_whole(path));
    spool::remove(path);
    ++n;
  }
  spool::remove(from.file("outb/" + flo));
  return n;
}

// A board of the three-board league: its directory, tag, address and the
// name of its file list in the others' outbounds.
struct Board {
  DoorDir dir{false};
  const char* tag;
  const char* address;
  const char* flo;
};

// ALFA (99:1/1, the caller ALICE) and BETA (99:1/2, the caller BOB) as
// peers of each other.
void league_of_two(const DoorDir& alfa, const DoorDir& beta) {
  prepare_door(alfa, {"ALICE"});
  prepare_door(beta, {"BOB"});
  const std::string alfa_line = make_board_key(alfa, "ALFA", "99:1/1");
  const std::string beta_line = make_board_key(beta, "BETA", "99:1/2");
  join_league(alfa, "ALFA", "99:1/1", {beta_line});
  join_league(beta, "BETA", "99:1/2", {alfa_line});
}

// ALFA and BETA as peers, ALFA the home of game 1, in progress between
// ALICE (of ALFA) and BOB@BETA.
void league_game_of_two(const DoorDir& alfa, const DoorDir& beta) {
  league_of_two(alfa, beta);
  store_home_game(alfa, planned_game({"ALICE", "BOB@BETA"}), "ALICE Created Game 1 On 3/2/2026\r\n");
}

// The BBS's event on ALFA and BETA, each on its own clock: league on both,
// the mailer both ways, league on both.
void round_of_two(const DoorDir& alfa, const std::string& alfa_clock, const DoorDir& beta,
                  const std::string& beta_clock) {
  league(alfa, alfa_clock);
  league(beta, beta_clock);
  carry(alfa, "00010002.flo", beta);
  carry(beta, "00010001.flo", alfa);
  league(alfa, alfa_clock);
  league(beta, beta_clock);
}

// BOB's visit to BETA at `when`: from the turn menu of game 999 (ALFA's
// game) he makes `move`, and leaves through the game's view menu.
void bob_moves(const DoorDir& beta, const std::string& when, const std::function<void(Caller&)>& move) {
  Caller bob(beta, "BOB", when);
  ASSERT_TRUE(bob.to_main_menu());
  ASSERT_TRUE(bob.open_game(999, kTurnMenu));
  move(bob);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(bob.see(kGameViewMenu));
  ASSERT_TRUE(bob.close_game());
  ASSERT_TRUE(bob.leave());
}

// BOB's visit to BETA at `when` that finds game 999 open to look at, with
// no turn for him.
void bob_finds_no_turn(const DoorDir& beta, const std::string& when) {
  Caller bob(beta, "BOB", when);
  ASSERT_TRUE(bob.to_main_menu());
  ASSERT_TRUE(bob.open_game(999, kGameViewMenu));
  ASSERT_TRUE(bob.close_game());
  ASSERT_TRUE(bob.leave());
}

// BOB's planned play, BED down from E8, confirmed.
void play_bed(Caller& bob) {
  ASSERT_TRUE(bob.place_word("BED", kColumns[1], "8", 'd'));
  ASSERT_TRUE(bob.see("Is This What You Want BOB  <Y/N>"));
  bob.type("y");
}

// A pass: a move all the same.
void pass(Caller& bob) { ASSERT_TRUE(bob.exchange("")); }

// BOB's next visit to BETA at `when`, after the home refused his move as
// made on a day he had moved already: he is told before the main menu.
void bob_is_told_of_the_refusal(const DoorDir& beta, const std::string& when) {
  Caller bob(beta, "BOB", when);
  ASSERT_TRUE(bob.see("Continue?  <Y/N>"));
  bob.type("y ");
  ASSERT_TRUE(bob.see("Your Move In Game 999 Was Refused By Its Home Board (ALFA):"));
  ASSERT_TRUE(bob.see("already moved today"));
  bob.type(" ");
  ASSERT_TRUE(bob.see(kMainMenu));
  ASSERT_TRUE(bob.leave());
}

}  // namespace

TEST(LeagueE2E, CallerOfAnotherBoardPlaysAndTheHomeStoresTheMove) {
  DoorDir alfa(false), beta(false);
  league_game_of_two(alfa, beta);

  league(alfa);
  ASSERT_EQ(carry(alfa, "00010002.flo", beta), 1);
  const std::string took = league(beta);
  ASSERT_NE(took.find("game 1 of ALFA stored"), std::string::npos) << took;

  {
    Node bob(beta, "BOB");
    ASSERT_TRUE(bob.to_main_menu());
    EXPECT_NE(bob.since_mark().find("It Is Your Turn In Games :     \x1b"), std::string::npos);
    EXPECT_NE(bob.door().output().find("999 "), std::string::npos) << "ALFA's game is listed under 999";
    ASSERT_TRUE(bob.open_game(999, kTurnMenu));
    ASSERT_TRUE(bob.to_play_confirmation(2));
    bob.type("y");
    ASSERT_TRUE(bob.see(kGameViewMenu));
    ASSERT_TRUE(bob.close_game());
    ASSERT_TRUE(bob.leave());
  }
  EXPECT_FALSE(beta.exists("GAME999.DAT")) << "a copy is never one of the board's own games";

  league(beta);
  ASSERT_GE(carry(beta, "00010001.flo", alfa), 1);  // its ack, then the move
  const std::string judged = league(alfa);
  EXPECT_NE(judged.find("BOB@BETA played BED"), std::string::npos) << judged;
  GameRecord home{};
  ASSERT_TRUE(decode_record(alfa.read("GAME001.DAT"), home));
  EXPECT_TRUE(play_on_board(home, 2));
  EXPECT_EQ(tiles_in_game(home), kBagTiles);
  EXPECT_NE(history_of(alfa, 1).find("BOB@BETA Played BED On 3/2/2026"), std::string::npos);

  ASSERT_GE(carry(alfa, "00010002.flo", beta), 1);
  league(beta);
  GameRecord copy{};
  ASSERT_TRUE(decode_record(beta.read("LEAGUE/COPIES/ALFA/GAME001.DAT"), copy));
  EXPECT_EQ(std::string(copy.board, 225), std::string(home.board, 225));
  EXPECT_EQ(copy.slots[1].total_score, home.slots[1].total_score);
  EXPECT_EQ(beta.read("LEAGUE/COPIES/ALFA/GAME001.HIS"), history_of(alfa, 1));
  EXPECT_STREQ(copy.slots[0].rack, "0000000") << "ALICE's rack stays on ALFA";
}

TEST(LeagueE2E, GameOfThreeBoardsIsPlayedToItsEndAndEndsTheSameEverywhere) {
  Board boards[3] = {{DoorDir(false), "ALFA", "99:1/1", "00010001.flo"},
                     {DoorDir(false), "BETA", "99:1/2", "00010002.flo"},
                     {DoorDir(false), "GAMA", "99:1/3", "00010003.flo"}};
  const char* callers[3] = {"ALICE", "BOB", "CAROL"};
  std::string lines[3];
  for (int i = 0; i < 3; ++i) {
    prepare_door(boards[i].dir, {callers[i]});
    lines[i] = make_board_key(boards[i].dir, boards[i].tag, boards[i].address);
  }
  for (int i = 0; i < 3; ++i) {
    join_league(boards[i].dir, boards[i].tag, boards[i].address, {lines[(i + 1) % 3], lines[(i + 2) % 3]});
  }
  GameRecord game = planned_game({"ALICE", "BOB@BETA", "CAROL@GAMA"});
  ASSERT_NO_FATAL_FAILURE(empty_bag_onto_board(game));
  DoorDir& alfa = boards[0].dir;
  store_home_game(alfa, game, "ALICE Created Game 1 On 3/2/2026\r\n");

  // The BBS's event on every board: league, the mailer both ways, league.
  auto round = [&](const std::string& when) {
    for (Board& b : boards) league(b.dir, when);
    for (Board& from : boards) {
      for (Board& to : boards) {
        if (&from != &to) carry(from.dir, to.flo, to.dir);
      }
    }
    for (Board& b : boards) league(b.dir, when);
  };
  auto home = [&] {
    GameRecord g{};
    EXPECT_TRUE(decode_record(alfa.read("GAME001.DAT"), g));
    return g;
  };
  const int number[3] = {1, 999, 999};
  round(kDoorMoment);

  // Day 1: each caller plays the planned word on the own board.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(callers[i]);
    ASSERT_NO_FATAL_FAILURE(play_at_the_end(boards[i].dir, callers[i], number[i], i + 1, kDoorMoment));
    EXPECT_EQ(tiles_in_game(home()), kBagTiles);
  }
  round(kDoorMoment);
  round(kDoorMoment);
  for (int k = 1; k <= 3; ++k) EXPECT_TRUE(play_on_board(home(), k)) << "slot " << k;
  EXPECT_EQ(tiles_in_game(home()), kBagTiles);

  // Day 2: nobody can play; the last answer ends the game.
  const std::string day2 = "2026-03-03 12:00:00";
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(callers[i]);
    // GAMA holds only CAROL's rack: the home board ends the game.
    const char* told = i < 2 ? "Other Players Need To Take There Turn " : "The Game's Home Board Ends It With Your Answer ";
    ASSERT_NO_FATAL_FAILURE(pass_at_the_end(boards[i].dir, callers[i], number[i], told, day2));
    round(day2);  // the answer goes home
    round(day2);  // the game as it stands comes back to every board
    EXPECT_EQ(tiles_in_game(home()), kBagTiles);
  }
  round(day2);
  EXPECT_EQ(home().status, 'c');
  const std::string record = alfa.read("GAME001.DAT");
  const std::string history = alfa.read("GAME001.HIS");
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(boards[i].dir.read("LEAGUE/COPIES/ALFA/GAME001.DAT"), record) << boards[i].tag;
    EXPECT_EQ(boards[i].dir.read("LEAGUE/COPIES/ALFA/GAME001.HIS"), history) << boards[i].tag;
  }
  for (const char* play : {"ALICE Played CAT", "BOB@BETA Played BED", "CAROL@GAMA Played NOD"}) {
    EXPECT_NE(history.find(play), std::string::npos) << play;
  }
  // CAROL sees the completed game with everyone's final racks.
  Caller carol(boards[2].dir, "CAROL", day2);
  ASSERT_TRUE(carol.to_main_menu());
  ASSERT_TRUE(carol.open_game(999, kGameViewMenu));
  ASSERT_TRUE(carol.see_results({"CAROL Total Score = 16", "Reducing ALICE@ALFA's Score For Un-Played"}));
  ASSERT_TRUE(carol.close_game());
  ASSERT_TRUE(carol.leave());
}

TEST(LeagueE2E, CallerOfAnotherBoardJoinsAWaitingLeagueGameAndItStartsAtHome) {
  DoorDir alfa(false), beta(false);
  league_of_two(alfa, beta);
  store_home_game(alfa, new_game_record("ALICE", 'y', 2, 3, 1, door_today()), "ALICE Created Game 1\r\n");
  league(alfa);
  carry(alfa, "00010002.flo", beta);
  league(beta);

  {
    Caller bob(beta, "BOB", kDoorMoment);
    ASSERT_TRUE(bob.to_main_menu());
    ASSERT_TRUE(bob.open_game(999, "The Following People Have Signed Up For Game 999:"));
    ASSERT_TRUE(bob.see("ALICE@ALFA"));
    ASSERT_TRUE(bob.see("Join This Game <Y/N>? "));
    bob.type("y");
    ASSERT_TRUE(bob.see("Start The Game Now, Or Wait For More Players To Sign Up <Y/N>? "));
    bob.type("y");
    ASSERT_TRUE(bob.see("Game 999 Ready To Go! "));
    bob.type(" ");
    ASSERT_TRUE(bob.see(kMainMenu));
    ASSERT_TRUE(bob.leave());
  }
  league(beta);
  carry(beta, "00010001.flo", alfa);
  const std::string judged = league(alfa);
  EXPECT_NE(judged.find("BOB@BETA joined; the game starts"), std::string::npos) << judged;
  GameRecord home{};
  ASSERT_TRUE(decode_record(alfa.read("GAME001.DAT"), home));
  EXPECT_EQ(home.status, 'i');
  EXPECT_STREQ(home.slots[1].name, "BOB@BETA");
  EXPECT_EQ(tiles_in_game(home), kBagTiles);

  // BOB's tiles are drawn at home and reach his board with the started game.
  carry(alfa, "00010002.flo", beta);
  league(beta);
  GameRecord copy{};
  ASSERT_TRUE(decode_record(beta.read("LEAGUE/COPIES/ALFA/GAME001.DAT"), copy));
  EXPECT_EQ(copy.status, 'i');
  EXPECT_EQ(std::string(copy.slots[1].rack).find('0'), std::string::npos) << copy.slots[1].rack;
  ASSERT_TRUE(decode_record(alfa.read("GAME001.DAT"), home));
  EXPECT_STREQ(copy.slots[1].rack, home.slots[1].rack);
  EXPECT_EQ(tiles_in_game(home), kBagTiles);
}

TEST(LeagueE2E, BoardWhoseClockIsADayAheadCannotGiveItsCallerASecondMoveOnTheHomesDay) {
  DoorDir alfa(false), beta(false);
  league_game_of_two(alfa, beta);
  const std::string ahead = "2026-03-03 12:00:00";  // BETA's clock; ALFA's is kDoorMoment
  auto round = [&] { round_of_two(alfa, kDoorMoment, beta, ahead); };
  round();
  // BOB plays on BETA's 3 March; the home takes it on its 2 March.
  ASSERT_NO_FATAL_FAILURE(bob_moves(beta, ahead, play_bed));
  round();
  round();
  GameRecord home{};
  ASSERT_TRUE(decode_record(alfa.read("GAME001.DAT"), home));
  ASSERT_TRUE(play_on_board(home, 2));
  EXPECT_EQ(home.slots[1].played_day, door_today()) << "the home's day is the one stored";

  // Still on BETA's 3 March it is the home's 2 March, when BOB has moved:
  // BETA shows him the game without a turn.
  ASSERT_NO_FATAL_FAILURE(bob_finds_no_turn(beta, ahead));

  // BETA's clock moves on a day, the home's does not: BETA lets BOB move
  // again, the home refuses, and BOB is told on his next visit.
  const std::string later = "2026-03-04 12:00:00";
  ASSERT_NO_FATAL_FAILURE(bob_moves(beta, later, pass));
  league(beta, later);
  carry(beta, "00010001.flo", alfa);
  const std::string judged = league(alfa);
  EXPECT_NE(judged.find("BOB@BETA's move refused: already moved today"), std::string::npos) << judged;
  const std::string before = alfa.read("GAME001.DAT");
  carry(alfa, "00010002.flo", beta);
  league(beta, later);
  ASSERT_NO_FATAL_FAILURE(bob_is_told_of_the_refusal(beta, later));
  EXPECT_EQ(alfa.read("GAME001.DAT"), before);
}

TEST(LeagueE2E, BoardWhoseClockIsADayBehindHasItsCallersMovesJudgedByTheHomesDay) {
  DoorDir alfa(false), beta(false);
  league_game_of_two(alfa, beta);
  // ALFA's clock is a day ahead of BETA's on every run and visit.
  const std::string beta_day1 = kDoorMoment, alfa_day1 = "2026-03-03 12:00:00";
  const std::string beta_day2 = "2026-03-03 12:00:00", alfa_day2 = "2026-03-04 12:00:00";
  auto round = [&] { round_of_two(alfa, alfa_day1, beta, beta_day1); };
  round();

  // BOB plays on BETA's 2 March; the home, on its 3 March, allows it and
  // stores it once, dated by its own day, however many runs follow.
  ASSERT_NO_FATAL_FAILURE(bob_moves(beta, beta_day1, play_bed));
  round();
  round();
  GameRecord home{};
  ASSERT_TRUE(decode_record(alfa.read("GAME001.DAT"), home));
  ASSERT_TRUE(play_on_board(home, 2));
  EXPECT_EQ(home.slots[1].played_day, static_cast<std::uint16_t>(door_today() + 1)) << "the home's day is stored";
  EXPECT_EQ(tiles_in_game(home), kBagTiles);
  const std::string history = history_of(alfa, 1);
  const std::string line = "BOB@BETA Played BED On 3/3/2026";
  ASSERT_NE(history.find(line), std::string::npos) << history;
  EXPECT_EQ(history.find(line, history.find(line) + 1), std::string::npos) << "stored twice:\n" << history;
  GameRecord copy{};
  ASSERT_TRUE(decode_record(beta.read("LEAGUE/COPIES/ALFA/GAME001.DAT"), copy));
  EXPECT_EQ(copy.slots[1].played_day, home.slots[1].played_day) << "BETA holds the game as the home stored it";
  const std::string status = vormsysop(beta, "league status", beta_day1).out;
  EXPECT_NE(status.find("; its calendar is 1 day ahead of this board's"), std::string::npos) << status;

  // Later on BETA's 2 March it is still the home's 3 March, when BOB has
  // moved: BETA shows him the game without a turn.
  ASSERT_NO_FATAL_FAILURE(bob_finds_no_turn(beta, beta_day1));

  // BETA's 3 March is the home's 4 March: BOB moves and the home takes it.
  ASSERT_NO_FATAL_FAILURE(bob_moves(beta, beta_day2, pass));
  league(beta, beta_day2);
  carry(beta, "00010001.flo", alfa);
  const std::string judged = league(alfa, alfa_day2);
  EXPECT_EQ(judged.find("move refused"), std::string::npos) << judged;
  ASSERT_TRUE(decode_record(alfa.read("GAME001.DAT"), home));
  EXPECT_EQ(home.slots[1].played_day, static_cast<std::uint16_t>(door_today() + 2)) << "the pass is stored";
  EXPECT_NE(history_of(alfa, 1).find("BOB@BETA Exchanged Tiles On 3/4/2026"), std::string::npos) << history_of(alfa, 1);
}
