// One node of the soak: callers visit the real door on this node one after
// another until the run's end, and really play.
//
//   soak_caller DOOR_DIR NODE JOURNAL UNTIL_MS SEED
//
// Each visit runs the door on a pty (one in four on plain pipes), with its
// clock frozen at the soak's moment (soak_clock.h). The caller answers the
// door's prompts as a person would: at the main menu it reads the game files
// to choose what to do (its move in a game, joining or creating a game,
// looking at one); at the turn menu it reads its rack and the board from the
// game file (the door stores the draw before the turn is shown) and asks the
// robot engine for a legal play, or exchanges tiles about as often as it
// plays; with the bag empty it answers the door's question truthfully.
//
// A visit's fate is drawn when it starts: most callers quit, the others are
// cut off at a random moment by kill -9, by end of input (the line closed)
// or by SIGHUP. What the door confirmed is written to the journal at once,
// one line per event in one write (O_APPEND, so the nodes' lines never mix):
//
//   play     DATE CALLER GAME WORD COLUMN ROW DIRECTION POINTS
//   exchange DATE CALLER GAME TILES
//   visit    DATE CALLER FATE [PID]  (quit, kill and the door's pid, eof, sighup)
//   clash    DATE CALLER GAME
//   refused  DATE CALLER
//   nudge    DATE CALLER
//   fault    DATE CALLER WHAT        (anything the door should never do)
//
// A play counts as confirmed when the game view menu follows the caller's
// "y" to "Is This What You Want": the door shows it only once the game file,
// the history line and the log line are written.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "e2e/pty_runner.h"
#include "platform/clock.h"
#include "robot/robot.h"
#include "robot/word_graph.h"
#include "rules/days.h"
#include "rules/game_rules.h"
#include "soak/soak_clock.h"
#include "startup/startup.h"
#include "store/dictionary.h"
#include "store/game_store.h"
#include "store/record.h"
#include "support/drop_files.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct Options {
  std::string dir;
  int node = 1;
  std::string journal;
  std::int64_t until_ms = 0;
  std::int64_t t0_ms = 0;
  std::int64_t day_ms = 3000;
  unsigned seed = 1;
};

class Journal {
 public:
  explicit Journal(const std::string& path) : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644)) {}
  ~Journal() {
    if (fd_ >= 0) ::close(fd_);
  }
  void line(const std::vector<std::string>& fields) {
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) text += '\t';
      for (char c : fields[i]) text += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
    }
    text += '\n';
    if (fd_ >= 0 && ::write(fd_, text.data(), text.size()) < 0) {
      std::perror("soak_caller: journal");
    }
  }

 private:
  int fd_;
};

std::mt19937& rng() {
  static std::mt19937 r;
  return r;
}
int roll(int n) { return static_cast<int>(rng()() % static_cast<unsigned>(n)); }
bool chance(int percent) { return roll(100) < percent; }

struct DiskGame {
  int number = 0;
  GameRecord record{};
};

// The games as the door's files hold them now (damaged ones left out: the
// door shows those only to say so).
std::vector<DiskGame> games_on_disk(const std::string& dir) {
  std::vector<DiskGame> games;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    const int number = number_of_game_file(name);
    if (number < 1) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    DiskGame g;
    g.number = number;
    if (decode_record(bytes.str(), g.record)) games.push_back(g);
  }
  return games;
}

std::optional<DiskGame> game_on_disk(const std::string& dir, int number) {
  for (const DiskGame& g : games_on_disk(dir)) {
    if (g.number == number) return g;
  }
  return std::nullopt;
}

