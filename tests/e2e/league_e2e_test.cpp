// League play through the real door and the real vormsysop: a caller on
// BETA plays in ALFA's league game from BETA's lobby, ALFA's run judges
// and stores the move, and the game as it then stands comes back to BETA.
// The mailer is stood in for by moving the files each outbound lists (the
// binkd end-to-end script carries them with the real mailer).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "e2e/caller.h"
#include "e2e/door_games.h"
#include "league/keys.h"
#include "platform/spool.h"
#include "store/game_store.h"
#include "store/record.h"

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// `vormsysop league` in the door directory, on the door's frozen clock (or
// at `when`).
std::string league(const DoorDir& dir, const std::string& when = kDoorMoment) {
  const std::string command = "VORMELIN_CLOCK='" + when + "' TZ=UTC " + VORMSYSOP_BINARY +
                              " -d '" + dir.path() + "' league 2>&1";
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return "popen failed";
  char buffer[512];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = ::pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  return out;
}

// What `from`'s outbound lists for the peer at file list `flo` goes to `to`.
int carry(const DoorDir& from, const std::string& flo, const DoorDir& to) {
  std::istringstream lines(slurp(from.file("outb/" + flo)));
  int n = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] != '^') continue;
    const std::string path = line.substr(1);
    to.write("in/" + path.substr(path.rfind('/') + 1), slurp(path));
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

void join_league(const DoorDir& dir, const char* tag, const char* address, const std::string& peer_line) {
  spool::make_folders(dir.file("in"));
  spool::make_folders(dir.file("outb"));
  dir.write("vormelin.ini", std::string("[league]\nname = VORMNET\nboard = ") + tag + "\naddress = " + address +
                                "\noutbound = " + dir.file("outb") + "\ninbound = " + dir.file("in") + "\nkey = " +
                                tag + ".KEY\n[peers]\n" + peer_line + "\n");
}

std::string peer_line(const DoorDir& dir, const char* tag, const char* address) {
  std::string why;
  auto key = make_key_file(dir.file(std::string(tag) + ".KEY"), &why);
  EXPECT_TRUE(key) << why;
  return std::string(tag) + " = " + address + " " + (key ? public_key_text(key->public_key) : "");
}

// ALFA and BETA as peers, ALFA the home of game 1, in progress between
// ALICE (of ALFA) and BOB@BETA.
void league_game_of_two(const DoorDir& alfa, const DoorDir& beta) {
  prepare_door(alfa, {"ALICE"});
  prepare_door(beta, {"BOB"});
  const std::string alfa_line = peer_line(alfa, "ALFA", "99:1/1");
  const std::string beta_line = peer_line(beta, "BETA", "99:1/2");
  join_league(alfa, "ALFA", "99:1/1", beta_line);
  join_league(beta, "BETA", "99:1/2", alfa_line);
  store_game_file(alfa, 1, planned_game({"ALICE", "BOB@BETA"}), "ALICE Created Game 1 On 3/2/2026\r\n");
  spool::make_folders(alfa.file("LEAGUE/HOME"));
  alfa.write("LEAGUE/HOME/GAME001.TXT", "");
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
    lines[i] = peer_line(boards[i].dir, boards[i].tag, boards[i].address);
  }
  for (int i = 0; i < 3; ++i) {
    join_league(boards[i].dir, boards[i].tag, boards[i].address,
                lines[(i + 1) % 3] + "\n" + lines[(i + 2) % 3]);
  }
  // Every tile left in the bag lies in rows 1 to 5, away from the plays:
  // the bag is empty, so each player is asked the end question first.
  GameRecord game = planned_game({"ALICE", "BOB@BETA", "CAROL@GAMA"});
  int cell = 0;
  for (int letter = 0; letter < 26; ++letter) {
    for (; game.bag[letter] > 0; --game.bag[letter]) game.board[cell++] = static_cast<char>('A' + letter);
  }
  ASSERT_LT(cell, 75);
  DoorDir& alfa = boards[0].dir;
  store_game_file(alfa, 1, game, "ALICE Created Game 1 On 3/2/2026\r\n");
  spool::make_folders(alfa.file("LEAGUE/HOME"));
  alfa.write("LEAGUE/HOME/GAME001.TXT", "");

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
    Caller c(boards[i].dir, callers[i], kDoorMoment);
    ASSERT_TRUE(c.to_main_menu());
    ASSERT_TRUE(c.open_game(number[i], "All Letters Have Been Distributed, Can You Play A Word? <Y/N>"));
    c.type("y");
    ASSERT_TRUE(c.see(kTurnMenu));
    ASSERT_TRUE(c.place_word(kPlays[i], kColumns[i], "8", 'd'));
    ASSERT_TRUE(c.see(std::string("Is This What You Want ") + callers[i] + "  <Y/N>"));
    c.type("y");
    ASSERT_TRUE(c.see(kGameViewMenu));
    ASSERT_TRUE(c.close_game());
    ASSERT_TRUE(c.leave());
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
    Caller c(boards[i].dir, callers[i], day2);
    ASSERT_TRUE(c.to_main_menu());
    ASSERT_TRUE(c.open_game(number[i], "All Letters Have Been Distributed, Can You Play A Word? <Y/N>"));
    c.type("n");
    if (i < 2) {
      ASSERT_TRUE(c.see("Other Players Need To Take There Turn "));
    } else {
      // GAMA holds only CAROL's rack: the home board ends the game.
      ASSERT_TRUE(c.see("The Game's Home Board Ends It With Your Answer "));
    }
    c.type(" ");
    ASSERT_TRUE(c.see(kMainMenu));
    ASSERT_TRUE(c.leave());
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
  carol.type("w");
  ASSERT_TRUE(carol.see("CAROL Total Score = 16"));
  ASSERT_TRUE(carol.see("Reducing ALICE@ALFA's Score For Un-Played"));
  carol.type(" ");
  ASSERT_TRUE(carol.see(kGameViewMenu));
  ASSERT_TRUE(carol.close_game());
  ASSERT_TRUE(carol.leave());
}

