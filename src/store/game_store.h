// Game files (GAME007.DAT, one GameRecord each) and history files
// (GAME007.HIS) in the door's directory, and the one game a visit works on.
//
// Several nodes may run the door in one directory at once. Every write of a
// game therefore first checks, under a short directory lock, that the file
// still holds the bytes this visit read; if another node changed it
// meanwhile nothing of this visit's change is written and the store says so.
// Files are replaced by renaming a complete new copy, so a reader always sees
// a whole record. The store prints nothing: it hands back what happened, and
// for a failure the reason (the file and the system's words) for the sysop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/record.h"

namespace files {
class DirectoryLock;
}

// Game numbers are written with three digits in the file names.
inline constexpr int kMaxGameNumber = 999;

// GAME007.DAT and GAME007.HIS for game 7.
std::string game_file_name(int number);
std::string history_file_name(int number);
// The number of a game file named GAMEnnn.DAT (any letter case), 1 to 999;
// -1 for any other name. GAME7.DAT, GAME1234.DAT or GAMEOLD.DAT are not the
// door's games, nor is GAME000.DAT (0 marks an empty list entry).
int number_of_game_file(std::string_view name);
// The numbers of the game files in the door's directory, ascending.
std::vector<int> game_numbers();
// The numbers that `number_of` reads from the names of the files matching
// `pattern` (those it gives above 0), ascending, each once.
std::vector<int> numbers_of_files(std::string_view pattern, int (*number_of)(std::string_view name));

enum class ReadOutcome { ok, missing, damaged };
// Reads game `number` into `out`. A short or impossible file, or one that is
// there but cannot be read, is damaged and left alone (`why` says how);
// `out` is then zeroed.
ReadOutcome read_game_file(int number, GameRecord& out, std::string* why = nullptr);

enum class StoreOutcome { stored, changed_elsewhere, failed };
struct StoreResult {
  StoreOutcome outcome = StoreOutcome::stored;
  // What went wrong, for the sysop: empty when the outcome says it all.
  std::string reason;
  // The game is stored, but its history line could not be appended.
  std::string history_problem;
  bool stored() const { return outcome == StoreOutcome::stored; }
};

enum class CreateOutcome { created, full, failed };
struct CreateResult {
  CreateOutcome outcome = CreateOutcome::failed;
  int number = 0;
  std::string reason;
  std::string history_problem;
};

// The game a visit works on: its number, its record, and the bytes its file
// held when this visit read or last wrote it.
class CurrentGame {
 public:
  GameRecord record{};

  int number() const { return number_; }
  bool loaded() const { return loaded_; }

  // Reads game `number`. Anything but ok leaves no game loaded and the
  // record zeroed; for damaged, `why` says how.
  ReadOutcome open(int number, std::string* why = nullptr);
  // Opens the copy of another board's league game listed under `local`
  // (store/league_files.h), as this board (`board`) sees it. Such a game is
  // changed only by its home board: store() sends the move the record now
  // shows home (and keeps it to show until the home answers), remove()
  // sends the leave of the last player; neither writes the copy.
  ReadOutcome open_copy(int local, std::string_view board, std::string* why = nullptr);
  bool is_copy() const { return !copy_home_.empty(); }
  const std::string& copy_home() const { return copy_home_; }
  // For a copy: how many days the home board's calendar is ahead of this
  // board's (negative: behind), as last learned from the home's packets
  // (PeerState::days_ahead); 0 for the board's own games. The day rules of
  // a league game are its home's: a copy is judged by this board's today
  // plus these days, so that the day the home stamps on a move is the day
  // the copy counts it on.
  int home_days_ahead() const { return home_days_ahead_; }
  // Forgets the game.
  void close();

  // Stores the record in the game file and then appends `history_entry`
  // (when not empty) to the history file, both only if the file still holds
  // what this visit read. A record unchanged since this visit read or wrote
  // it is not written again.
  StoreResult store(std::string_view history_entry = {});
  // Deletes the game file and its history file, only if the game file still
  // holds what this visit read. No game is loaded afterwards.
  StoreResult remove();
  // Makes `game` a new game: its file is created (never replacing one)
  // under the lowest number above 0 that is not in `in_use`; numbers another
  // node took meanwhile are added to `in_use` and skipped. The directory's
  // count of games is checked under the lock just before the file is linked
  // in, so several nodes creating at once never pass kMaxGames. The history
  // file is started with `history(number)` just before, so a game file never
  // stands without its own history (a kill in between leaves a history of
  // no game). On success the new game is the loaded one.
  CreateResult create(const GameRecord& game, std::int16_t (&in_use)[25], int max_games,
                      const std::function<std::string(int)>& history);

 private:
  // True when the game file still holds what this visit read.
  bool unchanged_on_disk() const;
  // Under the lock (when it could be taken): the file still holds what this
  // visit read. Otherwise false, with `result` saying why.
  bool still_as_read(const files::DirectoryLock& lock, StoreResult& result) const;

  // A copy's change: the move it shows, queued for the home board.
  StoreResult send_home();

  int number_ = 0;
  RecordBytes as_read_{};
  bool loaded_ = false;
  std::string copy_home_;
  int copy_number_ = 0;
  int home_days_ahead_ = 0;
};

enum class PurgeOutcome { deleted, kept, gone, failed };
struct PurgeResult {
  PurgeOutcome outcome = PurgeOutcome::kept;
  // For kept: the game's latest record, read under the lock (or as first
  // read when the lock could not be taken).
  GameRecord latest{};
  bool damaged = false;
  std::string reason;
};
// The start-up clean-up of one game that looked stale: under the directory
// lock the file is read again and deleted with its history only if
// `still_stale` says so of its latest record; another node may have played
// it meanwhile.
PurgeResult purge_game_if(int number, const std::function<bool(const GameRecord&)>& still_stale);