// The word graphs of the sample vormel.cfg's two dictionaries (named on its
// lines 7 and 9), loaded when first needed from the cache the door keeps
// beside each list.
class Graphs {
 public:
  Graphs() {
    std::ifstream cfg("vormel.cfg");
    std::string line;
    for (int n = 1; n <= 9 && std::getline(cfg, line); ++n) {
      if (n == 7 || n == 9) lists_[n == 7 ? 0 : 1] = line.substr(0, line.find_first_of(" \r"));
    }
  }
  const WordGraph* of(int dictionary) {
    if (dictionary < 1 || dictionary > 2) return nullptr;
    auto& g = graphs_[dictionary - 1];
    if (!g) {
      std::string why;
      g = load_word_graph(list(dictionary), &why);
    }
    return g ? &*g : nullptr;
  }
  const std::string& list(int dictionary) const { return lists_[dictionary - 1]; }

 private:
  std::string lists_[2];
  std::optional<WordGraph> graphs_[2];
};

// The door's prompts and messages the caller acts on.
enum class Prompt {
  title, main_menu, game_number, create, min_players, max_players, dictionary, vote, join, remove, change_vote,
  created, key_message, fault_message, clash, turn_menu, word, play_word, across, down, direction, refusal,
  try_again, confirm, view_menu, exchange, exchange_confirm, rearrange, can_play, results, more, comment,
  thanks, turned_away, sent_off
};

struct PromptText {
  Prompt prompt;
  const char* text;
};

const PromptText kPrompts[] = {
    {Prompt::title, "Continue?  <Y/N>"},
    {Prompt::main_menu, "Choice: (CSHQ)?"},
    {Prompt::game_number, "Enter Game Number :"},
    {Prompt::create, "Create A New Game <Y/N> "},
    {Prompt::min_players, "Input The Minimum Number Of Players <2-4> :"},
    {Prompt::max_players, "-4> :"},
    {Prompt::dictionary, "Choice <1-"},
    {Prompt::vote, "Start The Game Now, Or Wait For More Players To Sign Up <Y/N>? "},
    {Prompt::join, "Join This Game <Y/N>? "},
    {Prompt::remove, "Remove Yourself From This Game <Y/N>? "},
    {Prompt::change_vote, "Change Your Vote <Y/N> "},
    {Prompt::key_message, "Ready To Go! "},
    {Prompt::key_message, "You May Only Join 5 Games "},
    {Prompt::key_message, "Sorry, the Maximum Number Of Games Are Created"},
    {Prompt::key_message, "File Not Found "},
    {Prompt::key_message, "Other Players Need To Take There Turn "},
    {Prompt::key_message, "This Game Is Not Completed"},
    {Prompt::key_message, " Deleted"},
    {Prompt::fault_message, "This Game File Is Damaged, Please Tell The Sysop "},
    {Prompt::fault_message, "Unable To Save The Game, Please Tell The Sysop "},
    {Prompt::fault_message, "Unable Create New Game"},
    {Prompt::clash, "This Game Was Changed On Another Node, Please Select It Again "},
    {Prompt::turn_menu, "Choice: (P,R,E,H,I,Q)? "},
    {Prompt::word, "Your Word? \""},
    {Prompt::play_word, "Do you want to play the word \""},
    {Prompt::across, "Input Location Across <A..O> :"},
    {Prompt::down, "Input Location Down <1..15> :"},
    {Prompt::direction, "Input Directon <A>cross <D>own :"},
    {Prompt::refusal, "That's not a legal word!!! "},
    {Prompt::refusal, "That wont fit on the Board!"},
    {Prompt::refusal, "You don't have the correct letters to play "},
    {Prompt::refusal, "Please Spell The Entire Word!"},
    {Prompt::refusal, "Is Not A Legal Word!"},
    {Prompt::refusal, "Your Word Must Touch Another Word!!"},
    {Prompt::refusal, "The First Word Must Cross Location H,8 "},
    {Prompt::try_again, "Do you want to try again?  <Y/N> "},
    {Prompt::confirm, "Is This What You Want "},
    {Prompt::view_menu, "Choice: (H,W,Q)? "},
    {Prompt::exchange, "What Tiles Do You Want To Exchange? \""},
    {Prompt::exchange_confirm, "\" <Y/N>? "},
    {Prompt::rearrange, "What Order Would You Like Your Tiles In? \""},
    {Prompt::can_play, "All Letters Have Been Distributed, Can You Play A Word? <Y/N>"},
    {Prompt::results, "Has Won The Game"},
    {Prompt::results, "Tie Has Occured"},
    {Prompt::more, "More <Y/N>? "},
    {Prompt::comment, "Now Beta Testing, Please make a comment on any bugs found"},
    {Prompt::thanks, "Thank You "},
    {Prompt::turned_away, "Sorry, Your BBS Gave No Name"},
    {Prompt::turned_away, "Sorry, That Name Belongs"},
    {Prompt::turned_away, "Sorry, This Game Needs"},
    {Prompt::turned_away, "Sorry, _NONE"},
    {Prompt::sent_off, "Idle Too Long, Goodbye"},
    {Prompt::sent_off, "Your Time Is Up, Goodbye"},
};

