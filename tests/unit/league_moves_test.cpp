/*
 * Sends moves of another board's players to the home board that holds the game, and checks what
 * the home stores, queues and reports. The fixture's tests share one path: a record is written as
 * a numbered game into a scratch directory, a move is applied to it, and the game is read back
 * along with the refusals queued for the sending board. Files and refusals last for one test and
 * add up within it. The last test needs no files: it compares a record before and after a caller's
 * turn and checks which move is worked out from the difference.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "league/moves.h"
#include "rules/placement.h"
#include "store/game_store.h"
#include "store/hall_of_fame.h"
#include "store/league_files.h"
#include "store/league_moves.h"
#include "store/record.h"
#include "support/door_dir.h"
#include "support/records.h"

namespace {

// The day number that played_day is set to and checked against. The home gets the calendar time
// separately, and that is what the history line shows as 3/14/2026, so changing this number does
// not change the date printed.
constexpr std::uint16_t kToday = 46090;

// A home board (ALFA) in its own scratch directory, judging moves of BETA's
// players with a small word list.
class HomeMoves : public ::testing::Test {
 protected:
  // The old working directory is saved before the scratch one is entered, because the store's
  // functions are given no path and work on bare names such as GAME001.HIS.
  HomeMoves() {
    EXPECT_NE(::getcwd(old_, sizeof old_), nullptr);
    EXPECT_EQ(::chdir(dir.path().c_str()), 0);
    // This is the whole dictionary. TAC has the letters of CAT and would lie on the same squares,
    // so its refusal can only be about the word.
    dir.write("WORDS.DIC", "AT\nCAT\nCATS\nTA\n");
    config.dictionary_count = 1;
    config.search_mode = 'N';
    set_text(config.dictionaries[0].file_name, "WORDS.DIC");
    set_text(config.dictionaries[0].description, "Words");
    set_text(beta.tag, "BETA");
    set_text(beta.address, "99:1/2");
  }
  // A destructor's body runs before the members are destroyed, so the process has left the scratch
  // directory by the time dir goes.
  ~HomeMoves() override { EXPECT_EQ(::chdir(old_), 0); }

  // Overwrites any earlier game of that number, which lets a loop put a fresh record in place for
  // each case. The ASSERT ends only this helper on failure, not the test that called it.
  void store(int number, const GameRecord& g, bool league = true) {
    dir.write(game_file_name(number), record_bytes(g));
    ASSERT_TRUE(mark_league_game(number, league));
  }
  GameRecord stored(int number) {
    GameRecord g;
    EXPECT_EQ(read_game_file(number, g), ReadOutcome::ok);
    return g;
  }
  // The sender is given as beta and the message holds the bare name BOB; the home joins the two
  // into BOB@BETA, the name in the game's slot.
  ApplyResult apply(const MoveMessage& m) { return apply_move(beta, m, home); }
  // The refusals queued for BETA so far, as "player: why".
  std::vector<std::string> refusals() {
    // The queue is read without being emptied, so refusals of earlier moves in the same test stay
    // in the list. Tests therefore look at the last entry, compare sizes, or expect the full list
    // in order.
    std::vector<std::string> out;
    for (const QueuedMessage& q : queued_messages("BETA")) {
      if (q.kind != kRefusalKind) continue;
      auto r = decode_refusal_message(q.body);
      out.push_back(r ? r->player + ": " + r->why : "(damaged)");
    }
    return out;
  }
  // An in-progress game of ALICE (here) and BOB (of BETA), BOB holding CATS.
  static GameRecord running() {
    GameRecord g = new_game_record("ALICE", 'y', 2, 4, 1, kToday);
    set_text(g.slots[1].name, "BOB@BETA");
    g.status = 'i';
    set_text(g.slots[1].rack, "CATSXYZ");
    // BOB's seven tiles are taken out of the bag by letter, so that bag and racks together still
    // hold the full set. Without this the total of 98 checked after an exchange would be seven too
    // high.
    for (char c : std::string("CATSXYZ")) --g.bag[c - 'A'];
    return g;
  }

  DoorDir dir{false};
  DoorConfig config{};
  LcgRandom random;
  // Built from config and random, so both must be declared above it: members are initialised in
  // the order of their declaration.
  HomeContext home{config, kToday, LocalTime{2026, 3, 14, 72, 6, 10, 0, 0}, random, 1};
  PeerSettings beta;

 private:
  char old_[4096];
};

// A move of BOB in game 1. The points are what the sender claims, which the home compares with its
// own score. Tests of the other kinds of move start from an empty play and replace the field what.
MoveMessage play(std::string word, int column, int row, char direction, int points) {
  MoveMessage m;
  m.number = 1;
  m.player = "BOB";
  m.what = MoveWhat::play;
  m.word = std::move(word);
  m.column = column;
  m.row = row;
  m.direction = direction;
  m.points = points;
  return m;
}

// Takes the expected score from the same scoring function on the given record's board, so the
// tests hold no score table of their own.
int points_of(const GameRecord& g, const char* rack, const char* word, int column, int row, char direction) {
  return score_play(g.board, rack, word, column, row, direction).points;
}

}  // namespace

TEST_F(HomeMoves, PlayIsJudgedAgainstTheGameAsItStandsHere) {
  store(1, running());
  const int points = points_of(running(), "CATSXYZ", "CAT", 7, 7, 'A');
  ASSERT_GT(points, 0);

  // Refused, each with its reason for BOB's board, nothing stored.
  struct Case {
    MoveMessage move;
    const char* why;
  };
  // The five cases fail for different reasons. One claims a point too many, and one claims CAT's
  // points for TA. TAC is no word in the list. CAT at 0, 0 lies on the board but away from the
  // centre square of an empty one. CATS from column 12 would need columns 12 to 15, and the last
  // one is 14.
  const std::vector<Case> refused = {
      {play("CAT", 7, 7, 'A', points + 1), "BOB: CAT now scores"},
      {play("TA", 7, 7, 'A', points), "BOB: TA now scores"},
      {play("TAC", 7, 7, 'A', points), "BOB: TAC is not in the dictionary here"},
      {play("CAT", 0, 0, 'A', points), "BOB: CAT no longer fits the board"},
      {play("CATS", 12, 7, 'A', points), "BOB: CATS no longer fits the board"},
  };
  for (const Case& c : refused) {
    const ApplyResult r = apply(c.move);
    // A refused move also counts as applied: the message has been dealt with. The refusal shows
    // only in the queue and in the unchanged game.
    EXPECT_EQ(r.outcome, ApplyOutcome::applied) << c.why;
    ASSERT_FALSE(refusals().empty()) << c.why;
    // rfind with position 0 can match only at the start, so this asks whether the refusal begins
    // with the expected text; what follows it is free.
    EXPECT_EQ(refusals().back().rfind(c.why, 0), 0u) << refusals().back();
    // Equal bytes also mean that the refused move did not use up BOB's day, so the next case and
    // the good play below meet the same game.
    EXPECT_EQ(record_bytes(stored(1)), record_bytes(running())) << c.why;
  }

  const ApplyResult r = apply(play("CAT", 7, 7, 'A', points));
  EXPECT_EQ(r.outcome, ApplyOutcome::applied);
  EXPECT_NE(r.note.find("BOB@BETA played CAT"), std::string::npos) << r.note;
  const GameRecord after = stored(1);
  // The board is stored row by row, 15 squares each: row 7, column 7 is square 7 * 15 + 7 = 112,
  // the centre.
  EXPECT_EQ(std::string(after.board + 7 * 15 + 7, 3), "CAT");
  // Played tiles leave '0' in their places and the others do not shift. The home does not refill
  // the rack as part of the move, although the bag still has tiles.
  EXPECT_STREQ(after.slots[1].rack, "000SXYZ");
  EXPECT_EQ(after.slots[1].played_day, kToday);
  EXPECT_EQ(after.slots[1].total_score, points);
  // The points appear twice because this is BOB's first score, so his total equals the play. The
  // entry begins with two line ends and has none at its end.
  EXPECT_EQ(dir.read("GAME001.HIS"), "\r\n\r\nBOB@BETA Played CAT On 3/14/2026 \r\nFor " + std::to_string(points) +
                                          " Points.  Total Score = " + std::to_string(points));

  // The home's day is used up: a second move today is refused.
  const std::size_t before = refusals().size();
  // The claimed 2 points do not matter here: the reason given is the day, not the score or the
  // squares.
  apply(play("AT", 7, 8, 'A', 2));
  ASSERT_EQ(refusals().size(), before + 1);
  EXPECT_EQ(refusals().back(), "BOB: already moved today");
}

TEST_F(HomeMoves, SignUpAtHomeStartsTheGameByItsOwnRules) {
  // ALICE has already voted 'y', so BOB's 'y' on joining is enough to start the game.
  GameRecord waiting = new_game_record("ALICE", 'y', 2, 3, 1, kToday - 2);
  store(1, waiting);
  MoveMessage join;
  join.number = 1;
  join.player = "BOB";
  join.what = MoveWhat::join;
  join.vote = 'y';
  EXPECT_NE(apply(join).note.find("the game starts"), std::string::npos);
  GameRecord g = stored(1);
  EXPECT_EQ(g.status, 'i');
  EXPECT_STREQ(g.slots[1].name, "BOB@BETA");
  // A start dates the seat to yesterday. With today's date the player would count as having moved
  // and could not play on the day the game begins.
  EXPECT_EQ(g.slots[0].played_day, kToday - 1);
  EXPECT_EQ(g.last_activity, kToday);

  // Joining twice, or a game that is not a league game, is refused.
  apply(join);
  // The same waiting game, but not marked as a league game. BOB could join it by its contents, so
  // only the missing mark can cause the refusal.
  store(2, waiting, false);
  join.number = 2;
  apply(join);
  EXPECT_EQ(refusals(), (std::vector<std::string>{"BOB: the game has started", "BOB: no league game of that number"}));
  EXPECT_EQ(record_bytes(stored(2)), record_bytes(waiting));
}

TEST_F(HomeMoves, ExchangeAndTheEndQuestion) {
  store(1, running());
  MoveMessage ex = play("", 0, 0, 'A', 0);
  ex.what = MoveWhat::exchange;
  ex.tiles = "XYZ";
  apply(ex);
  GameRecord g = stored(1);
  EXPECT_STREQ(g.slots[1].rack, "CATS000");
  EXPECT_EQ(g.slots[1].played_day, kToday);
  // The three tiles given up went back to the bag and were not replaced on the rack, so the total
  // is the same as before the exchange.
  EXPECT_EQ(tiles_in_game(g), 98);

  MoveMessage no = ex;
  no.what = MoveWhat::cannot_play;
  // Sets up the last step of a game: no tiles in the bag, and ALICE with an empty rack and already
  // out. BOB is the one player left to answer, so his "cannot play" completes the game.
  GameRecord empty_bag = running();
  for (auto& n : empty_bag.bag) n = 0;
  set_text(empty_bag.slots[0].rack, "0000000");
  empty_bag.slots[0].can_play = 'N';
  store(1, empty_bag);
  const ApplyResult r = apply(no);
  EXPECT_NE(r.note.find("the game is completed"), std::string::npos) << r.note;
  EXPECT_EQ(stored(1).status, 'c');
}

// A board that has gone silent cannot hold a game open: once the bag is
// empty, its player, whose last move at home is more than three days back
// by the home's day, counts as out, so the last other player's "cannot
// play" ends the game.
TEST_F(HomeMoves, PlayerOfASilentBoardDoesNotHoldTheEndOpen) {
  struct Case {
    int silent_days;  // days since CAROL@GAMA's last move, by the home's day
    bool completes;
  };
  // Three days is the last value that keeps the game open and four the first that ends it. The
  // other two lie well on either side of the limit.
  const std::vector<Case> cases = {{1, false}, {3, false}, {4, true}, {14, true}};
  for (const Case& c : cases) {
    GameRecord g = running();
    for (auto& n : g.bag) n = 0;
    set_text(g.slots[0].rack, "0000000");
    g.slots[0].can_play = 'N';
    set_text(g.slots[2].name, "CAROL@GAMA");
    set_text(g.slots[2].rack, "QV00000");
    g.slots[2].played_day = static_cast<std::uint16_t>(kToday - c.silent_days);
    store(1, g);
    // The fame file stays in the directory from case to case, so its size is compared with that
    // just before the move. A file that does not exist yet counts as empty.
    const std::string fame_before = dir.exists(kFameFile) ? dir.read(kFameFile) : "";

    MoveMessage no = play("", 0, 0, 'A', 0);
    no.what = MoveWhat::cannot_play;
    const ApplyResult r = apply(no);
    EXPECT_EQ(r.outcome, ApplyOutcome::applied) << c.silent_days << ": " << r.note;
    const GameRecord after = stored(1);
    // BOB's own answer is stored in every case; CAROL's silence decides only whether the game also
    // ends.
    EXPECT_EQ(after.slots[1].can_play, 'N') << c.silent_days;
    EXPECT_EQ(after.status, c.completes ? 'c' : 'i') << c.silent_days;
    EXPECT_EQ(r.note.find("the game is completed") != std::string::npos, c.completes)
        << c.silent_days << ": " << r.note;
    // A completed game enters the hall of fame with its final standing.
    const std::string fame_after = dir.exists(kFameFile) ? dir.read(kFameFile) : "";
    EXPECT_EQ(fame_after.size() > fame_before.size(), c.completes) << c.silent_days;
  }
}

// A note taken just before a move is judged tells afterwards whether the
// game holds the move: after it was stored, yes; when it was not (a crash
// came first, or it was refused), no, whatever else changed in the game.
TEST_F(HomeMoves, NoteTakenBeforeAMoveTellsWhetherTheGameHoldsIt) {
  const int points = points_of(running(), "CATSXYZ", "CAT", 7, 7, 'A');
  MoveMessage cat = play("CAT", 7, 7, 'A', points);
  // A pass is an exchange that gives up no tiles. It leaves rack and board as they were, so it
  // cannot be recognised by them afterwards.
  MoveMessage pass = play("", 0, 0, 'A', 0);
  pass.what = MoveWhat::exchange;
  MoveMessage no = pass;
  no.what = MoveWhat::cannot_play;
  MoveMessage join = pass;
  join.what = MoveWhat::join;
  MoveMessage leave = pass;
  leave.what = MoveWhat::leave;
  MoveMessage vote_no = pass;
  vote_no.what = MoveWhat::vote;
  vote_no.vote = 'n';

  GameRecord moved_today = running();
  moved_today.slots[1].played_day = kToday;
  GameRecord empty_bag = running();
  for (auto& n : empty_bag.bag) n = 0;
  GameRecord waiting = new_game_record("ALICE", 'y', 2, 4, 1, kToday - 2);
  GameRecord bob_waiting = waiting;
  set_text(bob_waiting.slots[1].name, "BOB@BETA");
  bob_waiting.slots[1].vote = 'y';
  GameRecord three_waiting = bob_waiting;
  set_text(three_waiting.slots[2].name, "CAROL");
  // The game as a start would leave it: every seat dated the day before.
  GameRecord started = bob_waiting;
  started.status = 'i';
  // Here BOB's date changes although he made no move. The last case stores this game after the
  // note, to show that a new date alone is not taken for his play.
  for (PlayerSlot& p : started.slots) p.played_day = kToday - 1;

  enum class Then { applied, nothing, other };  // after the note: the move applied, nothing, `other` stored
  struct Case {
    const char* what;
    GameRecord before;
    MoveMessage move;
    Then then;
    bool held;
    GameRecord other{};
  };
  // Each of the six kinds of move comes as a pair, once applied and once not, from the same game.
  // The remaining cases are two refused plays and a game that changed for another reason.
  const std::vector<Case> cases = {
      {"play stored", running(), cat, Then::applied, true},
      {"play not applied", running(), cat, Then::nothing, false},
      {"play refused: moved today already", moved_today, cat, Then::applied, false},
      {"play refused: the score changed", running(), play("CAT", 7, 7, 'A', points + 1), Then::applied, false},
      {"pass stored", running(), pass, Then::applied, true},
      {"pass not applied", running(), pass, Then::nothing, false},
      {"cannot play stored", empty_bag, no, Then::applied, true},
      {"cannot play not applied", empty_bag, no, Then::nothing, false},
      {"join stored", waiting, join, Then::applied, true},
      {"join not applied", waiting, join, Then::nothing, false},
      {"leave stored", three_waiting, leave, Then::applied, true},
      {"leave not applied", three_waiting, leave, Then::nothing, false},
      {"vote stored", bob_waiting, vote_no, Then::applied, true},
      {"vote not applied", bob_waiting, vote_no, Then::nothing, false},
      {"play not applied; the game started since", bob_waiting, cat, Then::other, false, started},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store(1, c.before);
    // The note has to be taken after the game is in place and before the move is applied, since
    // the later question is answered by comparing the game with these facts.
    const MessageNote note = note_move(beta, c.move, home);
    EXPECT_EQ(note.key, "1 BOB@BETA");
    EXPECT_TRUE(note_facts_fit(note.facts)) << note.facts;
    if (c.then == Then::applied) apply(c.move);
    if (c.then == Then::other) store(1, c.other);
    EXPECT_EQ(move_stored(beta, c.move, note.facts), c.held) << note.facts;
  }
  // Facts that are not a note's hold no move.
  store(1, running());
  apply(cat);
  // The game does hold CAT at this point, so a false answer must come from the facts themselves:
  // fields missing, a dot too many, or a number such as 99999999 that does not fit a 16-bit day.
  for (const char* facts : {"none", "", "46090.P.46089", "46090.X.46089.Y", "46090.P.46089.Y.", "99999999.P.1.Y"}) {
    EXPECT_FALSE(move_stored(beta, cat, facts)) << facts;
  }
}

TEST_F(HomeMoves, MessagesReadBackAndDamagedOnesAreRefused) {
  // The points are negative to show that the sign survives the trip through the bytes.
  const MoveMessage m = play("CAT", 7, 7, 'D', -3);
  auto back = decode_move_message(encode_move_message(m));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->word, "CAT");
  EXPECT_EQ(back->direction, 'D');
  EXPECT_EQ(back->points, -3);
  const std::string good = encode_move_message(m);
  // Damage to the length comes first: nothing at all, a byte short, a byte over. Then come values
  // out of range: a lower-case word, column 15 where 14 is the last, and a direction other than A
  // or D.
  const std::vector<std::string> bad = {
      "", good.substr(0, good.size() - 1), good + "x", encode_move_message(play("cat", 7, 7, 'A', 1)),
      encode_move_message(play("CAT", 15, 7, 'A', 1)), encode_move_message(play("CAT", 7, 7, 'X', 1)),
      std::string("\0\0", 2) + good.substr(2), encode_move_message([] {
        MoveMessage tagged = play("CAT", 7, 7, 'A', 1);
        tagged.player = "BOB@GAMA";  // a name posing as another board's player
        return tagged;
      }())};
  for (const std::string& b : bad) EXPECT_FALSE(decode_move_message(b)) << b.size();

  // The name is cut and the board's tag is kept whole: 25 letters and the five characters of @BETA
  // make 30.
  EXPECT_EQ(league_name("BOB", "BETA"), "BOB@BETA");
  EXPECT_EQ(league_name(std::string(30, 'N'), "BETA"), std::string(25, 'N') + "@BETA");
}

// The view is that of BOB's own board, where his name has no tag and ALICE carries hers.
// move_shown gives a move, or nothing with an empty reason when there is nothing to send, or
// nothing with a reason when the change is refused.
TEST(LeagueMoveShown, TheChangeACallerMadeIsTheMoveSentHome) {
  GameRecord waiting = new_game_record("ALICE@ALFA", 'n', 2, 4, 1, kToday);
  GameRecord waiting_bob = waiting;
  set_text(waiting_bob.slots[1].name, "BOB");
  waiting_bob.slots[1].vote = 'n';
  GameRecord running = waiting;
  running.status = 'i';
  set_text(running.slots[1].name, "BOB");
  set_text(running.slots[1].rack, "CATSOYZ");
  GameRecord with_cat = running;
  std::memcpy(with_cat.board + 112, "CAT", 3);

  struct Case {
    const char* what;
    GameRecord before;
    void (*change)(GameRecord&);
    std::string move;  // "what player details", "" nothing to send, "!" refused
  };
  // Letters that turn to '0' on the rack with no change to the board are an exchange: CATSOYZ
  // losing places 4 and 6 gives OZ. The same letters in another order are no move, and changes to
  // two players at once are refused.
  const std::vector<Case> cases = {
      {"join", waiting, [](GameRecord& g) { set_text(g.slots[1].name, "BOB"), g.slots[1].vote = 'n'; }, "join BOB n"},
      {"join that starts the game", waiting,
       [](GameRecord& g) {
         set_text(g.slots[1].name, "BOB"), g.slots[1].vote = 'y', g.status = 'i';
         for (PlayerSlot& s : g.slots) s.played_day = static_cast<std::uint16_t>(kToday - 1);
       },
       "join BOB y"},
      {"vote", waiting_bob, [](GameRecord& g) { g.slots[1].vote = 'y'; }, "vote BOB y"},
      {"leave", waiting_bob, [](GameRecord& g) { set_text(g.slots[1].name, "_NONE"); }, "leave BOB"},
      {"play across through the centre", running,
       [](GameRecord& g) {
         std::memcpy(g.board + 112, "CAT", 3), set_text(g.slots[1].last_word, "CAT"), set_text(g.slots[1].rack, "000SOYZ");
         g.slots[1].played_day = kToday, g.slots[1].last_points = 10;
       },
       "play BOB CAT 7 7 A 10"},
      {"one tile down from a letter on the board", with_cat,
       [](GameRecord& g) {
         // Square 113 is row 7, column 8, the A of CAT, and 15 further is the square below it.
         // Only the T is new, yet the move sent is the whole word AT from column 8, row 7,
         // downwards.
         g.board[113 + 15] = 'T', set_text(g.slots[1].last_word, "AT"), g.slots[1].rack[2] = '0';
         g.slots[1].played_day = kToday, g.slots[1].last_points = 2;
       },
       "play BOB AT 8 7 D 2"},
      {"the word does not match the board", running,
       [](GameRecord& g) { std::memcpy(g.board + 112, "CAT", 3), set_text(g.slots[1].last_word, "CATS"); }, "!"},
      {"exchange", running,
       [](GameRecord& g) { g.slots[1].rack[4] = '0', g.slots[1].rack[6] = '0', g.slots[1].played_day = kToday; },
       "exchange BOB OZ"},
      {"cannot play", running, [](GameRecord& g) { g.slots[1].can_play = 'N'; }, "cannot BOB"},
      {"re-arranged", running, [](GameRecord& g) { set_text(g.slots[1].rack, "ZYOSTAC"); }, ""},
      {"only the day", waiting, [](GameRecord& g) { g.last_activity = static_cast<std::uint16_t>(kToday - 1); }, ""},
      {"a caller whose name holds @", waiting, [](GameRecord& g) { set_text(g.slots[1].name, "BOB@HOME"); }, "!"},
      {"two players", running, [](GameRecord& g) { g.slots[0].can_play = 'N', g.slots[1].can_play = 'N'; }, "!"},
  };
  for (const Case& c : cases) {
    GameRecord after = c.before;
    if (c.change) c.change(after);
    // Starts with a text so that "nothing to send" passes only if move_shown clears the reason
    // itself; left untouched, it would read as a refusal.
    std::string why = "unset";
    auto m = move_shown(c.before, after, 1, &why);
    std::string got;
    if (!m) {
      got = why.empty() ? "" : "!";
    } else {
      switch (m->what) {
        case MoveWhat::join: got = "join " + m->player + " " + m->vote; break;
        case MoveWhat::leave: got = "leave " + m->player; break;
        case MoveWhat::vote: got = "vote " + m->player + " " + m->vote; break;
        case MoveWhat::play:
          got = "play " + m->player + " " + m->word + " " + std::to_string(m->column) + " " + std::to_string(m->row) +
                " " + m->direction + " " + std::to_string(m->points);
          break;
        case MoveWhat::exchange: got = "exchange " + m->player + " " + m->tiles; break;
        case MoveWhat::cannot_play: got = "cannot " + m->player; break;
      }
    }
    EXPECT_EQ(got, c.move) << c.what << ": " << why;
  }
}
