#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "league/league_games.h"
#include "league/moves.h"
#include "rules/placement.h"
#include "rules/rack.h"
#include "store/game_store.h"
#include "store/history_entries.h"
#include "store/league_files.h"
#include "store/record.h"
#include "support/league_boards.h"
#include "support/records.h"

namespace {

constexpr std::uint16_t kToday = 46090;
constexpr std::int64_t kNow = 1798200000;

// ALFA is the home of a league game of ALICE (ALFA's) and BOB (BETA's);
// BETA's caller BOB moves in BETA's copy of it.
class LeaguePlay : public ::testing::Test {
 protected:
  LeaguePlay() {
    make_peers({&alfa, &beta});
    set_text(config.dictionaries[0].file_name, "WORDS.DIC");
    set_text(config.dictionaries[0].description, "Words");
    config.dictionary_count = 1;
    config.search_mode = 'N';
    alfa.dir.write("WORDS.DIC", "AT\nCAT\nCATS\nTA\nTAX\n");
    GameRecord g = new_game_record("ALICE", 'y', 2, 4, 1, kToday - 1);
    set_text(g.slots[1].name, "BOB@BETA");
    g.status = 'i';
    set_text(g.slots[0].rack, "TAXEEEE");
    set_text(g.slots[1].rack, "CATSOYZ");
    for (char c : std::string("TAXEEEECATSOYZ")) --g.bag[c - 'A'];
    alfa.dir.write(game_file_name(1), record_bytes(g));
    in_board(alfa, [] { ASSERT_TRUE(mark_league_game(1, true)); });
  }

  // The calendar seconds the runs are made at.
  std::int64_t now = kNow;
  // One league run on a board, judging moves with the board's own words.
  // `apply`, when given, stands in for applying a message (and calls
  // `real` to apply it).
  using Real = std::function<ApplyResult(const PeerSettings&, const LeagueMessage&)>;
  void run(LeagueBoard& b,
           const std::function<ApplyResult(const Real& real, const PeerSettings&, const LeagueMessage&)>& apply = {}) {
    in_board(b, [&] {
      HomeContext home{config, kToday, LocalTime{2026, 3, 14, 72, 6, 10, 0, 0}, random, 7};
      auto log = [&b](const std::string& line) { b.log.push_back(line); };
      b.log.push_back("-- run");
      const Real real = [&](const PeerSettings& f, const LeagueMessage& m) { return apply_league_message(f, m, &home); };
      LeagueRunContext c{b.league, b.key, kToday, now,
                         [&](const PeerSettings& f, const LeagueMessage& m) { return apply ? apply(real, f, m) : real(f, m); },
                         log, [&] { queue_home_games(b.league, log, &home); }};
      note_league_messages(c, &home);
      run_league_exchange(c);
    });
  }
  // A run on the board that dies when it meets the first move, just before
  // applying it or just after (the process ends there: nothing after it is
  // written), in a child process of its own.
  void run_cut_off_at_move(LeagueBoard& b, bool after_applying) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      run(b, [&](const Real& real, const PeerSettings& f, const LeagueMessage& m) {
        if (m.kind != kMoveKind) return real(f, m);
        if (after_applying) real(f, m);
        ::_exit(0);
      });
      ::_exit(2);  // no move met
    }
    int status = -1;
    for (int waited = 0; waited < 3000 && ::waitpid(child, &status, WNOHANG) == 0; ++waited) ::usleep(10000);
    if (!WIFEXITED(status)) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      FAIL() << "the cut-off run did not end";
    }
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the cut-off run met no move";
  }
  // Every board runs, the mailer carries both ways, every board runs again.
  void round() {
    run(alfa);
    run(beta);
    carry(alfa, beta);
    carry(beta, alfa);
    run(alfa);
    run(beta);
  }
  // BETA's copy as its caller sees it.
  GameRecord beta_sees() {
    GameRecord g{};
    in_board(beta, [&] {
      CurrentGame game;
      ASSERT_EQ(game.open_copy(999, "BETA"), ReadOutcome::ok);
      g = game.record;
    });
    return g;
  }
  // A play committed in the copy as the turn loop commits one.
  StoreResult commit_on_beta(const char* word, int column, int row, char direction) {
    StoreResult result;
    in_board(beta, [&] {
      CurrentGame game;
      ASSERT_EQ(game.open_copy(999, "BETA"), ReadOutcome::ok);
      GameRecord& g = game.record;
      PlayerSlot& bob = g.slots[1];
      const PlayScore play = score_play(g.board, bob.rack, word, column, row, direction);
      ASSERT_EQ(play.refusal, Refusal::none);
      std::memcpy(g.board, play.board_after, kBoardCells);
      set_text(bob.last_word, word);
      std::memcpy(bob.rack, play.rack_after, 7);
      bob.played_day = kToday;
      bob.last_points = play.points;
      bob.total_score = static_cast<std::int16_t>(bob.total_score + play.points);
      result = game.store(play_history_entry("BOB", word, LocalTime{}, play.points, bob.total_score));
    });
    return result;
  }

  LeagueBoard alfa{"ALFA", "99:1/1"};
  LeagueBoard beta{"BETA", "99:1/2"};
  DoorConfig config{};
  LcgRandom random;
};

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

}  // namespace