// "Game 12 Created": a digit before the word tells it from a history's
// "NAME Created Game" (no soak caller's name ends in a digit).
std::size_t find_created(std::string_view text) {
  for (std::size_t at = text.find(" Created"); at != std::string_view::npos; at = text.find(" Created", at + 1)) {
    if (at > 0 && text[at - 1] >= '0' && text[at - 1] <= '9') return at;
  }
  return std::string_view::npos;
}

struct Found {
  Prompt prompt;
  std::size_t end;   // just past the match, from the start of the text
  std::string text;  // what matched
};

std::optional<Found> first_prompt(std::string_view text) {
  std::optional<Found> best;
  std::size_t best_at = std::string_view::npos;
  for (const PromptText& p : kPrompts) {
    const std::size_t at = text.find(p.text);
    if (at < best_at) {
      best_at = at;
      best = Found{p.prompt, at + std::strlen(p.text), p.text};
    }
  }
  const std::size_t created = find_created(text);
  if (created < best_at) best = Found{Prompt::created, created + 8, "Created"};
  return best;
}

enum class Fate { quit, kill, eof, sighup };
const char* fate_name(Fate f) {
  switch (f) {
    case Fate::kill: return "kill";
    case Fate::eof: return "eof";
    case Fate::sighup: return "sighup";
    case Fate::quit: break;
  }
  return "quit";
}

// What the caller means to do at the main menu, and the state of its turn.
struct Intent {
  enum Kind { none, move, join, leave, create, look } kind = none;
  int game = 0;
};

class SoakVisit {
 public:
  SoakVisit(const Options& o, Journal& journal, Graphs& graphs, std::string caller)
      : o_(o), journal_(journal), graphs_(graphs), caller_(std::move(caller)),
        moment_(soak_moment(real_ms(), o.t0_ms, o.day_ms)),
        today_(day_number(moment_.year, moment_.day_of_year)) {}

  void run();

 private:
  void note(const std::string& kind, const std::vector<std::string>& more = {}) {
    std::vector<std::string> fields{kind, moment_.date, caller_};
    fields.insert(fields.end(), more.begin(), more.end());
    journal_.line(fields);
  }
  void fault(const std::string& what) {
    std::string tail = door_->output().size() > 300 ? door_->output().substr(door_->output().size() - 300)
                                                    : door_->output();
    for (char& c : tail) {
      if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127) c = '.';
    }
    note("fault", {what, "node " + std::to_string(o_.node), "last bytes: " + tail});
  }

  void act(const Found& f);
  void check_confirmed(bool play);
  void at_main_menu();
  void at_turn_menu();
  bool plan_turn();
  void type(std::string_view keys) { door_->send(keys); }
  void cut_off();
  void end_normally();

  const Options& o_;
  Journal& journal_;
  Graphs& graphs_;
  std::string caller_;
  SoakMoment moment_;
  std::uint16_t today_;
  std::unique_ptr<PtyRunner> door_;
  bool on_pty_ = true;
  std::size_t cursor_ = 0;
  Fate fate_ = Fate::quit;
  bool done_ = false;
  int actions_ = 0;
  int max_actions_ = 3;
  Intent intent_;
  int min_players_ = 2;
  // The turn: its plan (from the robot engine), whether it was tried.
  std::optional<RobotTurn> plan_;
  bool tried_ = false;
  bool exchanging_ = false;
  std::string exchange_letters_;
  bool pending_play_ = false;
  bool pending_exchange_ = false;
  bool paging_ = false;
};

