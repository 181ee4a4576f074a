// Game files on disk for the lobby tests: a visit whose caller is ALICE on
// 26 December 1994 (day 34670), and helpers that write and read records.
#pragma once

#include <initializer_list>
#include <string>

#include "lobby/catalogue.h"
#include "store/catalogue.h"
#include "store/game_store.h"
#include "store/record.h"
#include "support/door_test.h"
#include "support/records.h"

class LobbyTest : public DoorTest {
 protected:
  static constexpr std::uint16_t kToday = 34670;

  LobbyTest() {
    v.today = kToday;
    set_text(v.caller.name, "ALICE");
    v.config.dictionary_count = 2;
    set_text(v.config.dictionaries[0].file_name, "ENGLISH.DIC");
    set_text(v.config.dictionaries[0].description, "English Words");
    set_text(v.config.dictionaries[1].file_name, "SHORT.DIC");
    set_text(v.config.dictionaries[1].description, "Short Words");
  }

  // A game in `status` with these players (slot k gets names[k-1]; "" leaves
  // the slot free) and their votes.
  static GameRecord game(char status, std::uint16_t last_activity,
                         std::initializer_list<const char*> names = {"BOB"},
                         const char* votes = "nnnn", int min = 2, int max = 4) {
    GameRecord r = new_game_record("_NONE", 'n', static_cast<std::int16_t>(min),
                                   static_cast<std::int16_t>(max), 1, kToday);
    r.status = status;
    r.last_activity = last_activity;
    int k = 0;
    for (const char* name : names) {
      if (*name != '\0') set_text(r.slots[k].name, name);
      r.slots[k].vote = votes[k];
      ++k;
    }
    return r;
  }

  void put_game(int n, const GameRecord& r) {
    write_file(game_file_name(n), record_bytes(r));
    write_file(history_file_name(n), "history\r\n");
  }

  GameRecord stored(int n) {
    GameRecord r{};
    EXPECT_TRUE(decode_record(read_file(game_file_name(n)), r)) << game_file_name(n);
    return r;
  }

  // The non-empty entries of a catalogue list, in list order.
  static std::string listed(const std::int16_t (&list)[25]) {
    std::string out;
    for (std::int16_t n : list) {
      if (n != 0) out += std::to_string(n) + " ";
    }
    return out;
  }
};
