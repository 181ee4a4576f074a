#include "robot/robot_pass.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "robot/leaves.h"
#include "robot/robot.h"
#include "robot/word_graph.h"
#include "rules/bag.h"
#include "rules/days.h"
#include "rules/fame.h"
#include "rules/game_rules.h"
#include "rules/rack.h"
#include "store/dictionary.h"
#include "store/game_store.h"
#include "store/hall_of_fame.h"
#include "store/history_entries.h"
#include "store/record.h"
#include "store/sysop_log.h"
#include "store/text.h"

namespace {

Strength strength_of(RobotStrength s) {
  switch (s) {
    case RobotStrength::weak: return Strength::weak;
    case RobotStrength::strong: return Strength::strong;
    case RobotStrength::expert: return Strength::expert;
    case RobotStrength::medium: break;
  }
  return Strength::medium;
}

// One pass's view of the door: the word graphs it has loaded (one per
// configured dictionary, and one of its common words for the medium and
// weak robots, each loaded when a robot first needs it), and what it
// reports.
class Pass {
 public:
  Pass(const RobotPassContext& c, const RobotSettings& robots) : c_(c), robots_(robots) {}

  void game(int number);
  void clash(const RobotNameClash& clash) {
    ++report_.problems;
    log(clash.name, "problem: " + robot_name_clash_note(clash));
  }
  // The pass was asked to stop with this many games not yet seen.
  void stopped(std::size_t games_left) {
    report_.stopped = true;
    log("", "pass stopped early: " + std::to_string(games_left) + " games left for the next pass");
  }
  const RobotPassReport& report() const { return report_; }

 private:
  void log(std::string_view robot, std::string event) {
    append_sysop_log(sysop_log_line(c_.clock.local(c_.clock.now()), "robot", robot, event));
    if (c_.log) c_.log(RobotPassEvent{std::string(robot), std::move(event)});
  }
  std::string game_text(int number) const { return "game " + std::to_string(number); }

  // The waiting game gets a robot when one is due; true when it was stored.
  bool join(CurrentGame& game);
  // The robot in `slot` makes its move; false when the game could not be
  // stored (changed elsewhere, or a failure) and must be left alone.
  bool move(CurrentGame& game, int slot);
  bool stored(CurrentGame& game, std::string_view robot, std::string_view history_entry = {});
  const WordGraph* graph_for(const GameRecord& game, std::string_view robot);
  // The graph of the game's list's common words; null for the strengths
  // that play the whole list, and when the list has no common words beside
  // it (the robot then chooses from the whole list).
  const WordGraph* common_words_for(const GameRecord& game, std::string_view robot);
  // The expert's leave table, read from the door directory when an expert
  // first moves in this pass; nothing (the robot plays as strong) when it
  // cannot be used, which the sysop's log says once a pass.
  const LeaveTable* leaves_for(std::string_view robot);

  // Marks the game's robots' seats before it is stored: a game from before
  // the marks gets them as its robots' names tell them now.
  void mark_seats(GameRecord& g) const;