TEST(LeagueE2E, CallerOfAnotherBoardJoinsAWaitingLeagueGameAndItStartsAtHome) {
  DoorDir alfa(false), beta(false);
  prepare_door(alfa, {"ALICE"});
  prepare_door(beta, {"BOB"});
  const std::string alfa_line = peer_line(alfa, "ALFA", "99:1/1");
  const std::string beta_line = peer_line(beta, "BETA", "99:1/2");
  join_league(alfa, "ALFA", "99:1/1", beta_line);
  join_league(beta, "BETA", "99:1/2", alfa_line);
  store_game_file(alfa, 1, new_game_record("ALICE", 'y', 2, 3, 1, door_today()), "ALICE Created Game 1\r\n");
  spool::make_folders(alfa.file("LEAGUE/HOME"));
  alfa.write("LEAGUE/HOME/GAME001.TXT", "");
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
  auto round = [&] {
    league(alfa);
    league(beta, ahead);
    carry(alfa, "00010002.flo", beta);
    carry(beta, "00010001.flo", alfa);
    league(alfa);
    league(beta, ahead);
  };
  round();
  // BOB plays on BETA's 3 March; the home takes it on its 2 March.
  auto play = [&](int slot, const char* word) {
    Caller bob(beta, "BOB", ahead);
    EXPECT_TRUE(bob.to_main_menu());
    EXPECT_TRUE(bob.open_game(999, kTurnMenu));
    EXPECT_TRUE(bob.place_word(word, kColumns[slot - 1], "8", 'd'));
    EXPECT_TRUE(bob.see("Is This What You Want BOB  <Y/N>"));
    bob.type("y");
    EXPECT_TRUE(bob.see(kGameViewMenu));
    EXPECT_TRUE(bob.close_game());
    EXPECT_TRUE(bob.leave());
  };
  play(2, "BED");
  round();
  round();
  GameRecord home{};
  ASSERT_TRUE(decode_record(alfa.read("GAME001.DAT"), home));
  ASSERT_TRUE(play_on_board(home, 2));
  EXPECT_EQ(home.slots[1].played_day, door_today()) << "the home's day is the one stored";

  // BETA's clock moves on a day, the home's does not: BETA lets BOB move
  // again, the home refuses, and BOB is told on his next visit.
  const std::string later = "2026-03-04 12:00:00";
  {
    Caller bob(beta, "BOB", later);
    ASSERT_TRUE(bob.to_main_menu());
    ASSERT_TRUE(bob.open_game(999, kTurnMenu));
    ASSERT_TRUE(bob.exchange(""));  // a pass: a move all the same
    ASSERT_TRUE(bob.see(kGameViewMenu));
    ASSERT_TRUE(bob.close_game());
    ASSERT_TRUE(bob.leave());
  }
  league(beta, later);
  carry(beta, "00010001.flo", alfa);
  const std::string judged = league(alfa);
  EXPECT_NE(judged.find("BOB@BETA's move refused: already moved today"), std::string::npos) << judged;
  const std::string before = alfa.read("GAME001.DAT");
  carry(alfa, "00010002.flo", beta);
  league(beta, later);
  {
    Caller bob(beta, "BOB", later);
    ASSERT_TRUE(bob.see("Continue?  <Y/N>"));
    bob.type("y ");
    ASSERT_TRUE(bob.see("Your Move In Game 999 Was Refused By Its Home Board (ALFA):"));
    ASSERT_TRUE(bob.see("already moved today"));
    bob.type(" ");
    ASSERT_TRUE(bob.see(kMainMenu));
    ASSERT_TRUE(bob.leave());
  }
  EXPECT_EQ(alfa.read("GAME001.DAT"), before);
}

