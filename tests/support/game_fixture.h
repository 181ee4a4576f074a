// A door fixture holding an in-progress two-player game: ALICE (slot 1) and
// BOB (slot 2), stored as GAME001.DAT and read back as the current record.
#pragma once

#include <string>

#include "store/game_store.h"
#include "store/record.h"
#include "support/door_test.h"
#include "support/records.h"

class GameTest : public DoorTest {
 protected:
  static constexpr std::uint16_t kToday = 34000;

  GameTest() {
    v.today = kToday;
    set_caller("ALICE");
    game = new_game_record("ALICE", 'y', 2, 4, 1, kToday);
    game.status = 'i';
    set_text(game.slots[1].name, "BOB");
    game.slots[1].vote = 'y';
  }

  void set_caller(const char* name) { set_text(v.caller.name, name); }
  // Stores `game` as the game file and reads it as the current record.
  void store() {
    write_file("GAME001.DAT", record_bytes(game));
    ASSERT_EQ(v.game.open(1), ReadOutcome::ok);
  }
  void set_rack(int player, const char* rack) { set_text(v.game.record.slots[player - 1].rack, rack); }
  // Puts letters onto the current record's board from square (c, r).
  void lay(GameRecord& r, int column, int row, char direction, const char* word) {
    for (int i = 0; word[i] != '\0'; ++i) {
      int cell = direction == 'A' ? row * 15 + column + i : (row + i) * 15 + column;
      r.board[cell] = word[i];
    }
  }

  GameRecord game{};
};