void SoakVisit::run() {
  {
    std::vector<std::string> l = door_sys_lines(52, "COM1:", "38400", caller_, "Soak Caller");
    l[1] = "38400";
    l[2] = "8";
    l[3] = std::to_string(o_.node);
    l[17] = "7200";
    l[18] = "120";
    l[19] = "GR";
    std::ofstream(o_.dir + "/DROP" + std::to_string(o_.node) + ".SYS", std::ios::binary) << join_lines(l, "\r\n");
  }
  const int f = roll(100);
  fate_ = f < 70 ? Fate::quit : f < 82 ? Fate::kill : f < 91 ? Fate::eof : Fate::sighup;
  on_pty_ = roll(4) != 0;
  max_actions_ = 1 + roll(4);
  const auto start = std::chrono::steady_clock::now();
  // Most visits last about a second: the cut falls anywhere in one.
  const auto cut_at = start + std::chrono::milliseconds(20 + roll(1500));
  door_ = std::make_unique<PtyRunner>(o_.dir, std::vector<std::string>{"-D", "DROP" + std::to_string(o_.node) + ".SYS"},
                                      std::vector<std::pair<std::string, std::string>>{{"VORMELIN_CLOCK", moment_.clock},
                                                                                       {"TZ", "UTC"}},
                                      on_pty_ ? PtyRunner::Line::pty : PtyRunner::Line::pipes);

  auto last_progress = std::chrono::steady_clock::now();
  int nudges = 0;
  while (!done_) {
    const auto now = std::chrono::steady_clock::now();
    if (fate_ != Fate::quit && now >= cut_at) {
      cut_off();
      return;
    }
    if (now - start > 60s) {
      fault("the visit took over 60 seconds");
      fate_ = Fate::kill;
      cut_off();
      return;
    }
    door_->drain(10ms);
    const std::string& out = door_->output();
    std::optional<Found> f = first_prompt(std::string_view(out).substr(cursor_));
    if (!f) {
      // Quiet after a page of text (the history, the help, the results):
      // the door waits for a key.
      const auto quiet = std::chrono::steady_clock::now() - last_progress;
      if ((paging_ && quiet > 400ms) || quiet > 5s) {
        if (!paging_) {
          ++nudges;
          note("nudge");
        }
        paging_ = false;
        type(" ");
        last_progress = std::chrono::steady_clock::now();
      }
      if (nudges > 3) {
        fault("no prompt the caller knows for 20 seconds");
        fate_ = Fate::kill;
        cut_off();
        return;
      }
      ExitInfo e = door_->wait_exit(0ms);
      if (e.exited) {
        fault(e.signalled ? "the door ended by signal " + std::to_string(e.signal)
                          : "the door ended unasked with status " + std::to_string(e.code));
        note("visit", {fate_name(fate_)});
        return;
      }
      continue;
    }
    cursor_ += f->end;
    last_progress = std::chrono::steady_clock::now();
    paging_ = false;
    act(*f);
  }
  end_normally();
}

// Whether the process has its own handler for SIGHUP yet (the kernel's
// SigCgt mask in /proc).
bool catches_sighup(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("SigCgt:", 0) == 0) {
      return (std::strtoull(line.c_str() + 7, nullptr, 16) >> (SIGHUP - 1) & 1) != 0;
    }
  }
  return false;
}

