#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "league/league_games.h"
#include "store/record.h"
#include "support/records.h"

namespace {

// A home game of ALICE (the home's), BOB@BETA and, when `carol` is given,
// CAROL@GAMA. The bag holds the letters of `in_bag` (all that is left when
// null); every other tile of the set lies on the board, A to Z from the
// board's first square, so two games whose bag and racks hold the same
// tiles together have the same board.
GameRecord running(const char* alice, const char* bob, const char* carol, const char* in_bag = nullptr) {
  GameRecord g = new_game_record("ALICE", 'y', 2, 4, 1, 46090);
  g.status = 'i';
  set_text(g.slots[0].rack, alice);
  set_text(g.slots[1].name, "BOB@BETA");
  set_text(g.slots[1].rack, bob);
  if (carol != nullptr) {
    set_text(g.slots[2].name, "CAROL@GAMA");
    set_text(g.slots[2].rack, carol);
  }
  for (const PlayerSlot& s : g.slots) {
    if (!slot_present(s)) continue;
    for (char c : text_of(s.rack)) {
      if (c >= 'A' && c <= 'Z') --g.bag[c - 'A'];
    }
  }
  if (in_bag != nullptr) {
    int keep[26] = {};
    for (const char* c = in_bag; *c != '\0'; ++c) ++keep[*c - 'A'];
    int cell = 0;
    for (int i = 0; i < 26; ++i) {
      for (; g.bag[i] > keep[i]; --g.bag[i]) g.board[cell++] = static_cast<char>('A' + i);
    }
  }
  EXPECT_EQ(tiles_in_game(g), kBagTiles);
  return g;
}

// The home's record with the copy's bag and the copy's racks put in: what
// a copy must equal beyond those two.
GameRecord with_bag_and_racks_of(GameRecord home, const GameRecord& copy) {
  std::copy(std::begin(copy.bag), std::end(copy.bag), std::begin(home.bag));
  for (int k = 0; k < 4; ++k) std::copy(std::begin(copy.slots[k].rack), std::end(copy.slots[k].rack), home.slots[k].rack);
  return home;
}

}  // namespace

// Two games that differ only in what a peer must not see (the hidden
// players' racks, and so the split of those tiles between their racks and
// the bag) reach that peer as the same bytes: nothing in the copy tells the
// hidden racks apart, not even the bag's letter counts (the set less the
// board, the peer's racks and the bag would be the hidden racks' letters).
TEST(LeaguePeerRecord, CopyTellsNothingOfTheRacksItHides) {
  struct Case {
    const char* what;
    const char* peer;
    GameRecord a, b;
  };
  const Case cases[] = {
      {"the home's player, the bag full", "BETA", running("ABCDEFG", "HIJKLMN", nullptr),
       running("EEAAIOU", "HIJKLMN", nullptr)},
      {"another board's player, two tiles left", "BETA", running("ABCDEFG", "HIJKLMN", "OPRSTUV", "QZ"),
       running("ABCDEFG", "HIJKLMN", "OPRSTQV", "UZ")},
      {"two boards hidden, one tile left", "GAMA", running("ABCDEFG", "HIJKLMN", "OPRSTUV", "W"),
       running("ABCDEFW", "HIJKLMN", "OPRSTUV", "G")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(record_bytes(c.a), record_bytes(c.b));
    EXPECT_EQ(record_bytes(record_for_peer(c.a, c.peer)), record_bytes(record_for_peer(c.b, c.peer)));
  }
}

// What the copy's screens and checks take from the bag is its total (the
// draw is the home's): it is the home's, and with the racks the copy shows
// and the board it is never more of a letter than the set holds. Beyond the
// bag and the hidden racks the copy is the home's record; a completed game
// (every rack shown) and a waiting one (no rack yet) are the home's bytes.
TEST(LeaguePeerRecord, CopyKeepsTheBagsTotalAndIsTheHomesRecordOnceTheGameEnds) {
  GameRecord completed = running("ABC0000", "HIJ0000", nullptr, "");
  completed.status = 'c';
  const GameRecord waiting = new_game_record("ALICE", 'y', 2, 4, 1, 46090);
  struct Case {
    const char* what;
    const char* peer;
    GameRecord home;
    bool same_bytes;
  };
  const Case cases[] = {
      {"bag full", "BETA", running("ABCDEFG", "HIJKLMN", "OPRSTUV"), false},
      {"bag of three", "BETA", running("ABCDEFG", "HIJKLMN", "OPRSTUV", "EEZ"), false},
      {"bag empty", "GAMA", running("ABCDEF0", "HIJKLMN", "OPRSTUV", ""), false},
      {"a peer with no player", "DELT", running("ABCDEFG", "HIJKLMN", nullptr, "XYZ"), false},
      {"completed", "BETA", completed, true},
      {"waiting", "BETA", waiting, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GameRecord copy = record_for_peer(c.home, c.peer);
    EXPECT_EQ(tiles_in_bag(copy), tiles_in_bag(c.home));
    int tiles[26] = {};
    for (int i = 0; i < 26; ++i) tiles[i] = copy.bag[i];
    for (char cell : std::string(copy.board, kBoardCells)) {
      if (cell >= 'A' && cell <= 'Z') ++tiles[cell - 'A'];
    }
    for (const PlayerSlot& s : copy.slots) {
      for (char t : text_of(s.rack)) {
        if (t >= 'A' && t <= 'Z') ++tiles[t - 'A'];
      }
    }
    for (int i = 0; i < 26; ++i) EXPECT_LE(tiles[i], kNewBag[i]) << static_cast<char>('A' + i);
    EXPECT_EQ(record_bytes(with_bag_and_racks_of(c.home, copy)), record_bytes(copy));
    if (c.same_bytes) {
      EXPECT_EQ(record_bytes(copy), record_bytes(c.home));
    }
  }
}
