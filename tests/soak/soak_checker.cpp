/*
 * Judges a soak run by holding several accounts of the same moves against each other: the callers'
 * journal, VORMELIN.LOG, the history files, the stored game records and VORMFAME.TXT. Checker
 * first loads the door directory and the journal into maps and lists, then its check methods
 * compare these and add to one shared result of figures and findings. Kills noted in the journal
 * matter throughout the score and hall-of-fame checks: a gap that a kill on a fitting day could
 * explain is counted as a figure, otherwise it becomes a finding. Game numbers can be reused, so a
 * log line is matched to a game on disk only after same_life accepts it. valid_json stands apart
 * and uses none of this state.
 */
#include "soak/soak_checker.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

#include "startup/startup.h"
#include "store/game_store.h"
#include "store/hall_of_fame.h"
#include "store/record.h"
#include "store/sysop_log.h"

namespace fs = std::filesystem;

namespace {

// Keeps empty fields, so a field's position holds even when its neighbour is blank: "a\t\tb" gives
// three fields. Empty text gives one empty field, so callers may read element 0 without a size
// check.
std::vector<std::string> split(std::string_view text, char sep) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(sep, from);
    out.emplace_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return out;
    from = at + 1;
  }
}

// The lines of a text file, CRs dropped, without a last empty line.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines = split(text, '\n');
  for (std::string& l : lines) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
  }
  // Text ending in a newline splits into one empty piece too many; just that one goes, so "a\n\n"
  // still yields "a" and an empty line. Empty text yields no lines.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Binary mode keeps the byte count exact, which read_door needs for its record size test. A file
