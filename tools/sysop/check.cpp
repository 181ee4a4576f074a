// vormsysop check [--fix]: every file the door uses, one line per finding
// saying what is wrong and what to do.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "commands.h"
#include "platform/file_facts.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "robot/robot_pass.h"
#include "screen/art.h"
#include "startup/settings.h"
#include "store/hall_of_fame.h"
#include "store/sysop_log.h"
#include "store/text.h"
#include "store/upkeep.h"
#include "word_list.h"

namespace {

// A dictionary is at most a few megabytes; past this it is not read.
constexpr std::size_t kMaxDictionaryBytes = 64 << 20;
// Problems listed for one word list; the rest are counted.
constexpr std::size_t kWordProblemsShown = 5;
// How long the lock may be held before it counts as stuck: a node holds it
// only for the moment of one write.
constexpr int kLockPatienceMs = 2000;

struct Finding {
  std::string text;  // "FILE: what is wrong; what to do"
  // A problem to see to; a note (nothing to do) is shown but leaves the
  // exit status 0.
  bool needs_action = true;
  // For --fix: the file that is safe to remove, and its removal (true when
  // done, else why not).
  std::string file;
  std::function<bool(std::string&)> fix;
};

class Findings {
 public:
  void add(std::string text) { list_.push_back({std::move(text), true, {}, nullptr}); }
  void add_note(std::string text) { list_.push_back({std::move(text), false, {}, nullptr}); }
  void add_fixable(std::string text, std::string file, std::function<bool(std::string&)> fix) {
    list_.push_back({std::move(text), true, std::move(file), std::move(fix)});
  }
  const std::vector<Finding>& list() const { return list_; }