void SoakVisit::cut_off() {
  // A hang-up before the door has started (its first act is to catch
  // SIGHUP) ends it as it would any program: no caller can tell, and the
  // door has done nothing yet. The hang-up waits for the handler.
  if (fate_ != Fate::kill) {
    const auto limit = std::chrono::steady_clock::now() + 5s;
    while (!catches_sighup(door_->pid()) && std::chrono::steady_clock::now() < limit) {
      if (door_->wait_exit(0ms).exited) break;
      door_->drain(5ms);
    }
    if (!catches_sighup(door_->pid()) && !door_->wait_exit(0ms).exited) {
      fault("the door did not catch SIGHUP within 5 seconds of its start");
    }
  }
  if (fate_ == Fate::kill) {
    door_->signal(SIGKILL);
    door_->wait_exit(5s);
    // The door's pid: a sanitizer's leak check that the kill cut short
    // leaves a report under it.
    note("visit", {"kill", std::to_string(door_->pid())});
    return;
  }
  if (fate_ == Fate::eof) {
    door_->hang_up();
  } else {
    door_->signal(SIGHUP);
  }
  ExitInfo e = door_->wait_exit(5s);
  note("visit", {fate_name(fate_)});
  if (!e.exited) {
    fault(std::string("the door still ran 5 seconds after ") + (fate_ == Fate::eof ? "end of input" : "SIGHUP"));
    door_->signal(SIGKILL);
    door_->wait_exit(5s);
    return;
  }
  if (e.signalled) fault("the door ended by signal " + std::to_string(e.signal) + " after a hang-up");
  else if (e.code != 0) fault("the door ended with status " + std::to_string(e.code) + " after a hang-up");
  if (fate_ == Fate::sighup && on_pty_ && (!door_->line_echo() || !door_->line_canonical())) {
    fault("the line was left in raw mode after SIGHUP");
  }
  if (pending_play_) note("unconfirmed", {"play"});
}

void SoakVisit::end_normally() {
  ExitInfo e = door_->wait_exit(10s);
  note("visit", {"quit"});
  if (!e.exited) {
    fault("the door still ran 10 seconds after its goodbye");
    door_->signal(SIGKILL);
    door_->wait_exit(5s);
    return;
  }
  if (e.signalled) fault("the door ended by signal " + std::to_string(e.signal));
  else if (e.code != 0) fault("the door ended with status " + std::to_string(e.code));
  if (on_pty_ && (!door_->line_echo() || !door_->line_canonical())) fault("the line was left in raw mode");
}

// Reads the caller's game, rack drawn, and asks the robot engine for the
// move: a play, or an exchange about as often as a play while the bag holds
// tiles.
bool SoakVisit::plan_turn() {
  plan_.reset();
  exchange_letters_.clear();
  std::optional<DiskGame> g = game_on_disk(o_.dir, intent_.game);
  if (!g) return false;
  const int slot = moving_slot(g->record, caller_, today_);
  if (slot == 0) return false;
  const WordGraph* graph = graphs_.of(g->record.dictionary);
  if (graph == nullptr) return false;
  const std::string list = graphs_.list(g->record.dictionary);
  auto found = [list](std::string_view word) {
    char text[32] = {};
    if (word.size() >= sizeof text) return false;
    std::memcpy(text, word.data(), word.size());
    return look_up(list, true, text).outcome == LookupOutcome::found;
  };
  LcgRandom random;
  random.seed(static_cast<std::uint32_t>(rng()()));
  const Strength strengths[] = {Strength::weak, Strength::medium, Strength::strong};
  plan_ = decide_turn(g->record, slot, today_, strengths[roll(3)], *graph, found, random);
  const char* rack = g->record.slots[slot - 1].rack;
  if (tiles_in_bag(g->record) > 0 && (plan_->kind != RobotTurn::play || chance(45))) {
    // Some of the rack's tiles (none at all is a pass).
    for (int i = 0; i < 7; ++i) {
      if (rack[i] >= 'A' && rack[i] <= 'Z' && chance(50)) exchange_letters_ += rack[i];
    }
    plan_->kind = RobotTurn::exchange;
  }
  return true;
}