  const RobotPassContext& c_;
  const RobotSettings& robots_;  // the names that are used: none that clashes
  RobotPassReport report_;
  std::optional<WordGraph> graphs_[5];
  std::optional<LeaveTable> leaves_;
  bool leaves_tried_ = false;
  bool tried_[5] = {};
  std::optional<WordGraph> common_[5];
  bool common_tried_[5] = {};
  // The door's lookup's answers in this pass, by dictionary: a word met
  // again in another game (the same cross-word, the same play) is not
  // looked up twice.
  std::unordered_map<std::string, bool> answers_[5];
};

void Pass::mark_seats(GameRecord& g) const {
  if (seats_marked(g)) return;
  bool robot[4];
  for (int k = 1; k <= 4; ++k) robot[k - 1] = robot_seat(g, k, robots_);
  g.reserved = kSeatsMarked;
  for (int k = 1; k <= 4; ++k) mark_robot_seat(g, k, robot[k - 1]);
}

bool Pass::stored(CurrentGame& game, std::string_view robot, std::string_view history_entry) {
  mark_seats(game.record);
  StoreResult result = game.store(history_entry);
  if (!result.history_problem.empty()) {
    ++report_.problems;
    log(robot, "problem: " + result.history_problem);
  }
  if (result.stored()) return true;
  if (result.outcome == StoreOutcome::changed_elsewhere) {
    ++report_.clashes;
    log(robot, "clash: " + result.reason + "; the robot's move was not stored");
  } else {
    ++report_.problems;
    log(robot, "problem: " + result.reason);
  }
  return false;
}

const WordGraph* Pass::graph_for(const GameRecord& game, std::string_view robot) {
  const int d = game.dictionary;
  if (d < 1 || d > 5) return nullptr;
  if (!tried_[d - 1]) {
    tried_[d - 1] = true;
    const std::string_view list = text_of(c_.config.dictionaries[d - 1].file_name);
    std::string why;
    if (!list.empty() && word_list_name_allowed(list)) graphs_[d - 1] = load_word_graph(list, &why);
    if (!graphs_[d - 1]) {
      ++report_.problems;
      log(robot, "problem: dictionary " + std::to_string(d) + " (" + std::string(list) + ") cannot be used" +
                     (why.empty() ? std::string() : ": " + why));
    } else if (!why.empty()) {
      log(robot, "problem: " + why);
    }
  }
  return graphs_[d - 1] ? &*graphs_[d - 1] : nullptr;
}

const WordGraph* Pass::common_words_for(const GameRecord& game, std::string_view robot) {
  const int d = game.dictionary;
  const RobotStrength s = c_.robots.strength;
  if (d < 1 || d > 5 || (s != RobotStrength::weak && s != RobotStrength::medium)) return nullptr;
  if (!common_tried_[d - 1]) {
    common_tried_[d - 1] = true;
    const std::string_view list = text_of(c_.config.dictionaries[d - 1].file_name);
    std::string why;
    if (!list.empty() && word_list_name_allowed(list)) common_[d - 1] = load_word_graph(common_words_name(list), &why);
    // A list without common words beside it is no problem; one that cannot
    // be read, or whose cache cannot be written, is the sysop's to know.
    if (!why.empty()) {
      if (!common_[d - 1]) ++report_.problems;
      log(robot, "problem: " + why);
    }
  }
  return common_[d - 1] ? &*common_[d - 1] : nullptr;
}

const LeaveTable* Pass::leaves_for(std::string_view robot) {
  if (!leaves_tried_) {
    leaves_tried_ = true;
    std::string why;
    leaves_ = load_leave_table(kLeaveTableFile, &why);
    if (!leaves_) {
      ++report_.problems;
      log(robot, "problem: the expert's leave table cannot be used: " + why + "; the robots play as strong");
    }
  }
  return leaves_ ? &*leaves_ : nullptr;
}

bool Pass::join(CurrentGame& game) {
  GameRecord& g = game.record;
  const RobotSettings& robots = robots_;
  const int slot = join_slot(g);
  if (slot == 0) return false;
  // A game waiting this many whole days gets a robot; one that already has
  // one gets the next only on a later day (a join makes the game active
  // today), so robots fill a game one a day and callers can still join.
  const int waited = days_back(g.last_activity, c_.today);
  const int due = first_robot_slot(g, robots) == 0 ? robots.join_after_days : std::max(robots.join_after_days, 1);
  if (waited < due) return false;
  const char* name = nullptr;
  for (int i = 0; i < robots.name_count && name == nullptr; ++i) {
    bool in_game = false;
    for (const PlayerSlot& s : g.slots) in_game |= slot_present(s) && same_folding_case(text_of(s.name), robots.names[i]);
    if (!in_game) name = robots.names[i];
  }
  if (name == nullptr) return false;
  mark_seats(g);
  set_text(g.slots[slot - 1].name, name);
  mark_robot_seat(g, slot, true);
  g.slots[slot - 1].vote = 'y';
  const bool starts = game_starts(g);
  if (starts) {
    for (PlayerSlot& s : g.slots) s.played_day = static_cast<std::uint16_t>(c_.today - 1);
    g.status = 'i';
  }
  g.last_activity = c_.today;
  if (!stored(game, name)) return false;
  ++report_.joined;
  log(name, "joined " + game_text(game.number()));
  if (starts) log(name, game_text(game.number()) + " started");
  return true;
}

bool Pass::move(CurrentGame& game, int slot) {
  GameRecord& g = game.record;
  PlayerSlot& robot = g.slots[slot - 1];
  const std::string name(text_of(robot.name));
  const WordGraph* graph = graph_for(g, name);
  if (graph == nullptr) return false;
  const std::string list(text_of(c_.config.dictionaries[g.dictionary - 1].file_name));
  const bool bisection = c_.config.search_mode == 'Y' || c_.config.search_mode == 'y';
  // The door's own lookup has the last word on every word the robot plays.
  std::unordered_map<std::string, bool>& answers = answers_[g.dictionary - 1];
  auto found = [&](std::string_view word) {
    char text[32] = {};
    if (word.size() >= sizeof text) return false;
    auto [at, added] = answers.try_emplace(std::string(word), false);
    if (added) {
      std::memcpy(text, word.data(), word.size());
      at->second = look_up(list, bisection, text).outcome == LookupOutcome::found;
    }
    return at->second;
  };

  // The rack is filled when the turn begins, as for a caller.
  const bool bag_empty = draw_tiles(g.bag, robot.rack, c_.random, static_cast<std::uint32_t>(c_.clock.now()));
  const Strength strength = strength_of(c_.robots.strength);
  const LeaveTable* leaves = strength == Strength::expert ? leaves_for(name) : nullptr;
  const RobotTurn turn = decide_turn(g, slot, c_.today, strength, *graph, found, c_.random, common_words_for(g, name), leaves);

  const int number = game.number();
  if (turn.kind == RobotTurn::play) {
    // Committed as a caller's confirmed play is.
    const PlayScore& play = turn.verdict.play;
    std::memcpy(g.board, play.board_after, kBoardCells);
    g.board[kBoardCells] = '\0';
    set_text(robot.last_word, turn.move.word);
    std::memcpy(robot.rack, play.rack_after, 7);
    robot.rack[7] = '\0';
    robot.played_day = c_.today;
    robot.last_points = play.points;
    robot.total_score = static_cast<std::int16_t>(robot.total_score + robot.last_points);
    g.last_activity = c_.today;
    if (!stored(game, name,
                play_history_entry(name, turn.move.word, c_.date, robot.last_points, robot.total_score))) {
      return false;
    }
    ++report_.played;
    log(name, "played " + std::string(turn.move.word) + " in " + game_text(number) + " for " +
                  std::to_string(robot.last_points) + " points");
    return true;
  }

  if (turn.kind == RobotTurn::exchange && !bag_empty) {
    // Stored as a caller's exchange is: the tiles back in the bag, the move
    // used up.
    char taken[8];
    std::memcpy(taken, turn.exchange_tiles, sizeof taken);
    const int returned = exchange_tiles_of(g, slot, taken, static_cast<int>(strnlen(taken, 7)), c_.today);
    if (!stored(game, name, exchange_history_entry(name, c_.date))) return false;
    ++report_.exchanged;
    log(name, "exchanged " + std::to_string(returned) + " tiles in " + game_text(number));
    return true;
  }

  // The bag is empty and no word can be played (or, for the expert, its
  // endgame search answers no): the answer no to the end-of-game question,
  // which is no move (the day stays unused).
  const bool said_before = robot.can_play == 'N';
  robot.can_play = 'N';
  const bool completes = all_out(g, c_.today);
  if (completes) g.status = 'c';
  if (!stored(game, name)) return false;
  if (said_before && !completes) return true;  // nothing new: asked again, same answer
  ++report_.cannot_play;
  log(name, "cannot play in " + game_text(number));
  if (completes) {
    ++report_.completed;
    log(name, game_text(number) + " completed: " + winners_text(g));
    std::string why;
    if (!append_fame(fame_entry(g, number, text_of(c_.config.dictionaries[g.dictionary - 1].description), c_.date),
                     &why)) {
      ++report_.problems;
      log(name, "problem: " + why);
    }
    if (c_.completed) c_.completed(g, number);
  }
  return true;
}

void Pass::game(int number) {
  CurrentGame game;
  if (game.open(number) != ReadOutcome::ok) return;
  if (game.record.status == 'w' && !join(game)) return;
  if (game.record.status != 'i') return;
  for (int slot = 1; slot <= 4; ++slot) {
    const PlayerSlot& s = game.record.slots[slot - 1];
    if (game.record.status != 'i') break;
    if (!robot_seat(game.record, slot, robots_)) continue;
    // A robot that said it cannot play is asked again only while the bag is
    // empty, as a caller is; one whose day is used waits for tomorrow. So
    // does one whose latest move is dated ahead of this pass's day: a visit
    // that started before midnight runs its pass on the old day, and a node
    // whose day had already turned may have moved the robot meanwhile; a
    // move dated back to the old day would free the robot to move again on
    // the new one. (A caller keeps the leave to move when the clock has been
    // set back; a robot can wait for the clock to catch up.)
    if (!may_move(s.played_day, c_.today) || days_back(s.played_day, c_.today) < 0) continue;
    if (!move(game, slot)) return;
  }
}

}  // namespace