// that cannot be opened reads as empty.
std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Accepts plain digits and returns -1 for anything else, a sign or a space included. The
// nine-digit limit keeps the largest result, 999999999, inside an int, so the loop cannot
// overflow.
int number(std::string_view text) {
  if (text.empty() || text.size() > 9) return -1;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// "2026-03-03" as the history writes it: "3/3/2026".
std::string history_date(std::string_view date) {
  if (date.size() != 10) return {};
  // Going through number() drops the leading zeroes, "03" becoming 3, as the history's dates are
  // compared as text.
  return std::to_string(number(date.substr(5, 2))) + "/" + std::to_string(number(date.substr(8, 2))) + "/" +
         std::string(date.substr(0, 4));
}

// The door's day number of a date, either form; -1 when it is neither.
int day_of(std::string_view date) {
  int y = 0, m = 0, d = 0;
  if (date.size() == 10 && date[4] == '-') {
    y = number(date.substr(0, 4));
    m = number(date.substr(5, 2));
    d = number(date.substr(8, 2));
  } else {
    // A date without the dashed form is taken as month/day/year. An empty string splits into one
    // part and so gives -1, which is how a history without a creation date ends up as "unknown".
    const std::vector<std::string> p = split(date, '/');
    if (p.size() != 3) return -1;
    m = number(p[0]);
    d = number(p[1]);
    y = number(p[2]);
  }
  // Also catches the -1 that number() returns for an unreadable part.
  if (y < 1900 || m < 1 || d < 1) return -1;
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = m - 1;
  t.tm_mday = d;
  t.tm_hour = 12;
  // The round trip through timegm and gmtime_r finds the zero-based day of the year, both in UTC
  // so the machine's time zone plays no part. 3 March 2026 gives 31 + 28 + 2 = 61.
  const std::time_t at = timegm(&t);
  std::tm back{};
  gmtime_r(&at, &back);
  return day_number(y, back.tm_yday);
}

// One line of VORMELIN.LOG, and the moves its event names.
struct LogLine {
  // Position in log_, used as the order of events when same_life compares a move with a game's
  // creation.
  std::size_t index = 0;
  std::string date, where, name, event;
};

// A play fills word and points, an exchange fills tiles; the other fields stay at their defaults.
// A number that cannot be read is -1.
struct LoggedMove {
  bool play = false;
  std::string word;
  int game = 0, points = 0, tiles = 0;
};

// "played WORD in game N for P points", "exchanged K tiles in game N".
std::optional<LoggedMove> logged_move(std::string_view event) {
  LoggedMove m;
  if (starts_with(event, "played ")) {
    const std::size_t in = event.find(" in game ");
    // The search for " for " starts at " in game ", so it finds the one after the game number. In
    // "played WORD in game 3 for 24 points", in is 11 and fr is 21, which leaves "3" from 20 and
    // "24" from 26.
    const std::size_t fr = event.find(" for ", in == std::string_view::npos ? 0 : in);
    if (in == std::string_view::npos || fr == std::string_view::npos || event.substr(event.size() - 7) != " points")
      return std::nullopt;
    m.play = true;
    m.word = std::string(event.substr(7, in - 7));
    m.game = number(event.substr(in + 9, fr - in - 9));
    m.points = number(event.substr(fr + 5, event.size() - 7 - fr - 5));
    return m;
  }
  if (starts_with(event, "exchanged ")) {
    const std::size_t t = event.find(" tiles in game ");
    if (t == std::string_view::npos) return std::nullopt;
    // "exchanged " is 10 characters and " tiles in game " is 15, so "exchanged 3 tiles in game 12"
    // has t at 11, the count at 10 and the game number at 26.
    m.tiles = number(event.substr(10, t - 10));
    m.game = number(event.substr(t + 15));
    return m;
  }
  // Other events, such as a game's creation or completion, are not moves, and callers skip them.
  return std::nullopt;
}

// A move's entry in a history file.
struct HistoryMove {
  bool play = false;
  std::string name, word, date;  // date as the history writes it
  // The total is the player's running score as written after this play; an exchange leaves both at
  // 0.
  int points = 0, total = 0;
};

struct History {
  // Stays empty when the first line is not a creation line; day_of then gives -1 and the age tests
  // built on it let the game pass.
  std::string created_date;
  std::vector<HistoryMove> moves;
};

History parse_history(const std::string& text) {
  History h;
  const std::vector<std::string> lines = lines_of(text);
  if (!lines.empty()) {
    // The last " On " is the one before the date, even if a name earlier in the line contains the
    // same text.
    const std::size_t on = lines[0].rfind(" On ");
    if (lines[0].find(" Created Game ") != std::string::npos && on != std::string::npos)
      h.created_date = lines[0].substr(on + 4);
  }
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    const std::size_t played = l.find(" Played ");
    const std::size_t exchanged = l.find(" Exchanged Tiles On ");
    // A play takes two lines: the first ends in a space after the date, the second carries the
    // points and the total. The final space is cut off so that the date compares equal to
    // history_date's result.
    if (played != std::string::npos && !l.empty() && l.back() == ' ') {
      HistoryMove m;
      m.play = true;
      m.name = l.substr(0, played);
      const std::string rest = l.substr(played + 8, l.size() - 1 - played - 8);
      const std::size_t on = rest.find(" On ");
      if (on == std::string::npos) continue;
      m.word = rest.substr(0, on);
      m.date = rest.substr(on + 4);
      if (i + 1 < lines.size() &&
          std::sscanf(lines[i + 1].c_str(), "For %d Points.  Total Score = %d", &m.points, &m.total) == 2) {
        // The second line is consumed only once both numbers were read from it. A play without it
        // is dropped, and the following line is then looked at as an entry of its own.
        ++i;
        h.moves.push_back(m);
      }
    } else if (exchanged != std::string::npos) {
      HistoryMove m;
      m.name = l.substr(0, exchanged);
      const std::string rest = l.substr(exchanged + 20);
      // Without the "(Lost Turn)" ending, find returns npos and the whole rest is taken as the
      // date.
      m.date = rest.substr(0, rest.find("  (Lost Turn)"));
      h.moves.push_back(m);
    }
  }
  return h;
}

std::string game_name(int n) { return game_file_name(n); }

// Made for a single run: the constructor splits the journal, read_door fills the other members,
// and the checks add to out_. A second run() on the same object would add to the first one's
// figures and findings.
class Checker {
 public:
  Checker(const std::string& dir, const std::string& journal, const std::vector<std::string>& robots)
      : dir_(dir), robots_(robots.begin(), robots.end()) {
    for (const std::string& line : lines_of(journal)) journal_.push_back(split(line, '\t'));
  }

  SoakCheck run();

