#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "play/dispatch.h"
#include "screen/ansi.h"
#include "rules/bag.h"
#include "support/game_fixture.h"

namespace {

// A turn of JOHN DOE (slot 1) against BOB, with a small sorted dictionary.
class TurnTest : public GameTest {
 protected:
  TurnTest() {
    set_caller("JOHN DOE");
    set_text(game.slots[0].name, "JOHN DOE");
    set_text(game.slots[0].rack, "XWORDEA");
    set_text(game.slots[1].rack, "ABCDEFG");
    for (int i = 0; i < 26; ++i) game.bag[i] = 0;
    game.bag[4] = 84;  // 84 + 14 on the racks: 98 tiles
    write_file("WORDS.TXT", "AXE\r\nDEW\r\nQUIZ\r\nWORD\r\nZOO\r\n");
    v.config.search_mode = 'Y';
    v.config.dictionary_count = 1;
    set_text(v.config.dictionaries[0].file_name, "WORDS.TXT");
    set_text(v.config.dictionaries[0].description, "Test words");
    v.catalogue.your_turn[0] = 1;
    v.catalogue.your_turn[1] = 4;
  }
  // Keys of one play of WORD Across from E8, up to the final confirmation.
  static std::string play_word() { return "pWORD\ryE8a"; }
  std::string history() { return read_file("GAME001.HIS"); }
};

}  // namespace

TEST_F(TurnTest, ConfirmedPlayIsCommittedByteForByte) {
  store();
  write_file("GAME001.HIS", "JOHN DOE Created Game 1 On 12/25/1994\r\n");
  keys(play_word() + "Y" + "q");
  dispatch_game(v);

  GameRecord expect = game;
  lay(expect, 4, 7, 'A', "WORD");
  set_text(expect.slots[0].last_word, "WORD");
  set_text(expect.slots[0].rack, "X0000EA");
  expect.slots[0].last_points = 16;
  expect.slots[0].total_score = 16;
  expect.slots[0].played_day = kToday;
  expect.last_activity = kToday;
  EXPECT_EQ(read_file("GAME001.DAT"), record_bytes(expect));
  EXPECT_EQ(visible(history()), visible("JOHN DOE Created Game 1 On 12/25/1994\r\n"
                                        "\r\n\r\nJOHN DOE Played WORD On 12/26/1994 \r\n"
                                        "For 16 Points.  Total Score = 16"));
  EXPECT_EQ(v.catalogue.your_turn[0], 0);  // the game left the list
  EXPECT_EQ(v.catalogue.your_turn[1], 4);
  EXPECT_NE(take_output().find("Is This What You Want JOHN DOE  <Y/N>"), std::string::npos);
}

TEST_F(TurnTest, DeclinedPlacementSetsLastPointsBackAndKeepsTheBoard) {
  game.slots[0].last_points = 7;
  store();
  std::string before = read_file("GAME001.DAT");
  keys(play_word() + "x" + "q");  // decline, then quit at the menu
  dispatch_game(v);
  EXPECT_EQ(read_file("GAME001.DAT"), before);
  EXPECT_EQ(v.game.record.slots[0].last_points, 7);
  EXPECT_FALSE(file_exists("GAME001.HIS"));
}

TEST_F(TurnTest, RefusedWordAsksToTryAgainUntilYOrN) {
  store();
  std::string before = read_file("GAME001.DAT");
  keys("pZOO\ryG8a ");   // a legal word the rack cannot supply; a key
  keys("xzY");            // try again: x and z ignored, Y
  keys("q");              // redraw and menu: quit
  dispatch_game(v);
  EXPECT_EQ(read_file("GAME001.DAT"), before);
  EXPECT_EQ(v.game.record.slots[0].last_points, 0);
  std::string out = take_output();
  std::string ask = "\x1b[1;1H\x1b[1;33m" + std::string(BLANK_74) +
                    "\x1b[1;1HDo you want to try again?  <Y/N> ";
  std::size_t first = out.find(ask);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(out.find("You don't have the correct letters to play ZOO "), std::string::npos);
  // Asked three times: after the refusal, after x and after z.
  EXPECT_NE(out.find(ask + ask + ask), std::string::npos);
}