void SoakVisit::at_main_menu() {
  if (pending_play_ || pending_exchange_) {
    fault("a confirmed move was neither stored nor refused");
    pending_play_ = pending_exchange_ = false;
  }
  intent_ = Intent{};
  if (actions_++ >= max_actions_) {
    type("q");
    return;
  }
  const std::vector<DiskGame> games = games_on_disk(o_.dir);
  std::vector<int> mine_to_move, joinable, mine_waiting, others;
  int joined = 0;
  for (const DiskGame& g : games) {
    const GameRecord& r = g.record;
    const bool mine = count_players(r, caller_).caller_slot != 0;
    if (mine && (r.status == 'i' || r.status == 'w')) ++joined;
    if (r.status == 'i' && moving_slot(r, caller_, today_) != 0) mine_to_move.push_back(g.number);
    if (r.status == 'w' && !mine && join_slot(r) != 0) joinable.push_back(g.number);
    if (r.status == 'w' && mine) mine_waiting.push_back(g.number);
    if (!mine) others.push_back(g.number);
  }
  auto pick = [](const std::vector<int>& v) { return v[static_cast<std::size_t>(roll(static_cast<int>(v.size())))]; };
  const int r = roll(100);
  if (!mine_to_move.empty() && r < 85) {
    intent_ = {Intent::move, pick(mine_to_move)};
  } else if (!joinable.empty() && joined < 5 && r < 92) {
    intent_ = {Intent::join, pick(joinable)};
  } else if (!mine_waiting.empty() && r < 94) {
    intent_ = {Intent::leave, pick(mine_waiting)};
  } else if (games.size() < 25 && joined < 5 && r < 98) {
    intent_ = {Intent::create, 0};
  } else if (!others.empty()) {
    intent_ = {Intent::look, pick(others)};
  } else if (!mine_to_move.empty()) {
    intent_ = {Intent::move, pick(mine_to_move)};
  } else {
    type(chance(10) ? "h" : "q");
    paging_ = true;
    return;
  }
  plan_.reset();
  tried_ = false;
  type(intent_.kind == Intent::create ? "c" : "s");
}

void SoakVisit::at_turn_menu() {
  if (!plan_ && !tried_) {
    tried_ = true;
    if (!plan_turn()) {
      type("q");
      return;
    }
    if (chance(10)) {
      type("r");
      return;
    }
    if (chance(5)) {
      type("i");
      paging_ = true;
      tried_ = false;
      return;
    }
  }
  if (!plan_) {
    type("q");
    return;
  }
  const RobotTurn turn = *plan_;
  plan_.reset();
  if (turn.kind == RobotTurn::play) {
    type("p");
  } else if (turn.kind == RobotTurn::exchange) {
    exchanging_ = true;
    type("e");
  } else {
    type("q");
  }
  plan_ = turn;  // kept for the prompts that follow
  tried_ = true;
}