 private:
  std::vector<Finding> list_;
};

void check_config(const DoorConfigView& cfg, Findings& f) {
  if (!cfg.found) {
    f.add("vormel.cfg: missing; callers see \"Unable to find VORMEL.CFG file\" and cannot play; copy the sample"
          " from share/vormelin/ of the install and name your word lists in it");
    return;
  }
  for (const std::string& note : cfg.notes) {
    const std::string missing = " not found";
    if (note.size() > missing.size() && note.compare(note.size() - missing.size(), missing.size(), missing) == 0) {
      f.add(note + "; no word of a game with that dictionary is found; put the word list in the door directory"
                   " (vormdict make makes one) or correct its name in vormel.cfg");
    } else {
      f.add(note + "; correct vormel.cfg (lines 5 and 6, then a file name and a description per dictionary)");
    }
  }
}

void check_dictionaries(const DoorConfig& config, Findings& f) {
  for (int k = 1; k <= config.dictionary_count; ++k) {
    const std::string name(text_of(config.dictionaries[k - 1].file_name));
    if (!files::find(name)) continue;  // the configuration's notes name it
    std::string why;
    auto raw = files::read_all(name, kMaxDictionaryBytes, &why);
    if (!raw) {
      f.add(name + ": cannot be read (" + why + "); give the door's user read access");
      continue;
    }
    const std::vector<word_list::Problem> problems = word_list::check_file(*raw);
    for (std::size_t i = 0; i < problems.size() && i < kWordProblemsShown; ++i) {
      const word_list::Problem& p = problems[i];
      if (p.line == 0) {
        f.add(name + ": " + p.why + "; make the list again with vormdict make");
      } else {
        f.add(name + ":" + std::to_string(p.line) + ": \"" + p.word + "\": " + p.why +
              "; the door may miss words: make the list again with vormdict make");
      }
    }
    if (problems.size() > kWordProblemsShown) {
      f.add(name + ": " + std::to_string(problems.size() - kWordProblemsShown) +
            " more problems; vormdict check " + name + " lists them all");
    }
  }
}

void check_art(Findings& f) {
  struct Art {
    std::string name;
    std::size_t limit;
  };
  // The door keeps each picture in a buffer with room for its terminator.
  std::vector<Art> art;
  for (char c = 'a'; c <= 'z'; ++c) art.push_back({std::string(1, c) + ".ans", sizeof ArtBuffers{}.letter_glyphs[0] - 1});
  art.push_back({"title.ans", sizeof ArtBuffers{}.title_screen - 1});
  art.push_back({"scramble.ans", sizeof ArtBuffers{}.board_screen - 1});
  for (const Art& a : art) {
    std::string why;
    auto text = files::read_text(a.name, SIZE_MAX, &why);
    if (!text && why.empty()) {
      f.add(a.name + ": missing; callers see an empty picture there; copy it from share/vormelin/ of the install");
    } else if (!text) {
      f.add(a.name + ": cannot be read (" + why + "); callers see an empty picture; give the door's user read access");
    } else if (text->size() > a.limit) {
      f.add(a.name + ": " + std::to_string(text->size()) + " bytes as the door reads it (CRs dropped, up to a Ctrl-Z);" +
            " the door shows only the first " + std::to_string(a.limit) + "; shorten it");
    }
  }
  if (!files::find("help.txt")) {
    f.add("help.txt: missing; callers who ask for help see nothing; copy it from share/vormelin/ of the install");
  }
}

void check_game(const GameSummary& g, const DoorConfig& config, Findings& f) {
  const std::string name = game_file_name(g.number);
  const std::string number = std::to_string(g.number);
  if (g.outcome == ReadOutcome::damaged) {
    f.add(name + ": damaged (" + g.damage + "); the door leaves it alone and tells callers who select it to tell" +
          " the sysop; remove it with vormsysop delete " + number);
    return;
  }
  const GameRecord& r = g.record;
  if (auto size = files::size(name); size && *size > static_cast<std::int64_t>(kRecordSize)) {
    f.add_note(name + ": " + std::to_string(*size) + " bytes; the door reads the first " + std::to_string(kRecordSize) +
               " and writes only those back; nothing to do unless the file came from elsewhere");
  }
  if (const int tiles = tiles_in_game(r); tiles != kBagTiles) {
    f.add(name + ": holds " + std::to_string(tiles) + " tiles on the board, the racks and in the bag, not " +
          std::to_string(kBagTiles) + "; the game plays on with them; delete it (vormsysop delete " + number +
          ") if it must be fair");
  }
  if (r.dictionary > config.dictionary_count) {
    f.add(name + ": plays with dictionary " + std::to_string(r.dictionary) + ", which vormel.cfg does not list;" +
          " every word is refused; list the dictionary again in vormel.cfg at that place");
  }
  const int players = static_cast<int>(g.players.size());
  if (r.status == 'w' && players == 0) {
    f.add(name + ": waiting with no player in it; nobody can start it; remove it with vormsysop delete " + number);
  } else if (r.status != 'w' && (players < 2 || players > r.max_players)) {
    f.add(name + ": " + g.status_text() + " with " + std::to_string(players) + " players, for " +
          std::to_string(r.min_players) + " to " + std::to_string(r.max_players) + "; remove it with vormsysop delete " +
          number);
  }
  std::map<std::string, int> slot_of;
  for (const PlayerSummary& p : g.players) {
    auto [at, fresh] = slot_of.emplace(p.name, p.slot);
    if (!fresh) {
      f.add(name + ": " + p.name + " holds slots " + std::to_string(at->second) + " and " + std::to_string(p.slot) +
            "; the door moves only the later slot for that caller; remove it with vormsysop delete " + number);
    }
  }
}

// Removes `file` under the directory lock, only if `still_safe` says so then.
bool remove_under_lock(const std::string& file, const std::function<bool()>& still_safe, std::string& why) {
  files::DirectoryLock lock;
  if (!lock.held()) {
    why = lock.why();
    return false;
  }
  if (!still_safe()) {
    why = "no longer safe to remove";
    return false;
  }
  return files::remove(file, &why);
}

void check_histories(const std::vector<int>& games, Findings& f) {
  const std::vector<int> histories = history_numbers();
  for (int n : histories) {
    if (std::binary_search(games.begin(), games.end(), n)) continue;
    const std::string name = history_file_name(n);
    f.add_fixable(name + ": the history of a game that no longer exists; safe to delete (check --fix removes it)",
                  name, [n, name](std::string& why) {
                    return remove_under_lock(name, [n] { return !files::find(game_file_name(n)); }, why);
                  });
  }
  for (int n : games) {
    if (std::binary_search(histories.begin(), histories.end(), n)) continue;
    f.add_note(game_file_name(n) + ": has no history file (" + history_file_name(n) +
               "); callers see an empty history; nothing to do, its next move starts one");
  }
}

// The process that was writing a hidden copy: .GAME001.DAT.new1234 (the
// name comes back upper-cased); 0 when the name is not such a copy.
long copy_writer(const std::string& name) {
  const std::size_t at = name.rfind(".NEW");
  if (name.size() < 2 || name[0] != '.' || at == 0 || at == std::string::npos || at + 4 >= name.size()) return 0;
  long pid = 0;
  for (std::size_t i = at + 4; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9' || pid > 100000000) return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  return pid;
}

void check_copies(Findings& f) {
  for (const std::string& found : files::search(".*.new*")) {
    const long pid = copy_writer(found);
    if (pid == 0 || files::process_running(pid)) continue;  // another file, or a write under way
    const std::string name = files::find(found).value_or(found);
    f.add_fixable(name + ": a copy left by process " + std::to_string(pid) +
                      ", which no longer runs (a crash while writing); safe to delete (check --fix removes it)",
                  name, [name, pid](std::string& why) {
                    if (files::process_running(pid)) {
                      why = "its process runs again";
                      return false;
                    }
                    return files::remove(name, &why);
                  });
  }
}

void check_lock(Findings& f) {
  if (!files::find("VORMELIN.LCK")) return;
  files::DirectoryLock lock(kLockPatienceMs);
  if (lock.held()) return;
  const std::vector<long> holders = files::lock_holders("VORMELIN.LCK");
  if (holders.empty()) {
    f.add(lock.why() + "; nodes cannot store games meanwhile; find the holder with fuser -v VORMELIN.LCK");
  }
  for (long pid : holders) {
    const std::string p = std::to_string(pid);
    if (files::process_running(pid)) {
      f.add("VORMELIN.LCK: held for over " + std::to_string(kLockPatienceMs / 1000) + " s by process " + p +
            ", which still runs; nodes cannot store games meanwhile; if it stays so, end that process (kill " + p + ")");
    } else {
      f.add("VORMELIN.LCK: locked by process " + p + ", which no longer runs, so a process it started holds the lock;" +
            " nodes cannot store games meanwhile; find it with fuser -v VORMELIN.LCK and end it");
    }
  }
}

void check_fame(Findings& f) {
  const FameFile fame = read_fame();
  if (!fame.problem.empty()) {
    f.add(fame.problem + "; the bulletin shows no hall of fame; give the door's user read and write access");
  }
  for (int line : fame.bad_lines) {
    f.add(std::string(kFameFile) + ":" + std::to_string(line) +
          ": not a hall-of-fame line; the bulletin leaves it out; correct or remove the line");
  }
}

// What the door cannot do when a file it writes in place or replaces is
// refused, by the file's name; empty for a name the door does not write.
std::string refused_write_effect(const std::string& name) {
  if (number_of_game_file(name) > 0) return "callers who play in it see \"Unable To Save The Game, Please Tell The Sysop\"";
  if (number_of_history_file(name) > 0) return "the door stores the game's moves but not their history lines";
  if (same_folding_case(name, "VORMELIN.LCK")) return "no node can store a game, as the lock cannot be taken";
  if (same_folding_case(name, kSysopLogName)) return "the sysop's log gets no lines";
  if (same_folding_case(name, kFameFile)) return "completed games miss the hall of fame";
  if (same_folding_case(name, "LOG.TXT")) return "callers' names and comments miss LOG.TXT";
  return {};
}

// How the running user gets write access to what `owned` stands for (for
// the directory, to the files in it too). Owners are told apart by number:
// two names may share one, and a user without a name has only the number.
std::string write_fix(const std::string& user, const files::Entry& owned, const std::string& name, bool directory) {
  if (owned.owner_id == files::user_id()) return "chmod u+w" + std::string(directory ? "x " : " ") + name;
  return "chown " + std::string(directory ? "-R " : "") + user + " " + name;
}

// The door directory and every file in it that the door writes: a link the
// door refuses to write through, something else under a game's name, and
// what the running user may not write. The door is run by the BBS as one
// user; the check judges for the user running it, so it is run as that user.
void check_write_access(Findings& f) {
  const std::string user = files::user_name();
  std::error_code error;
  const std::string here = std::filesystem::current_path(error).string();
  if (auto dir = files::entry("."); dir && !dir->writable) {
    f.add("the door directory " + here + ": user " + user + ", who runs this check, cannot create or replace files in it" +
          " (it belongs to " + dir->owner + "); a door run as " + user +
          " stores no game (callers see \"Unable To Save The Game, Please Tell The Sysop\") and creates none; give it" +
          " to the door's user: " + write_fix(user, *dir, here, true));
  }
  for (const files::Entry& e : files::directory_entries()) {
    const std::string effect = refused_write_effect(e.name);
    if (effect.empty()) continue;
    const std::string& name = e.name;
    if (e.kind == files::EntryKind::symbolic_link) {
      f.add(name + ": a symbolic link to " + e.link_target + "; the door reads through it but refuses every write to it," +
            " so " + effect + "; put the file itself in its place: cp --remove-destination " + e.link_target + " " + name);
    } else if (e.kind == files::EntryKind::file && e.names > 1) {
      f.add(name + ": a file with " + std::to_string(e.names) + " names (a hard link); the door refuses every write to" +
            " it, so " + effect + "; give it a name of its own: cp " + name + " " + name + ".copy && mv " + name +
            ".copy " + name);
    } else if (e.kind != files::EntryKind::file) {
      const bool game = number_of_game_file(name) > 0;
      f.add(name + ": " + files::kind_text(e.kind) + ", not a file; " +
            (game ? std::string("the door passes it over and never uses that game number") : effect) +
            "; remove it or move it elsewhere");
    } else if (!e.writable) {
      f.add(name + ": user " + user + ", who runs this check, cannot write it (it belongs to " + e.owner + "); " +
            "a door run as " + user + " may be refused, and then " + effect + "; give it to the door's user: " +
            write_fix(user, e, name, false));
    }
  }
}

void check_robot_names(Findings& f) {
  const RobotSettings& robots = read_settings().settings.robot;
  if (!robots.enabled) return;
  for (const RobotNameClash& c : robot_name_clashes(robots)) {
    f.add(robot_name_clash_note(c) + "; give the robot another name in the [robot] section of vormelin.ini");
  }
}

}  // namespace

int check_command(SysopRun& run, bool fix) {
  Findings f;
  const DoorConfigView cfg = load_config();
  check_config(cfg, f);
  check_write_access(f);
  check_dictionaries(cfg.config, f);
  check_art(f);
  const std::vector<GameSummary> games = summarize_games(cfg.config, run);
  std::vector<int> numbers;
  for (const GameSummary& g : games) {
    check_game(g, cfg.config, f);
    numbers.push_back(g.number);
  }
  check_histories(numbers, f);
  check_copies(f);
  check_lock(f);
  check_fame(f);
  check_robot_names(f);

  int left = 0;
  int notes = 0;
  for (const Finding& finding : f.list()) {
    run.out << finding.text << "\n";
    if (!finding.needs_action) {
      ++notes;
      continue;
    }
    if (!fix || !finding.fix) {
      ++left;
      continue;
    }
    std::string why;
    if (finding.fix(why)) {
      run.out << "  removed " << finding.file << "\n";
    } else {
      run.out << "  not removed " << finding.file << ": " << why << "\n";
      ++left;
    }
  }
  const std::string noted =
      notes == 0 ? "" : " (" + std::to_string(notes) + (notes == 1 ? " note" : " notes") + " with nothing to do)";
  if (f.list().size() == static_cast<std::size_t>(notes)) {
    run.out << "No problems found" << noted << ".\n";
  } else if (left == 0) {
    run.out << "Every problem found was mended" << noted << ".\n";
  } else {
    run.out << left << (left == 1 ? " problem" : " problems") << " to see to" << noted << ".\n";
  }
  return left == 0 ? 0 : 1;
}