// WORD from A1 is scored (last_points holds its points) and then refused
// for touching nothing; the score must not survive into the stored record.
TEST_F(TurnTest, RefusalAfterScoringSetsLastPointsBackBeforeTheWrite) {
  lay(game, 6, 7, 'A', "ZOO");
  game.slots[0].last_points = 7;
  store();
  std::string before = read_file("GAME001.DAT");
  keys("pWORD\ryA1\ra n");  // the refusal's key, then no more tries
  dispatch_game(v);
  EXPECT_NE(take_output().find("Your Word Must Touch Another Word!!"), std::string::npos);
  EXPECT_EQ(v.game.record.slots[0].last_points, 7);
  EXPECT_EQ(read_file("GAME001.DAT"), before);
  EXPECT_EQ(term.keys_left(), 0u);
}

TEST_F(TurnTest, HangUpAtAnyPromptOfATurnWritesNothing) {
  store();
  std::string before = read_file("GAME001.DAT");
  std::string script = play_word() + "Y";
  for (std::size_t cut = 0; cut < script.size(); ++cut) {
    ASSERT_EQ(v.game.open(1), ReadOutcome::ok);
    keys(script.substr(0, cut));
    expect_end(EndReason::hang_up, [&] { dispatch_game(v); });
    EXPECT_EQ(read_file("GAME001.DAT"), before) << "cut after " << cut << " keys";
    EXPECT_FALSE(file_exists("GAME001.HIS")) << "cut after " << cut << " keys";
  }
}

TEST_F(TurnTest, WhoMayMove) {
  struct Case {
    const char* caller;
    const char* slot2;
    std::uint16_t slot1_day, slot2_day;
    int player;
  } cases[] = {
      {"JOHN DOE", "BOB", kToday - 1, kToday - 1, 1},
      {"JOHN DOE", "BOB", 3, kToday - 1, 1},                // long ago
      {"JOHN DOE", "BOB", kToday, kToday - 1, 0},           // moved today
      {"CAROL", "BOB", kToday - 1, kToday - 1, 0},          // no player
      {"john doe", "BOB", kToday - 1, kToday - 1, 0},       // case counts
      {"JOHN DOE", "JOHN DOE", kToday - 1, kToday - 1, 2},  // the higher slot plays
      {"JOHN DOE", "JOHN DOE", kToday - 1, kToday, 1},
  };
  for (const Case& c : cases) {
    set_caller(c.caller);
    set_text(game.slots[1].name, c.slot2);
    game.slots[0].played_day = c.slot1_day;
    game.slots[1].played_day = c.slot2_day;
    store();
    keys("q");  // quits the turn menu or the view menu
    dispatch_game(v);
    EXPECT_EQ(v.turn.player_index, c.player) << c.caller << " " << c.slot2;
    std::string out = take_output();
    EXPECT_EQ(out.find("Choice: (P,R,E,H,I,Q)? ") != std::string::npos, c.player != 0);
    EXPECT_EQ(out.find("Choice: (H,W,Q)? ") != std::string::npos, c.player == 0);
  }
}

TEST_F(TurnTest, TurnStartFillsOnlyTheEmptyPositions) {
  set_text(game.slots[0].rack, "AB0D0F0");
  game.bag[4] = 87;  // the racks hold 11 tiles now
  store();
  keys("q");
  dispatch_game(v);
  GameRecord stored{};
  ASSERT_TRUE(decode_record(read_file("GAME001.DAT"), stored));
  EXPECT_EQ(std::string(stored.slots[0].rack), "ABEDEFE");  // only E left in the bag
  EXPECT_EQ(stored.bag[4], 84);
  EXPECT_EQ(stored.slots[0].played_day, kToday - 1);  // quitting uses no move
}

TEST_F(TurnTest, ExchangeUsesUpTheTurnBeforeAnythingElseCanHappen) {
  set_text(game.slots[0].rack, "AEBECEG");
  game.bag[4] = 81;
  store();
  keys("eee\ry");  // then the caller hangs up in the game view menu
  expect_end(EndReason::hang_up, [&] { dispatch_game(v); });
  GameRecord stored{};
  ASSERT_TRUE(decode_record(read_file("GAME001.DAT"), stored));
  EXPECT_EQ(std::string(stored.slots[0].rack), "A0B0CEG");
  EXPECT_EQ(stored.bag[4], 83);
  EXPECT_EQ(stored.slots[0].played_day, kToday);
  EXPECT_EQ(visible(history()),
            visible("\r\n\r\nJOHN DOE Exchanged Tiles On 12/26/1994  (Lost Turn)\r\n"));
}

