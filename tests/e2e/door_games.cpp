#include "e2e/door_games.h"

#include <cstring>
#include <ctime>

#include "startup/startup.h"

namespace {

const char kBoardWord[] = "CABINET";  // C8 to I8

int cell(char column, int row) { return (row - 1) * 15 + (column - 'A'); }

// Filler tiles for the racks, taken from plentiful letters.
const char kFiller[] = "AIRNI";

}  // namespace

std::uint16_t door_today() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return day_number(t.tm_year + 1900, t.tm_yday);
}

void prepare_door(const DoorDir& dir, const std::vector<std::string>& callers) {
  dir.write("vormel.cfg",
            "VORMELIN test configuration\r\n\r\n\r\n\r\nY\r\n1\r\nTEST.DIC\r\nTest Words\r\n");
  dir.write("TEST.DIC", "BED\r\nCABINET\r\nCAT\r\nNOD\r\nTOE\r\n");
  for (const std::string& c : callers) dir.write("DROP_" + c + ".SYS", door_sys(c));
}

std::vector<std::string> door_args(std::string_view caller) {
  return {"-D", "DROP_" + std::string(caller) + ".SYS"};
}

GameRecord planned_game(const std::vector<std::string>& players) {
  const std::uint16_t today = door_today();
  GameRecord g = new_game_record(players[0], 'y', 2, 4, 1, today);
  g.status = 'i';
  for (int i = 0; kBoardWord[i] != '\0'; ++i) {
    g.board[cell(static_cast<char>('C' + i), 8)] = kBoardWord[i];
    --g.bag[kBoardWord[i] - 'A'];
  }
  for (std::size_t k = 0; k < players.size(); ++k) {
    PlayerSlot& s = g.slots[k];
    set_text(s.name, players[k]);
    s.vote = 'y';
    std::string rack = std::string(kPlays[k] + 1) + kFiller;
    rack.resize(7);
    set_text(s.rack, rack);
    for (char c : rack) --g.bag[c - 'A'];
  }
  return g;
}

std::string record_bytes(const GameRecord& g) {
  RecordBytes b = encode_record(g);
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

void store_game_file(const DoorDir& dir, int number, const GameRecord& g, const std::string& history) {
  char name[16];
  std::snprintf(name, sizeof name, "GAME%03d.DAT", number);
  dir.write(name, record_bytes(g));
  std::snprintf(name, sizeof name, "GAME%03d.HIS", number);
  dir.write(name, history);
}

int tile_total(const GameRecord& g) {
  int n = 0;
  for (std::int16_t count : g.bag) n += count;
  for (const PlayerSlot& s : g.slots) {
    if (!slot_present(s)) continue;
    for (int i = 0; i < 7; ++i) n += (s.rack[i] >= 'A' && s.rack[i] <= 'Z') ? 1 : 0;
  }
  for (int i = 0; i < kBoardCells; ++i) n += holds_letter(g.board[i]) ? 1 : 0;
  return n;
}

bool play_on_board(const GameRecord& g, int slot) {
  const char* word = kPlays[slot - 1];
  for (int i = 0; word[i] != '\0'; ++i) {
    if (g.board[cell(kColumns[slot - 1], 8 + i)] != word[i]) return false;
  }
  return true;
}

Node::Node(const DoorDir& dir, std::string name)
    : name_(std::move(name)), door_(dir.path(), door_args(name_)) {}

bool Node::expect(std::string_view text, int ms) {
  if (door_.wait_for(text, std::chrono::milliseconds(ms))) return true;
  last_miss = name_ + " waited for \"" + std::string(text) + "\"; the door sent: " + door_.output();
  return false;
}

bool Node::to_main_menu() {
  if (!expect("Continue?  <Y/N>")) return false;
  door_.send("y");
  // The splash runs one full flicker, then takes this key.
  door_.send(" ");
  return expect("Choice: (CSHQ)?");
}

bool Node::select(int number, std::string_view first_prompt) {
  door_.send("s");
  if (!expect("Enter Game Number :")) return false;
  door_.send(std::to_string(number) + "\r");
  return expect(first_prompt);
}

bool Node::to_play_confirmation(int slot) {
  door_.send("p");
  if (!expect("Your Word? ")) return false;
  door_.send(std::string(kPlays[slot - 1]) + "\r");
  if (!expect("<Y/N>")) return false;
  door_.send("y");
  if (!expect("Input Location Across <A..O> :")) return false;
  door_.send(std::string(1, kColumns[slot - 1]));
  if (!expect("Input Location Down <1..15> :")) return false;
  door_.send("8");
  if (!expect("Input Directon <A>cross <D>own :")) return false;
  door_.send("d");
  return expect("Is This What You Want " + name_ + "  <Y/N>");
}

std::string history_of(const DoorDir& dir, int number) {
  char name[16];
  std::snprintf(name, sizeof name, "GAME%03d.HIS", number);
  return dir.exists(name) ? dir.read(name) : std::string();
}

int occurrences(std::string_view text, std::string_view needle) {
  int n = 0;
  for (std::size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}