bool robot_seat(const GameRecord& game, int k, const RobotSettings& robots) {
  if (k < 1 || k > 4 || !slot_present(game.slots[k - 1])) return false;
  if (seats_marked(game)) return marked_robot_seat(game, k);
  return is_robot_name(robots, text_of(game.slots[k - 1].name));
}

std::vector<RobotNameClash> robot_name_clashes(const RobotSettings& robots) {
  std::vector<RobotNameClash> clashes;
  for (int number : game_numbers()) {
    GameRecord g{};
    if (read_game_file(number, g) != ReadOutcome::ok || !seats_marked(g)) continue;
    for (int k = 1; k <= 4; ++k) {
      const std::string_view name = text_of(g.slots[k - 1].name);
      if (!slot_present(g.slots[k - 1]) || marked_robot_seat(g, k) || !is_robot_name(robots, name)) continue;
      bool known = false;
      for (const RobotNameClash& c : clashes) known |= same_folding_case(c.name, name);
      if (!known) clashes.push_back({std::string(name), number});
    }
  }
  return clashes;
}

std::string robot_name_clash_note(const RobotNameClash& clash) {
  return "vormelin.ini: robot name \"" + safe_text(clash.name) + "\" is a caller's in game " +
         std::to_string(clash.game) + "; no robot plays under it";
}