TEST_F(LeaguePlay, MoveOnAnotherBoardIsStoredByTheHomeAndComesBack) {
  round();
  ASSERT_NE(joined(beta.log).find("game 1 of ALFA stored"), std::string::npos) << joined(alfa.log) << joined(beta.log);
  GameRecord seen = beta_sees();
  EXPECT_STREQ(seen.slots[0].name, "ALICE@ALFA");
  EXPECT_STREQ(seen.slots[1].name, "BOB");
  EXPECT_STREQ(seen.slots[0].rack, "0000000");
  EXPECT_STREQ(seen.slots[1].rack, "CATSOYZ");

  ASSERT_TRUE(commit_on_beta("CAT", 7, 7, 'A').stored());
  // Until the home answers, BOB sees his move; the home's record is as it was.
  EXPECT_EQ(std::string(beta_sees().board + 112, 3), "CAT");
  GameRecord home;
  in_board(alfa, [&] { ASSERT_EQ(read_game_file(1, home), ReadOutcome::ok); });
  EXPECT_EQ(home.board[112], '4');

  round();  // the move goes home
  round();  // the home's new state comes back
  in_board(alfa, [&] { ASSERT_EQ(read_game_file(1, home), ReadOutcome::ok); });
  EXPECT_EQ(std::string(home.board + 112, 3), "CAT") << joined(alfa.log);
  EXPECT_EQ(home.slots[1].played_day, kToday);
  EXPECT_EQ(tiles_in_game(home), 98);
  // Tiles for BOB were drawn at home and only BOB's board sees them.
  EXPECT_EQ(std::string(home.slots[1].rack).find('0'), std::string::npos);
  seen = beta_sees();
  EXPECT_EQ(std::string(seen.board + 112, 3), "CAT");
  EXPECT_STREQ(seen.slots[1].rack, home.slots[1].rack);
  EXPECT_EQ(seen.slots[1].total_score, home.slots[1].total_score);
  std::string history;
  in_board(alfa, [&] { history = alfa.dir.read(history_file_name(1)); });
  EXPECT_NE(history.find("BOB@BETA Played CAT"), std::string::npos);
  in_board(beta, [&] { EXPECT_EQ(league_copy_history("ALFA", 1).value_or(""), history); });
}

// The home's run is cut off (the process dies) just before or just after it
// stores a move from BETA, before it saves what it has applied. BETA, which
// has no ack, sends the move again: it is stored once, and neither refused
// as a second move today nor lost.
class LeaguePlayCutOff : public LeaguePlay, public ::testing::WithParamInterface<bool> {};

TEST_P(LeaguePlayCutOff, MoveSentAgainAfterACutOffRunIsStoredOnceAndNeverRefused) {
  round();
  ASSERT_TRUE(commit_on_beta("CAT", 7, 7, 'A').stored());
  run(beta);
  ASSERT_GE(carry(beta, alfa), 1);
  run_cut_off_at_move(alfa, GetParam());

  now += 60 * 60;
  round();  // an hour on, BETA sends the move again; the home takes it
  round();  // the home's state comes back
  GameRecord home;
  in_board(alfa, [&] { ASSERT_EQ(read_game_file(1, home), ReadOutcome::ok); });
  EXPECT_EQ(std::string(home.board + 112, 3), "CAT") << joined(alfa.log);
  const int points = home.slots[1].last_points;
  EXPECT_GT(points, 0);
  EXPECT_EQ(home.slots[1].total_score, points) << "scored once";
  EXPECT_EQ(tiles_in_game(home), 98);
  const std::string history = alfa.dir.read(history_file_name(1));
  EXPECT_NE(history.find("BOB@BETA Played CAT"), std::string::npos) << history;
  EXPECT_EQ(history.find("BOB@BETA Played CAT"), history.rfind("BOB@BETA Played CAT")) << history;
  EXPECT_EQ(joined(alfa.log).find("refused"), std::string::npos) << joined(alfa.log);
  in_board(beta, [&] { EXPECT_TRUE(take_refused_moves("BOB").empty()) << joined(beta.log); });
  const GameRecord seen = beta_sees();
  EXPECT_EQ(std::string(seen.board + 112, 3), "CAT");
  EXPECT_EQ(seen.slots[1].total_score, points);
}