 private:
  void find(const std::string& what) { out_.findings.push_back(what); }
  // The entry is created at 0 on first use, so callers can increment it directly.
  long& figure(const std::string& name) { return out_.figures[name]; }
  void read_door();
  void check_games();
  void check_confirmed();
  void check_logged();
  void check_robots();
  void check_fame();
  // A kill that could have cut this player's move short between from_day
  // and to_day: a kill of the caller's own visit, or, for a robot (whose
  // moves any visit's pass or vormsysop robots makes), any kill.
  // Some visit or robots' pass was killed on this day.
  bool killed_on(int day) const {
    for (const auto& kill : kills_) {
      if (kill.first == day) return true;
    }
    return false;
  }
  bool kill_between(const std::string& player, int from_day, int to_day) const {
    const bool robot = robots_.count(player) > 0;
    for (const auto& [day, who] : kills_) {
      // Both end days count. Callers pass 0, not -1, for "no play yet", so a kill whose date could
      // not be read, stored as day -1, excuses nothing here.
      if (day >= from_day && day <= to_day && (robot || who == player)) return true;
    }
    return false;
  }
  // The game now on disk is the one of this log line: no game of that
  // number was created after it, and the line is not older than the game's
  // history says the game is (a visit killed after creating a game and
  // before logging it leaves no "created game N" line).
  bool same_life(int game, std::size_t log_index) const {
    auto at = created_.find(game);
    // If game 3 was created at log index 10 and again at 40, a play at index 25 belongs to the
    // earlier game 3 and is turned away here.
    if (at != created_.end() && at->second >= log_index) return false;
    auto h = histories_.find(game);
    const int created = h == histories_.end() ? -1 : day_of(h->second.created_date);
    // This compares whole days, so a line from the creation day itself passes, as does any line
    // when the creation date is unknown.
    return created < 0 || day_of(log_[log_index].date) >= created;
  }

  std::string dir_;
  std::set<std::string> robots_;
  std::vector<std::vector<std::string>> journal_;
  std::vector<LogLine> log_;
  std::map<int, std::size_t> created_;  // game -> index of its last "created game" line
  // Holds just the records that decoded; a damaged one is absent, so later checks treat its number
  // as having no game on disk.
  std::map<int, GameRecord> games_;
  // Filled only for numbers that are also in games_.
  std::map<int, History> histories_;
  std::set<std::pair<int, std::string>> kills_;  // (day, whose visit)
  std::vector<FameEntry> fame_;
  SoakCheck out_;
};

// Must run before the checks, which work from the members filled here and do not go back to the
// disk.
void Checker::read_door() {
  std::map<std::string, fs::path> files;  // upper-case name -> path
  // With an error code, a directory that cannot be opened gives no entries instead of an
  // exception.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir_, ec)) {
    std::string n = e.path().filename().string();
    // Upper-casing the keys lets the lookups below work whatever case the names have on disk,
    // provided the names looked up are upper case too.
    for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    files[n] = e.path();
  }
  for (const auto& [name, path] : files) {
    const int n = number_of_game_file(name);
    if (n < 1) continue;
    const std::string bytes = read_bytes(path);
    GameRecord g{};
    // The size is tested first, so decode_record sees only input of exactly kRecordSize bytes.
    // When record_damage has no reason to give, the finding states the byte count instead.
    if (bytes.size() != kRecordSize || !decode_record(bytes, g)) {
      const std::string why = record_damage(bytes);
      find(name + " does not decode: " + (why.empty() ? std::to_string(bytes.size()) + " bytes" : why));
      continue;
    }
    games_[n] = g;
    auto his = files.find(history_file_name(n));
    if (his != files.end()) histories_[n] = parse_history(read_bytes(his->second));
  }
  figure("games at the end") = static_cast<long>(games_.size());

  if (auto log = files.find(kSysopLogName); log != files.end()) {
    for (const std::string& l : lines_of(read_bytes(log->second))) {
      const std::vector<std::string> f = split(l, '\t');
      // The first field must hold at least the ten characters of a date, since substr(0, 10) is
      // taken from it; what follows them is ignored.
      if (f.size() != 4 || f[0].size() < 10) {
        find("VORMELIN.LOG: a line that is not date, place, caller, event: \"" + l + "\"");
        continue;
      }
      // The index is the position the line is about to get in log_, so nothing may be pushed in
      // between. Malformed lines take no index.
      LogLine line{log_.size(), f[0].substr(0, 10), f[1], f[2], f[3]};
      if (starts_with(line.event, "created game ")) {
        const std::string rest = line.event.substr(13);
        // A later creation of the same number overwrites the earlier one, which same_life relies
        // on.
        created_[number(rest.substr(0, rest.find(' ')))] = line.index;
      }
      log_.push_back(line);
    }
  }

  if (auto fame = files.find(kFameFile); fame != files.end()) {
    int n = 0;
    for (const std::string& l : lines_of(read_bytes(fame->second))) {
      ++n;
      std::optional<FameEntry> e = parse_fame_line(l);
      if (!e) find("VORMFAME.TXT:" + std::to_string(n) + ": not a hall-of-fame line: \"" + l + "\"");
      else fame_.push_back(*e);
    }
  }

  for (const auto& j : journal_) {
    if (j.size() < 3) continue;
    if (j[0] == "visit" && j.size() >= 4) {
      static const std::map<std::string, std::string> kFates = {
          {"quit", "visits ended by the caller"},
          {"kill", "visits killed (kill -9)"},
          {"eof", "hang-ups: end of input"},
          {"sighup", "hang-ups: SIGHUP"}};
      ++figure("visits");
      auto fate = kFates.find(j[3]);
      // A fate missing from the table gets a figure of its own under its raw name, so it still
      // shows in the output.
      ++figure(fate == kFates.end() ? "visits: " + j[3] : fate->second);
      if (j[3] == "kill") kills_.insert({day_of(j[1]), j[2]});
    }
    // Kills outside a caller's visit go into the same set, where a repeated day and name counts
    // once.
    if (j[0] == "kill") kills_.insert({day_of(j[1]), j[2]});
    // A fault is a finding outright, with no kill to excuse it; the fields after the caller are
    // optional.
    if (j[0] == "fault") find("fault seen by " + j[2] + " on " + j[1] + ": " + (j.size() > 3 ? j[3] : "") +
                              (j.size() > 4 ? " (" + j[4] + ")" : "") + (j.size() > 5 ? "; " + j[5] : ""));
    if (j[0] == "clash") ++figure("clashes");
    if (j[0] == "refused") ++figure("refusals");
    if (j[0] == "nudge") ++figure("nudges");
  }
}