TEST(LeagueE2E, BoardWhoseClockIsADayBehindHasItsCallersMovesJudgedByTheHomesDay) {
  DoorDir alfa(false), beta(false);
  league_game_of_two(alfa, beta);
  const std::string home_clock = "2026-03-03 12:00:00";  // ALFA's clock; BETA's is kDoorMoment, a day behind
  auto round = [&] {
    league(alfa, home_clock);
    league(beta);
    carry(alfa, "00010002.flo", beta);
    carry(beta, "00010001.flo", alfa);
    league(alfa, home_clock);
    league(beta);
  };
  round();
  auto visit = [&](const std::function<void(Caller&)>& move) {
    Caller bob(beta, "BOB", kDoorMoment);
    ASSERT_TRUE(bob.to_main_menu());
    ASSERT_TRUE(bob.open_game(999, kTurnMenu));
    move(bob);
    ASSERT_TRUE(bob.see(kGameViewMenu));
    ASSERT_TRUE(bob.close_game());
    ASSERT_TRUE(bob.leave());
  };

  // BOB plays on BETA's 2 March; the home, on its 3 March, allows it and
  // stores it once, dated by its own day, however many runs follow.
  visit([](Caller& bob) {
    ASSERT_TRUE(bob.place_word("BED", kColumns[1], "8", 'd'));
    ASSERT_TRUE(bob.see("Is This What You Want BOB  <Y/N>"));
    bob.type("y");
  });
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

  // Still on BETA's 2 March, BETA lets BOB move again (his stored day is
  // not BETA's today); on the home's day he has moved already, so the home
  // refuses it, stores nothing, and BOB is told on his next visit.
  visit([](Caller& bob) { ASSERT_TRUE(bob.exchange("")); });  // a pass: a move all the same
  league(beta);
  carry(beta, "00010001.flo", alfa);
  const std::string before = alfa.read("GAME001.DAT");
  const std::string judged = league(alfa, home_clock);
  EXPECT_NE(judged.find("BOB@BETA's move refused: already moved today"), std::string::npos) << judged;
  carry(alfa, "00010002.flo", beta);
  league(beta);
  {
    Caller bob(beta, "BOB", kDoorMoment);
    ASSERT_TRUE(bob.see("Continue?  <Y/N>"));
    bob.type("y ");
    ASSERT_TRUE(bob.see("Your Move In Game 999 Was Refused By Its Home Board (ALFA):"));
    ASSERT_TRUE(bob.see("already moved today"));
    bob.type(" ");
    ASSERT_TRUE(bob.see(kMainMenu));
    ASSERT_TRUE(bob.leave());
  }
  EXPECT_EQ(alfa.read("GAME001.DAT"), before);
  EXPECT_EQ(history_of(alfa, 1), history);
}