INSTANTIATE_TEST_SUITE_P(StoredOrNot, LeaguePlayCutOff, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return i.param ? "JustAfterStoring" : "JustBeforeStoring";
                         });

TEST_F(LeaguePlay, MoveOvertakenAtHomeIsRefusedAndTheCallerToldNextVisit) {
  round();
  ASSERT_TRUE(commit_on_beta("CAT", 7, 7, 'A').stored());
  // Meanwhile ALICE plays TAX through the centre on ALFA.
  in_board(alfa, [&] {
    CurrentGame game;
    ASSERT_EQ(game.open(1), ReadOutcome::ok);
    GameRecord& g = game.record;
    const PlayScore play = score_play(g.board, g.slots[0].rack, "TAX", 7, 6, 'D');
    ASSERT_EQ(play.refusal, Refusal::none);
    std::memcpy(g.board, play.board_after, kBoardCells);
    std::memcpy(g.slots[0].rack, play.rack_after, 7);
    g.slots[0].played_day = kToday;
    ASSERT_TRUE(game.store().stored());
  });
  round();
  round();
  EXPECT_NE(joined(alfa.log).find("BOB@BETA's move refused"), std::string::npos) << joined(alfa.log);
  std::vector<RefusedMove> told;
  in_board(beta, [&] { told = take_refused_moves("BOB"); });
  ASSERT_EQ(told.size(), 1u) << joined(beta.log) << joined(alfa.log);
  EXPECT_EQ(told[0].home, "ALFA");
  EXPECT_NE(told[0].why.find("CAT"), std::string::npos) << told[0].why;
  in_board(beta, [&] { EXPECT_TRUE(take_refused_moves("BOB").empty()) << "told once"; });
  // BOB's board shows the game as it stands at home, his day not used up.
  const GameRecord seen = beta_sees();
  EXPECT_EQ(std::string(seen.board + 97, 1) + seen.board[112] + seen.board[127], "TAX");
  EXPECT_NE(seen.slots[1].played_day, kToday);
  EXPECT_STREQ(seen.slots[1].rack, "CATSOYZ");
}

TEST_F(LeaguePlay, BoardSilentForTwoWeeksCatchesUpAtOnceAndNothingPilesUp) {
  round();
  // BETA's mailer is down for 14 days; ALFA's caller moves every day.
  for (int day = 1; day <= 14; ++day) {
    in_board(alfa, [&] {
      CurrentGame game;
      ASSERT_EQ(game.open(1), ReadOutcome::ok);
      char taken[8] = {};
      exchange_tiles_of(game.record, 1, taken, 0, static_cast<std::uint16_t>(kToday + day));
      ASSERT_TRUE(game.store(exchange_history_entry("ALICE", LocalTime{})).stored());
    });
    run(alfa);
  }
  const std::vector<std::string> waiting = listed_packets(alfa, beta);
  EXPECT_LE(waiting.size(), 15u) << "one packet a day at most while the peer is silent";
  PeerState s;
  in_board(alfa, [&] { s = read_peer_state("BETA").value_or(PeerState{}); });
  EXPECT_GE(s.messages_queued - s.acked, 14u) << "every state waits for BETA's ack";

  // BETA is back: one round brings its copy up to the game as it stands,
  // and BETA's ack lets ALFA forget everything it kept.
  round();
  round();
  GameRecord home;
  in_board(alfa, [&] { ASSERT_EQ(read_game_file(1, home), ReadOutcome::ok); });
  EXPECT_EQ(beta_sees().slots[0].played_day, home.slots[0].played_day);
  in_board(alfa, [&] {
    EXPECT_TRUE(queued_messages("BETA").empty());
    EXPECT_TRUE(spooled_packets("ALFA", "BETA").empty());
  });
}