void Checker::check_games() {
  for (const auto& [n, g] : games_) {
    // Moves may neither create nor lose tiles, so the count must equal kBagTiles at whatever point
    // the run stopped.
    const int tiles = tiles_in_game(g);
    if (tiles != kBagTiles) find(game_name(n) + " holds " + std::to_string(tiles) + " tiles, not 98");
    auto h = histories_.find(n);
    if (h == histories_.end()) continue;
    for (const PlayerSlot& s : g.slots) {
      if (!slot_present(s)) continue;
      const std::string name(text_of(s.name));
      int total = 0;
      int last_day = -1;
      for (const HistoryMove& m : h->second.moves) {
        if (!m.play || m.name != name) continue;
        const int day = day_of(m.date);
        // Replays the player's scores: after a total of 20, a play of 15 should say 35. If it says
        // 47, 12 points have no history line, which is accepted when a kill fell between the two
        // plays' days.
        if (m.total != total + m.points) {
          if (kill_between(name, last_day < 0 ? 0 : last_day, day)) {
            ++figure("moves stored without their history line (a kill between the two writes)");
          } else {
            find("scores: " + name + "'s play " + m.word + " on " + m.date + " in " + history_file_name(n) +
                 " says Total Score = " + std::to_string(m.total) + ", but the plays before it add up to " +
                 std::to_string(total) + " and it scored " + std::to_string(m.points));
          }
        }
        // Carries on from the total in the file, not the computed one, so a single gap is not
        // reported again at each later play.
        total = m.total;
        last_day = day;
      }
      if (s.total_score == total) continue;
      // The slot's last play may lack its history line when a kill came
      // between the two writes; exchanges since then move played_day on, so
      // the kill may be on any day from the history's last play to it.
      if (s.total_score == total + s.last_points &&
          kill_between(name, last_day < 0 ? 0 : last_day, s.played_day)) {
        // The stored total exceeds the history by exactly the last play: history 47, last play 12,
        // slot 59. A larger gap is not excused.
        ++figure("moves stored without their history line (a kill between the two writes)");
        continue;
      }
      find("scores: " + game_name(n) + " gives " + name + " a total of " + std::to_string(s.total_score) +
           ", the history " + history_file_name(n) + " " + std::to_string(total));
    }
  }
}