RobotSettings without_clashing_names(const RobotSettings& robots, const std::vector<RobotNameClash>& clashes) {
  RobotSettings kept = robots;
  int count = 0;
  for (int i = 0; i < robots.name_count && i < kMaxRobotNames; ++i) {
    bool clashing = false;
    for (const RobotNameClash& c : clashes) clashing |= same_folding_case(c.name, text_of(robots.names[i]));
    if (!clashing) set_text(kept.names[count++], text_of(robots.names[i]));
  }
  for (int i = count; i < kMaxRobotNames; ++i) set_text(kept.names[i], "");
  kept.name_count = count;
  return kept;
}

bool is_robot_name(const RobotSettings& robots, std::string_view name) {
  for (int i = 0; i < robots.name_count && i < kMaxRobotNames; ++i) {
    if (same_folding_case(name, text_of(robots.names[i]))) return true;
  }
  return false;
}

int first_robot_slot(const GameRecord& game, const RobotSettings& robots) {
  for (int k = 1; k <= 4; ++k) {
    if (robot_seat(game, k, robots)) return k;
  }
  return 0;
}

RobotPassReport run_robot_pass(const RobotPassContext& context) {
  if (!context.robots.enabled) return {};
  const std::vector<RobotNameClash> clashes = robot_name_clashes(context.robots);
  const RobotSettings robots = without_clashing_names(context.robots, clashes);
  Pass pass(context, robots);
  for (const RobotNameClash& c : clashes) pass.clash(c);
  const std::vector<int> numbers = game_numbers();
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (context.stop && context.stop()) {
      pass.stopped(numbers.size() - i);
      break;
    }
    pass.game(numbers[i]);
  }
  return pass.report();
}
