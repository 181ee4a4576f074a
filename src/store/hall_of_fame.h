// The hall of fame: VORMFAME.TXT in the door's directory, one line for each
// completed game, kept when the game itself is cleaned up. The BBS's score
// bulletins are made from it.
//
// A line is tab-separated fields, ending with a line end (CR LF on disk):
//
//   date  game  dictionary  n  name 1  score 1 ... name n  score n  winner ...
//
// the date the game completed (YYYY-MM-DD), its number, the description of
// its dictionary, the number of players n, each player's name and final
// score (after the unplayed-tile adjustments) in slot order, and then the
// names of the winners: one, or several when the game ended in a tie that
// even the net scores could not break. Tabs and line ends inside a name or
// description are written as blanks.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct LocalTime;

inline constexpr const char* kFameFile = "VORMFAME.TXT";

struct FamePlayer {
  std::string name;
  int score = 0;
};

struct FameEntry {
  std::string date;  // YYYY-MM-DD
  int game = 0;
  std::string dictionary;
  std::vector<FamePlayer> players;
  std::vector<std::string> winners;
};

// The date field for a day of the door's clock.
std::string fame_date(const LocalTime& date);
// The entry as one line of the file, its LF included.
std::string fame_line(const FameEntry& entry);
// A line of the file (without its line end) back as an entry; nothing when
// it is not one.
std::optional<FameEntry> parse_fame_line(std::string_view line);

// Appends the entry to VORMFAME.TXT in one write, so lines from several
// nodes finishing games at once never mix.
bool append_fame(const FameEntry& entry, std::string* why = nullptr);

struct FameFile {
  std::vector<FameEntry> entries;  // in the order of the file, oldest first
  std::vector<int> bad_lines;      // lines (from 1) that are not entries
  std::string problem;             // why the file could not be read
};
// Reads VORMFAME.TXT; a missing file is an empty hall of fame.
FameFile read_fame();