void Checker::check_confirmed() {
  // The log's moves by (date, caller, game, what), each taken by one
  // confirmed move at most.
  std::map<std::string, std::vector<std::size_t>> logged;
  for (const LogLine& l : log_) {
    std::optional<LoggedMove> m = logged_move(l.event);
    if (!m) continue;
    const std::string key = l.date + "\t" + l.name + "\t" + std::to_string(m->game) + "\t" +
                            (m->play ? m->word + "\t" + std::to_string(m->points) : "x" + std::to_string(m->tiles));
    // Indexes are added in log order, so the front of each list is the oldest line.
    logged[key].push_back(l.index);
  }
  for (const auto& j : journal_) {
    // A play has the fields date, caller, game, word, column, row, direction and points after its
    // tag; an exchange has date, caller, game and tile count. A line with a different number of
    // fields is passed over.
    const bool play = j[0] == "play" && j.size() == 9;
    const bool exchange = j[0] == "exchange" && j.size() == 5;
    if (!play && !exchange) continue;
    ++figure(play ? "plays confirmed" : "exchanges confirmed");
    const std::string& date = j[1];
    const std::string& caller = j[2];
    const int game = number(j[3]);
    const std::string what = play ? caller + "'s " + j[4] + " in game " + j[3] + " on " + date
                                  : caller + "'s exchange of " + j[4] + " tiles in game " + j[3] + " on " + date;
    // Must match the key built from the log character for character, for example the date, caller,
    // "3", "WORD" and "24" joined by tabs. The journal's numbers go in as written, so a leading
    // zero would prevent a match.
    const std::string key =
        date + "\t" + caller + "\t" + j[3] + "\t" + (play ? j[4] + "\t" + j[8] : "x" + j[4]);
    auto at = logged.find(key);
    if (at == logged.end() || at->second.empty()) {
      find(std::string(play ? "lost play: " : "lost exchange: ") + what +
           " (confirmed to the caller) is not in VORMELIN.LOG");
      continue;
    }
    const std::size_t index = at->second.front();
    // Each log line can vouch for one move only: two identical confirmed plays with one log line
    // between them give one lost play.
    at->second.erase(at->second.begin());
    auto g = games_.find(game);
    // When the game is gone or its number has passed to a newer game, there is no history or board
    // left to compare, so the move is just counted.
    if (g == games_.end() || !same_life(game, index)) {
      ++figure(play ? "plays in games deleted since" : "exchanges in games deleted since");
      continue;
    }
    const std::string when = history_date(date);
    bool in_history = false;
    if (auto h = histories_.find(game); h != histories_.end()) {
      for (const HistoryMove& m : h->second.moves) {
        in_history |= m.play == play && m.name == caller && m.date == when &&
                      (!play || (m.word == j[4] && std::to_string(m.points) == j[8]));
      }
    }
    if (!in_history) {
      find(std::string(play ? "lost play: " : "lost exchange: ") + what + " (confirmed to the caller) is not in " +
           history_file_name(game));
    }
    // An exchange leaves no trace on the board, so its check ends with the history.
    if (!play) continue;
    const std::string& word = j[4];
    const int column = number(j[5]), row = number(j[6]);
    const bool down = j[7] == "D";
    bool on_board = column >= 0 && row >= 0;
    for (std::size_t k = 0; on_board && k < word.size(); ++k) {
      const int c = column + (down ? 0 : static_cast<int>(k));
      const int r = row + (down ? static_cast<int>(k) : 0);
      // The board is stored row by row, 15 squares each. A word going down from column 7, row 4
      // has its third letter at row 6, index 6 * 15 + 7 = 97. The bounds are tested before the
      // board is read, and a word running off the edge counts as not found.
      on_board = c < 15 && r < 15 && g->second.board[r * 15 + c] == word[k];
    }
    if (!on_board) find("lost play: " + what + " (confirmed to the caller) is not on the board of " + game_name(game));
    else ++figure("plays found on the board");
  }
}

// Every move the log has, in a game that lives on, is in its history: the
// log line is written only after the history line.
void Checker::check_logged() {
  for (const LogLine& l : log_) {
    std::optional<LoggedMove> m = logged_move(l.event);
    // games_ is asked first, so moves in deleted games are skipped, and same_life then drops those
    // of an earlier game with the same number.
    if (!m || games_.count(m->game) == 0 || !same_life(m->game, l.index)) continue;
    auto h = histories_.find(m->game);
    const std::string when = history_date(l.date);
    bool found = false;
    if (h != histories_.end()) {
      for (const HistoryMove& e : h->second.moves) {
        found |= e.play == m->play && e.name == l.name && e.date == when &&
                 (!m->play || (e.word == m->word && e.points == m->points));
      }
    }
    // A game without a history file also ends up here, since nothing could be found in it.
    if (!found) {
      find("logged but not in " + history_file_name(m->game) + ": " + l.name + " " + l.event + " on " + l.date);
    }
  }
}

