// Game files (GAME007.DAT, one GameRecord each) and history files
// (GAME007.HIS) in the door's directory.
//
// Several nodes may run the door in one directory at once. Every write of a
// game record therefore first checks, under a short directory lock, that the
// file still holds the bytes this visit read; if another node changed it
// meanwhile nothing of this visit's change is written, the caller is told so
// on one line, and GameChanged unwinds to the main menu. Files are replaced
// by renaming a complete new copy, so a reader always sees a whole record.
#pragma once

#include <string>
#include <string_view>

struct Visit;

enum class GameRead { ok, missing, damaged };

// Reads the game file into v.game (and remembers its bytes for the check of
// the next write). A missing, short or impossible file leaves the file alone
// and reports it; v.game is then zeroed.
GameRead read_game(Visit& v, const std::string& name);

// The game file's name for a game number: GAME007.DAT.
std::string game_file_name(int number);
// The game number in a game file name (the digits after GAME), or -1.
int game_number_of(std::string_view name);
// The history file's name: the three characters from the ninth become HIS.
std::string history_name(std::string_view game_name);

enum class StoreResult { written, changed_elsewhere, failed };

// Stores v.game in the game file and then appends `history_entry` (when not
// empty) to the history file, both only if the file still holds what this
// visit read. A record unchanged since this visit read or wrote it is not
// written again. Shows nothing; write_game() is the form the screens use.
StoreResult store_game(Visit& v, const std::string& name, std::string_view history_entry = {});

// store_game(), and on anything but success tells the caller on row 1
// ("This Game Was Changed On Another Node, Please Select It Again " or
// "Unable To Save The Game, Please Tell The Sysop "), waits for a key and
// throws GameChanged.
void write_game(Visit& v, const std::string& name, std::string_view history_entry = {});

// Deletes the game file and its history file, only if the game file still
// holds what this visit read (otherwise as write_game() on a change).
void delete_game(Visit& v, const std::string& name);

// The one line shown when a game was changed elsewhere, then GameChanged.
[[noreturn]] void report_game_changed(Visit& v, const char* message);
extern const char kGameChangedMessage[];
extern const char kGameSaveFailedMessage[];