// What the door has just confirmed is in the game file and the history
// now: both are written before the confirmation, and nothing takes a tile
// off the board or a line out of a history while the game lives. (The
// checker looks again at the end, but by then most games of a long run
// have been played out and deleted.)
void SoakVisit::check_confirmed(bool play) {
  const std::string game = std::to_string(intent_.game);
  std::ifstream in(o_.dir + "/" + history_file_name(intent_.game), std::ios::binary);
  std::ostringstream history;
  history << in.rdbuf();
  const std::string date =
      std::to_string(moment_.month) + "/" + std::to_string(moment_.day) + "/" + std::to_string(moment_.year);
  if (!play) {
    if (history.str().find("\r\n\r\n" + caller_ + " Exchanged Tiles On " + date + "  (Lost Turn)\r\n") ==
        std::string::npos) {
      fault("a confirmed exchange in game " + game + " is not in its history right after the confirmation");
    }
    return;
  }
  const Move& m = plan_->move;
  const std::string entry = "\r\n\r\n" + caller_ + " Played " + m.word + " On " + date + " \r\nFor " +
                            std::to_string(plan_->verdict.play.points) + " Points.";
  if (history.str().find(entry) == std::string::npos) {
    fault("the confirmed play " + std::string(m.word) + " in game " + game +
          " is not in its history right after the confirmation");
  }
  std::optional<DiskGame> g = game_on_disk(o_.dir, intent_.game);
  bool on_board = g.has_value();
  for (int k = 0; on_board && m.word[k] != '\0'; ++k) {
    const int cell = (m.row + (m.direction == 'D' ? k : 0)) * 15 + m.column + (m.direction == 'D' ? 0 : k);
    on_board = cell < kBoardCells && g->record.board[cell] == m.word[k];
  }
  if (!on_board) {
    fault("the confirmed play " + std::string(m.word) + " in game " + game +
          " is not on its board right after the confirmation");
  }
}

std::string row_keys(int row) {
  const int r = row + 1;
  if (r == 1) return "1\r";
  if (r < 10) return std::to_string(r);
  return "1" + std::to_string(r - 10);
}

