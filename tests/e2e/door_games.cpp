/*
 * Sets up door directories for end-to-end tests, walks real visits through them and reads back
 * what the visits stored. A test calls prepare_door for the configuration, dictionary and drop
 * files, then stores a record from planned_game, and then starts callers or the sysop's tool on
 * that directory. The DoorDir is all that these steps share, as nothing is kept here between
 * calls. The racks, the keys typed and the check of the board all draw on kPlays and kColumns, so
 * a change there reaches all three.
 */
#include "e2e/door_games.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "startup/startup.h"
#include "store/game_store.h"

namespace {

const char kBoardWord[] = "CABINET";  // C8 to I8

// Index into a board stored row by row, 15 cells to a row, with rows counted from 1: C8 is 7 * 15
// + 2 = 107.
int cell(char column, int row) { return (row - 1) * 15 + (column - 'A'); }

// Filler tiles for the racks, taken from plentiful letters.
const char kFiller[] = "AIRNI";

}  // namespace

std::vector<std::pair<std::string, std::string>> door_clock() { return frozen_clock(kDoorMoment); }

std::uint16_t door_today() { return day_of(2026, 3, 2); }

void prepare_door(const DoorDir& dir, const std::vector<std::string>& callers) {
  dir.write("vormel.cfg",
            "VORMELIN test configuration\r\n\r\n\r\n\r\nY\r\n1\r\nTEST.DIC\r\nTest Words\r\n");
  dir.write("TEST.DIC", "BED\r\nCABINET\r\nCAT\r\nNOD\r\nTOE\r\n");
  for (const std::string& c : callers) dir.write(drop_file_name(c), door_sys(c));
}

GameRecord planned_game(const std::vector<std::string>& players) {
  const std::uint16_t today = door_today();
  GameRecord g = new_game_record(players[0], 'y', 2, 4, 1, today);
  g.status = 'i';
  // A tile laid on the board leaves the bag, so that the game's total of tiles stays the same for
  // expect_games_whole.
  for (int i = 0; kBoardWord[i] != '\0'; ++i) {
    g.board[cell(static_cast<char>('C' + i), 8)] = kBoardWord[i];
    --g.bag[kBoardWord[i] - 'A'];
  }
  for (std::size_t k = 0; k < players.size(); ++k) {
    PlayerSlot& s = g.slots[k];
    set_text(s.name, players[k]);
    s.vote = 'y';
    // The first letter is left out because the board already holds it: CAT gives AT, and with the
    // filler the rack is ATAIRNI, seven tiles. kPlays has four entries, so there may be at most
    // four players.
    std::string rack = std::string(kPlays[k] + 1) + kFiller;
    rack.resize(7);
    set_text(s.rack, rack);
    for (char c : rack) --g.bag[c - 'A'];
  }
  return g;
}

void store_game_file(const DoorDir& dir, int number, const GameRecord& g, const std::string& history) {
  dir.write(game_file_name(number), record_bytes(g));
  dir.write(history_file_name(number), history);
}

// Slots count from 1. Slot 2 is read as B at E8, E at E9 and D at E10; CABINET supplies the first
// letter in any case, so the two below it decide.
bool play_on_board(const GameRecord& g, int slot) {
  const char* word = kPlays[slot - 1];
  for (int i = 0; word[i] != '\0'; ++i) {
    if (g.board[cell(kColumns[slot - 1], 8 + i)] != word[i]) return false;
  }
  return true;
}

// A failed ASSERT returns from this helper only; the calling test goes on.
void play_at_the_end(const DoorDir& dir, const char* caller, int number, int slot, const std::string& when) {
  Caller c(dir, caller, when);
  ASSERT_TRUE(c.to_main_menu());
  ASSERT_TRUE(c.open_game(number, kEndQuestion));
  c.type("y");
  ASSERT_TRUE(c.see(kTurnMenu));
  ASSERT_TRUE(c.place_word(kPlays[slot - 1], kColumns[slot - 1], "8", 'd'));
  ASSERT_TRUE(c.see(std::string("Is This What You Want ") + caller + "  <Y/N>"));
  c.type("y");
  ASSERT_TRUE(c.see(kGameViewMenu));
  ASSERT_TRUE(c.close_game());
  ASSERT_TRUE(c.leave());
}

void pass_at_the_end(const DoorDir& dir, const char* caller, int number, const std::string& told,
                     const std::string& when) {
  Caller c(dir, caller, when);
  ASSERT_TRUE(c.to_main_menu());
  ASSERT_TRUE(c.open_game(number, kEndQuestion));
  c.type("n");
  ASSERT_TRUE(c.see(told));
  c.type(" ");
  ASSERT_TRUE(c.see(kMainMenu));
  ASSERT_TRUE(c.leave());
}

// Leaves the question unanswered, so the test chooses what happens next. If placing the word
// fails, the question is not waited for.
bool Node::to_play_confirmation(int slot) {
  return place_word(kPlays[slot - 1], kColumns[slot - 1], "8", 'd') &&
         see("Is This What You Want " + name() + "  <Y/N>");
}

// A missing file and an empty one both give an empty string.
std::string history_of(const DoorDir& dir, int number) {
  const std::string name = history_file_name(number);
  return dir.exists(name) ? dir.read(name) : std::string();
}

std::string game_file(int number) { return game_file_name(number); }

void robot_moves_due(const DoorDir& dir, int count) {
  for (int n = 1; n <= count; ++n) store_game_file(dir, n, planned_game({"ALICE", "Rita Robot"}), "history\r\n");
}

void expect_games_whole(const DoorDir& dir, int count, const std::string& after) {
  for (int n = 1; n <= count; ++n) {
    GameRecord g;
    // A game that cannot be read ends the check here, while a wrong tile count is reported and the
    // loop goes on.
    ASSERT_TRUE(read_record(dir, game_file(n), g)) << game_file(n) << " after " << after;
    EXPECT_EQ(tiles_in_play(g), kBagTiles) << game_file(n) << " after " << after;
  }
}

// The arguments go to the shell unquoted, so one string can carry several; the path and clock are
// in single quotes and must contain none.
ToolRun vormsysop(const DoorDir& dir, const std::string& args, const std::string& when) {
  return run_command("VORMELIN_CLOCK='" + when + "' TZ=UTC " + VORMSYSOP_BINARY + " -d '" + dir.path() + "' " +
                     args);
}

ToolRun run_command(const std::string& command_line) {
  ToolRun run;
  // popen hands over standard output alone, so errors are sent the same way.
  const std::string command = command_line + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  // The status stays -1 when no shell could be started.
  if (pipe == nullptr) return run;
  char buffer[512];
  // Reads to the end before pclose, so a command with much output is neither blocked on a full
  // pipe nor cut off.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = ::pclose(pipe);
  // A run killed by a signal (SIGBUS: 135 from a shell) is no exit.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
  return run;
}