TEST_F(TurnTest, DeclinedExchangeChangesNothingAndAPassStillCounts) {
  store();
  keys("eE\rn");    // declined: back to the menu
  keys("e\ryq");    // a pass, then quit the view menu
  dispatch_game(v);
  GameRecord stored{};
  ASSERT_TRUE(decode_record(read_file("GAME001.DAT"), stored));
  GameRecord expect = game;
  expect.slots[0].played_day = kToday;
  EXPECT_EQ(record_bytes(stored), record_bytes(expect));
  EXPECT_EQ(visible(history()),
            visible("\r\n\r\nJOHN DOE Exchanged Tiles On 12/26/1994  (Lost Turn)\r\n"));
}

namespace {

struct Play {
  std::string word;
  int column, row;
  char direction;
};

// Finds legal plays the way a careful player would, from the rules of the
// game written out plainly here, so the door's own rules are checked against
// them: every placement found must be accepted by the real turn loop.
class PlayFinder {
 public:
  explicit PlayFinder(const std::string& dictionary_path) {
    std::ifstream in(dictionary_path);
    std::string w;
    while (in >> w) {
      if (w.size() >= 2 && w.size() <= 7) words_.push_back(w);
      known_.insert(w);
    }
  }
  std::size_t size() const { return words_.size(); }

  // The first legal play found, searching the words from `start` on.
  std::optional<Play> find(const char* board, const char* rack, std::size_t start) const {
    int held[26] = {};
    for (int i = 0; i < 7; ++i)
      if (rack[i] >= 'A' && rack[i] <= 'Z') ++held[rack[i] - 'A'];
    for (std::size_t n = 0; n < words_.size(); ++n) {
      const std::string& w = words_[(start + n) % words_.size()];
      // At most two letters may come from the board.
      int need[26] = {};
      int missing = 0;
      for (char ch : w) missing += ++need[ch - 'A'] > held[ch - 'A'];
      if (missing > 2) continue;
      for (char d : {'A', 'D'})
        for (int r = 0; r < 15; ++r)
          for (int c = 0; c < 15; ++c)
            if (legal(board, rack, w, c, r, d)) return Play{w, c, r, d};
    }
    return std::nullopt;
  }

 private:
  static bool letter(char cell) { return cell > '9'; }

  bool legal(const char* board, const char* rack, const std::string& w, int c, int r,
             char d) const {
    int len = static_cast<int>(w.size());
    int step = d == 'A' ? 1 : 15;
    if ((d == 'A' ? c : r) + len > 15) return false;
    int first = r * 15 + c;
    std::string tiles(rack, 7);
    bool used_tile = false, covers_centre = false;
    for (int i = 0; i < len; ++i) {
      int cell = first + i * step;
      covers_centre |= cell == kCentreCell;
      if (letter(board[cell])) {
        if (board[cell] != w[i]) return false;
        continue;
      }
      std::size_t at = tiles.find(w[i]);
      if (at == std::string::npos) return false;
      tiles[at] = '0';
      used_tile = true;
    }
    if (!used_tile) return false;
    bool first_play = board[kCentreCell] == '4';
    if (first_play && !covers_centre) return false;
    // Nothing directly before or after the word in its own line.
    int along = d == 'A' ? c : r;
    if (along > 0 && letter(board[first - step])) return false;
    if (along + len < 15 && letter(board[first + len * step])) return false;
    // Every run across the line through a square of the word is a word.
    int across = d == 'A' ? 15 : 1;
    bool touches = false;
    for (int i = 0; i < len; ++i) {
      int cell = first + i * step;
      int line = d == 'A' ? cell / 15 : cell % 15;  // the square's place across the line
      int lo = line, hi = line;
      while (lo > 0 && letter(board[cell - (line - lo + 1) * across])) --lo;
      while (hi < 14 && letter(board[cell + (hi - line + 1) * across])) ++hi;
      if (lo == hi) continue;
      std::string cross;
      for (int k = lo; k <= hi; ++k) cross.push_back(k == line ? w[i] : board[cell + (k - line) * across]);
      if (!known_.count(cross)) return false;
      touches = true;
    }
    return first_play || touches;
  }

  std::vector<std::string> words_;
  std::unordered_set<std::string> known_;
};

std::string play_keys(const Play& p) {
  std::string k = "p" + p.word + "\ry" + std::string(1, static_cast<char>('A' + p.column));
  int row = p.row + 1;
  k += row == 1 ? std::string("1\r") : std::to_string(row);
  k.push_back(static_cast<char>(fold_lower(p.direction)));
  return k;
}

}  // namespace