void SoakVisit::act(const Found& f) {
  switch (f.prompt) {
    case Prompt::title:
      if (chance(3)) {
        type("n");
      } else {
        type("y ");
      }
      break;
    case Prompt::main_menu: at_main_menu(); break;
    case Prompt::game_number: type(std::to_string(intent_.game) + "\r"); break;
    case Prompt::create: type("y"); break;
    case Prompt::min_players:
      min_players_ = 2 + roll(2);
      type(std::to_string(min_players_));
      break;
    case Prompt::max_players: type(std::to_string(min_players_ + roll(5 - min_players_))); break;
    case Prompt::dictionary: type(chance(80) ? "1" : "2"); break;
    case Prompt::vote: type(chance(60) ? "y" : "n"); break;
    case Prompt::join: type(intent_.kind == Intent::join ? "y" : "n"); break;
    case Prompt::remove: type(intent_.kind == Intent::leave && chance(50) ? "y" : "n"); break;
    case Prompt::change_vote: type(chance(50) ? "y" : "n"); break;
    case Prompt::created:
    case Prompt::key_message: type(" "); break;
    case Prompt::fault_message:
      fault("the door said: " + f.text);
      type(" ");
      break;
    case Prompt::clash:
      if (pending_play_ || pending_exchange_ || intent_.kind != Intent::none) {
        note("clash", {std::to_string(intent_.game)});
      }
      pending_play_ = pending_exchange_ = false;
      type(" ");
      break;
    case Prompt::turn_menu:
      if (pending_play_) {
        // A "no" to the confirmation, or a refusal: back at the menu.
        pending_play_ = false;
      }
      at_turn_menu();
      break;
    case Prompt::word: {
      if (!plan_ || plan_->kind != RobotTurn::play) {
        type("\r");
        break;
      }
      // Now and then a word the list does not have, which the door refuses.
      const std::string word = chance(4) ? std::string("XQZV") : std::string(plan_->move.word);
      type(word.size() < 15 ? word + "\r" : word);
      break;
    }
    case Prompt::play_word: type("y"); break;
    case Prompt::across:
      type(plan_ ? std::string(1, static_cast<char>('a' + plan_->move.column)) : std::string("h"));
      break;
    case Prompt::down: type(plan_ ? row_keys(plan_->move.row) : std::string("8")); break;
    case Prompt::direction: type(plan_ && plan_->move.direction == 'D' ? "d" : "a"); break;
    case Prompt::refusal:
      note("refused");
      type(" ");
      break;
    case Prompt::try_again:
      plan_.reset();
      type("n");
      break;
    case Prompt::confirm:
      if (chance(4)) {
        plan_.reset();
        type("n");
      } else {
        pending_play_ = true;
        type("y");
      }
      break;
    case Prompt::view_menu:
      if (pending_play_ && plan_) {
        note("play", {std::to_string(intent_.game), plan_->move.word, std::to_string(plan_->move.column),
                      std::to_string(plan_->move.row), std::string(1, plan_->move.direction),
                      std::to_string(plan_->verdict.play.points)});
        check_confirmed(true);
      }
      if (pending_exchange_) {
        note("exchange", {std::to_string(intent_.game), std::to_string(exchange_letters_.size())});
        check_confirmed(false);
      }
      pending_play_ = pending_exchange_ = false;
      plan_.reset();
      if (intent_.kind == Intent::look && chance(50)) {
        intent_.kind = Intent::none;
        type(chance(50) ? "h" : "w");
        paging_ = true;
      } else {
        type("q");
      }
      break;
    case Prompt::exchange:
      type(exchange_letters_.size() < 7 ? exchange_letters_ + "\r" : exchange_letters_);
      break;
    case Prompt::exchange_confirm:
      if (exchanging_) {
        exchanging_ = false;
        pending_exchange_ = true;
        type("y");
      }
      break;
    case Prompt::rearrange: {
      std::string order = "SEATOLN";
      type(order.substr(0, static_cast<std::size_t>(roll(7))) + "\r");
      plan_.reset();
      tried_ = false;
      break;
    }
    case Prompt::can_play: {
      // The truthful answer: yes only with a legal play.
      tried_ = false;
      const bool planned = plan_turn();
      const bool can = planned && plan_ && plan_->kind == RobotTurn::play;
      if (planned && plan_ && !can) plan_.reset();
      tried_ = true;
      if (can) plan_->kind = RobotTurn::play;
      type(can ? "y" : "n");
      break;
    }
    case Prompt::results:
    case Prompt::more:
      if (f.prompt == Prompt::more) {
        type(chance(70) ? "y" : "n");
      }
      paging_ = true;
      break;
    case Prompt::comment: type(chance(50) ? "\r" : "the soak says hello\r"); break;
    case Prompt::thanks: done_ = true; break;
    case Prompt::turned_away:
      fault("the caller was turned away: " + f.text);
      done_ = true;
      break;
    case Prompt::sent_off:
      fault("the caller was sent off: " + f.text);
      done_ = true;
      break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: soak_caller DOOR_DIR NODE JOURNAL UNTIL_MS SEED\n");
    return 2;
  }
  Options o;
  o.dir = fs::absolute(argv[1]).string();
  o.node = std::atoi(argv[2]);
  o.journal = argv[3];
  o.until_ms = std::atoll(argv[4]);
  o.seed = static_cast<unsigned>(std::strtoul(argv[5], nullptr, 10));
  const char* t0 = std::getenv("SOAK_T0_MS");
  const char* day = std::getenv("SOAK_DAY_MS");
  o.t0_ms = t0 ? std::atoll(t0) : real_ms();
  if (day && std::atoll(day) > 0) o.day_ms = std::atoll(day);
  rng().seed(o.seed);
  // The door's files are named relative to the door directory, as the door
  // itself names them (the word lists, for the robot engine's graph).
  if (::chdir(o.dir.c_str()) != 0) {
    std::perror("soak_caller: door directory");
    return 2;
  }
  Journal journal(o.journal);
  Graphs graphs;
  const std::string callers[2] = {"CALLER " + std::to_string(o.node) + "A", "CALLER " + std::to_string(o.node) + "B"};
  for (int n = 0; real_ms() < o.until_ms; ++n) {
    SoakVisit visit(o, journal, graphs, callers[roll(2)]);
    visit.run();
  }
  return 0;
}