void Checker::check_robots() {
  std::map<std::string, int> moves;
  for (const LogLine& l : log_) {
    if (l.where != "robot") continue;
    std::optional<LoggedMove> m = logged_move(l.event);
    if (!m) continue;
    ++figure("robot moves");
    // Comparing with exactly 2 reports a robot once per game and day, even if it moved three
    // times.
    if (++moves[l.name + "\t" + std::to_string(m->game) + "\t" + l.date] == 2) {
      find("double robot move: " + l.name + " moved twice in game " + std::to_string(m->game) + " on " + l.date +
           " (VORMELIN.LOG)");
    }
  }
  for (const auto& [n, h] : histories_) {
    std::map<std::string, int> by_day;
    for (const HistoryMove& m : h.moves) {
      // The history does not say where a move came from, so robots are told by name here, while
      // the log is filtered by its place field. A double move present in both sources gives two
      // findings.
      if (robots_.count(m.name) == 0) continue;
      if (++by_day[m.name + " on " + m.date] == 2) {
        find("double robot move: " + m.name + " moved twice in game " + std::to_string(n) + " on " + m.date + " (" +
             history_file_name(n) + ")");
      }
    }
  }
}

void Checker::check_fame() {
  std::map<std::pair<std::string, int>, int> lines;
  // Dates are compared as text with those of the log, so both must be written in the same form.
  for (const FameEntry& e : fame_) ++lines[{e.date, e.game}];
  figure("completed games") = static_cast<long>(fame_.size());
  for (const auto& [key, count] : lines) {
    if (count > 1) {
      find("hall of fame: game " + std::to_string(key.second) + ", completed on " + key.first + ", has " +
           std::to_string(count) + " lines in VORMFAME.TXT");
    }
  }
  std::set<std::pair<std::string, int>> completed;
  for (const LogLine& l : log_) {
    if (!starts_with(l.event, "game ") || l.event.find(" completed: ") == std::string::npos) continue;
    // In "game 12 completed: " the number starts at 5 and ends at the next space, giving 12.
    const int game = number(l.event.substr(5, l.event.find(' ', 5) - 5));
    completed.insert({l.date, game});
    if (lines.count({l.date, game}) == 0) {
      // Any visit's kill on that day is accepted, since nothing here ties a completion to one
      // caller.
      if (killed_on(day_of(l.date))) {
        ++figure("completed games without their hall-of-fame line (a kill between the two writes)");
      } else {
        find("hall of fame: game " + std::to_string(game) + ", completed on " + l.date +
             " (VORMELIN.LOG), has no line in VORMFAME.TXT");
      }
    }
  }
  // The reverse comparison: a hall-of-fame line needs a completion in the log with the same date
  // and game number.
  for (const auto& [key, count] : lines) {
    if (completed.count(key) > 0) continue;
    if (killed_on(day_of(key.first))) {
      ++figure("hall-of-fame lines without their log line (a kill between the two)");
    } else {
      find("hall of fame: game " + std::to_string(key.second) + " has a line for " + key.first +
           " in VORMFAME.TXT but VORMELIN.LOG says no game completed then");
    }
  }
  for (const auto& [n, g] : games_) {
    if (g.status != 'c') continue;
    auto h = histories_.find(n);
    const int created = h == histories_.end() ? -1 : day_of(h->second.created_date);
    bool found = false;
    // A line older than the game's creation belongs to an earlier game with that number and does
    // not count. With no known creation day, created is -1 and any line for the number will do.
    for (const FameEntry& e : fame_) found |= e.game == n && day_of(e.date) >= created;
    // The completed record is stored before its hall-of-fame line is
    // appended, so a kill between the two can leave the game without it.
    if (found) continue;
    if (killed_on(g.last_activity)) {
      ++figure("completed games without their hall-of-fame line (a kill between the two writes)");
    } else {
      find(game_name(n) + " is completed but has no line in VORMFAME.TXT");
    }
  }
}

// The checks do not depend on each other's results; their order just sets the order of the
// findings.
SoakCheck Checker::run() {
  read_door();
  check_games();
  check_confirmed();
  check_logged();
  check_robots();
  check_fame();
  return out_;
}

}  // namespace

SoakCheck check_soak(const std::string& door_dir, const std::string& journal, const std::vector<std::string>& robots) {
  return Checker(door_dir, journal, robots).run();
}

bool valid_json(const std::string& text, std::string* why) {
  try {
    // parse throws on malformed or empty text, which the handler below turns into false.
    const nlohmann::json document = nlohmann::json::parse(text);
    return !document.is_discarded();
  } catch (const nlohmann::json::exception& e) {
    // The caller may pass null when the reason is not wanted; on success the string is left
    // untouched.
    if (why) *why = e.what();
    return false;
  }
}