TEST_F(TurnTest, TilesStayNinetyEightThroughManyTurns) {
  // A fresh game of two players on the shipped dictionary. Each turn, by a
  // seeded choice: re-arrange the rack first or not; then play a legal word
  // (sometimes declining it once at the confirmation), exchange random
  // letters, or quit without a move.
  copy_data_file("english.dic", "ENGLISH.DIC");
  set_text(v.config.dictionaries[0].file_name, "ENGLISH.DIC");
  PlayFinder finder(data_path("english.dic"));
  ASSERT_GT(finder.size(), 1000u);
  game = new_game_record("JOHN DOE", 'y', 2, 2, 1, kToday);
  game.status = 'i';
  set_text(game.slots[1].name, "BOB");
  store();
  std::uint32_t seed = 12345;
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  auto count = [](const GameRecord& g) {
    int n = tiles_in_bag(g);
    for (const PlayerSlot& s : g.slots)
      for (int i = 0; i < 7; ++i) n += s.rack[i] != '0' ? 1 : 0;
    for (int c = 0; c < kBoardCells; ++c) n += holds_letter(g.board[c]) ? 1 : 0;
    return n;
  };
  int plays = 0, exchanges = 0, empty_bag_turns = 0;
  for (int turn = 0; turn < 300; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    v.today = static_cast<std::uint16_t>(kToday + turn / 2);
    clock.advance_days(turn % 2);
    int player = turn % 2 + 1;
    set_caller(player == 1 ? "JOHN DOE" : "BOB");
    ASSERT_EQ(v.game.open(1), ReadOutcome::ok);
    // The turn's draw, done ahead so the play can be chosen from the rack;
    // the dispatcher's own draw then finds nothing to fill.
    bool bag_empty = draw_tiles(v.game.record.bag, v.game.record.slots[player - 1].rack, random,
                                static_cast<std::uint32_t>(clock.now()));
    empty_bag_turns += bag_empty;
    std::string can_play = bag_empty ? "y" : "";  // asked at every pass of the loop
    const GameRecord before = v.game.record;
    std::string typed;
    for (std::uint32_t k = next() % 9; k > 0; --k) typed.push_back(static_cast<char>('A' + next() % 26));
    typed.resize(std::min<std::size_t>(typed.size(), 7));

    std::string script = can_play;
    if (next() % 4 == 0) script += "r" + typed + "\r";
    std::uint32_t choice = next() % 10;
    std::optional<Play> play;
    if (choice < 7) play = finder.find(before.board, before.slots[player - 1].rack, next() % finder.size());
    if (play) {
      if (next() % 5 == 0) script += play_keys(*play) + "n" + can_play;  // declined once
      script += play_keys(*play) + "Yq";
    } else if (choice < 9) {
      script += "e" + typed + (typed.size() < 7 ? "\r" : "") + "yq";
    } else {
      script += "q";
    }
    keys(script);
    try {
      dispatch_game(v);
    } catch (const EndVisit&) {
      std::string out = take_output();
      FAIL() << "the keys ran out: " << visible(script) << "\n"
             << visible(out.substr(out.size() > 400 ? out.size() - 400 : 0));
    }
    take_output();
    ASSERT_EQ(term.keys_left(), 0u) << visible(script);

    GameRecord stored{};
    ASSERT_TRUE(decode_record(read_file("GAME001.DAT"), stored));
    ASSERT_EQ(count(stored), kBagTiles) << visible(script);
    ASSERT_EQ(count(v.game.record), kBagTiles) << visible(script);
    const PlayerSlot& slot = stored.slots[player - 1];
    if (play) {
      ++plays;
      EXPECT_EQ(text_of(slot.last_word), play->word);
      EXPECT_EQ(slot.played_day, v.today);
      for (std::size_t i = 0; i < play->word.size(); ++i) {
        int cell = play->row * 15 + play->column + static_cast<int>(i) * (play->direction == 'A' ? 1 : 15);
        EXPECT_EQ(stored.board[cell], play->word[i]) << play->word;
      }
      EXPECT_EQ(std::memcmp(stored.bag, before.bag, sizeof stored.bag), 0);  // a play leaves the bag
    } else {
      exchanges += choice < 9;
      EXPECT_EQ(std::memcmp(stored.board, before.board, kBoardCells), 0);
      EXPECT_EQ(slot.played_day, choice < 9 ? v.today : before.slots[player - 1].played_day);
    }
  }
  // The run must have exercised both kinds of move, and emptied the bag.
  EXPECT_GT(plays, 40);
  EXPECT_GT(exchanges, 20);
  EXPECT_GT(empty_bag_turns, 20);
}
