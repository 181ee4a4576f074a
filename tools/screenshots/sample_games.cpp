// vormsample TODAY [MONTH/DAY/YEAR] [--robot-games N due|done]
//
// Writes sample games into the current directory, as they would stand after
// a few days of play, for a door whose day number is TODAY:
//   game 1: alice and bob in progress, words on the board, alice to move
//           with the rack S O U N D E R (she can play SOUR across from H12);
//   game 2: waiting for players, created by carol;
//   game 3: in progress, bob's turn, alice has moved today.
// History files go with them, dated MONTH/DAY/YEAR (default 3/14/2026).
// With --robot-games, games 4 to 3 + N too: in progress, alice against the
// robot "Rita Robot", whose move of the day is due (its last move yesterday)
// or done (today); for the visit benchmark's robot figures.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "store/game_store.h"
#include "store/record.h"

namespace {

void lay(GameRecord& r, char column, int row, char direction, const char* word) {
  int c = column - 'A';
  int rw = row - 1;
  for (int i = 0; word[i] != '\0'; ++i) {
    int cell = direction == 'A' ? rw * 15 + c + i : (rw + i) * 15 + c;
    r.board[cell] = word[i];
  }
}

// Takes the rack's and the board's letters out of the bag.
void settle_bag(GameRecord& r) {
  for (int i = 0; i < 26; ++i) r.bag[i] = kNewBag[i];
  auto take = [&](char c) {
    if (c >= 'A' && c <= 'Z' && r.bag[c - 'A'] > 0) --r.bag[c - 'A'];
  };
  for (int i = 0; i < kBoardCells; ++i) take(r.board[i]);
  for (const auto& s : r.slots) {
    for (int i = 0; i < 7; ++i) take(s.rack[i]);
  }
}

void player(GameRecord& r, int slot, const char* name, const char* word, int last, int total,
            const char* rack, std::uint16_t played) {
  PlayerSlot& s = r.slots[slot - 1];
  set_text(s.name, name);
  set_text(s.last_word, word);
  s.last_points = static_cast<std::int16_t>(last);
  s.total_score = static_cast<std::int16_t>(total);
  set_text(s.rack, rack);
  s.played_day = played;
  s.vote = 'y';
}

bool store(const GameRecord& r, int number, const std::string& history) {
  RecordBytes b = encode_record(r);
  std::string name = game_file_name(number);
  return files::write_replace(name, std::string(reinterpret_cast<const char*>(b.data()), b.size())) &&
         files::write_replace(history_file_name(number), files::to_text_mode(history));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: vormsample TODAY [MONTH/DAY/YEAR]\n");
    return 2;
  }
  const auto today = static_cast<std::uint16_t>(std::strtoul(argv[1], nullptr, 10));
  const std::string date = argc > 2 ? argv[2] : "3/14/2026";
  const char* dictionary = "American English (about 110,000 words of 2 to 15 letters)";

  GameRecord g1 = new_game_record("alice", 'y', 2, 2, 1, static_cast<std::uint16_t>(today - 3));
  g1.status = 'i';
  g1.last_activity = static_cast<std::uint16_t>(today - 1);
  lay(g1, 'F', 8, 'A', "PLANET");
  lay(g1, 'H', 6, 'D', "TRACE");
  lay(g1, 'K', 8, 'D', "TIGER");
  player(g1, 1, "alice", "TRACE", 8, 24, "SOUNDER", static_cast<std::uint16_t>(today - 1));
  player(g1, 2, "bob", "TIGER", 7, 7, "AIMLOTE", static_cast<std::uint16_t>(today - 1));
  settle_bag(g1);
  std::string h1 = "alice Created Game 1 On " + date + "\nDictionary to Use : \n" + dictionary + "\n" +
                   "\n\nalice Played PLANET On " + date + " \nFor 16 Points.  Total Score = 16" +
                   "\n\nbob Played TIGER On " + date + " \nFor 7 Points.  Total Score = 7" +
                   "\n\nalice Played TRACE On " + date + " \nFor 8 Points.  Total Score = 24";

  GameRecord g2 = new_game_record("carol", 'n', 3, 4, 2, today);
  std::string h2 = "carol Created Game 2 On " + date + "\nDictionary to Use : \n" +
                   "British English (about 110,000 words of 2 to 15 letters)\n";

  GameRecord g3 = new_game_record("bob", 'y', 2, 3, 1, static_cast<std::uint16_t>(today - 2));
  g3.status = 'i';
  g3.last_activity = today;
  lay(g3, 'D', 8, 'A', "MARBLE");
  player(g3, 1, "bob", "", 0, 0, "QUAINTS", static_cast<std::uint16_t>(today - 1));
  player(g3, 2, "alice", "MARBLE", 22, 22, "EIORSTD", today);
  settle_bag(g3);
  std::string h3 = "bob Created Game 3 On " + date + "\nDictionary to Use : \n" + dictionary + "\n" +
                   "\n\nalice Played MARBLE On " + date + " \nFor 22 Points.  Total Score = 22";

  if (!store(g1, 1, h1) || !store(g2, 2, h2) || !store(g3, 3, h3)) {
    std::fprintf(stderr, "vormsample: cannot write the game files here\n");
    return 1;
  }

  for (int i = 2; i + 2 < argc; ++i) {
    if (std::string(argv[i]) != "--robot-games") continue;
    const int count = std::atoi(argv[i + 1]);
    const bool due = std::string(argv[i + 2]) == "due";
    for (int n = 4; n < 4 + count; ++n) {
      GameRecord g = g1;
      player(g, 2, "Rita Robot", "TIGER", 7, 7, "AIMLOTE", due ? static_cast<std::uint16_t>(today - 1) : today);
      settle_bag(g);
      if (!store(g, n, h1)) {
        std::fprintf(stderr, "vormsample: cannot write the game files here\n");
        return 1;
      }
    }
  }
  return 0;
}
