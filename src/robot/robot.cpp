#include "robot/robot.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/clock.h"
#include "rules/bag.h"

namespace {

struct StrengthRule {
  int max_letters;  // longest word it plays
  int max_tiles;    // most tiles one play of it takes
  int choices;      // plays it picks among, best first; 0 for all of them
};

StrengthRule rule_of(Strength strength) {
  switch (strength) {
    case Strength::weak: return {3, 3, 0};
    case Strength::medium: return {5, 7, 6};
    case Strength::strong: break;
  }
  return {15, 7, 1};
}

// The dictionary's answers within one decision: a cross-word met again in
// the next candidate play is not looked up twice.
class Lookups {
 public:
  explicit Lookups(const std::function<bool(std::string_view)>& found) : found_(found) {}
  bool operator()(std::string_view word) {
    auto [at, added] = answers_.try_emplace(std::string(word), false);
    if (added) at->second = found_(word);
    return at->second;
  }

 private:
  const std::function<bool(std::string_view)>& found_;
  std::unordered_map<std::string, bool> answers_;
};

bool try_play(const GameRecord& game, const char* rack, const Move& move, Lookups& lookups, RobotTurn& turn) {
  PlayVerdict verdict =
      judge_play(game.board, rack, move.word, move.column, move.row, move.direction, lookups);
  if (verdict.play.refusal != Refusal::none) return false;
  turn.kind = RobotTurn::play;
  turn.move = move;
  turn.verdict = verdict;
  return true;
}

// Which tiles go back when there is no play: the strong robot keeps one
// each of the letters most words are made of, the others give back all.
void choose_exchange(Strength strength, const char* rack, char* out) {
  int n = 0;
  std::string kept;
  for (int i = 0; i < 7; ++i) {
    const char tile = rack[i];
    if (tile < 'A' || tile > 'Z') continue;
    if (strength == Strength::strong && std::strchr("EAIRSTN", tile) != nullptr &&
        kept.find(tile) == std::string::npos) {
      kept.push_back(tile);
      continue;
    }
    out[n++] = tile;
  }
  out[n] = '\0';
}

}  // namespace

std::optional<Strength> parse_strength(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (Strength s : {Strength::weak, Strength::medium, Strength::strong}) {
    if (folded == strength_name(s)) return s;
  }
  return std::nullopt;
}

const char* strength_name(Strength strength) {
  switch (strength) {
    case Strength::weak: return "weak";
    case Strength::medium: return "medium";
    case Strength::strong: break;
  }
  return "strong";
}

RobotTurn decide_turn(const GameRecord& game, int slot, Strength strength, const WordGraph& graph,
                      const std::function<bool(std::string_view)>& found, Random& random,
                      const WordGraph* common_words) {
  RobotTurn turn;
  if (slot < 1 || slot > 4) return turn;
  const char* rack = game.slots[slot - 1].rack;
  Lookups lookups(found);
  const StrengthRule rule = rule_of(strength);

  // The strong robot's first choice costs one search and no more than its
  // own lookups; the whole list is made only when the dictionary refuses it.
  std::optional<Move> first;
  if (strength == Strength::strong) {
    first = best_move(graph, game.board, rack);
    if (first && try_play(game, rack, *first, lookups, turn)) return turn;
  }
  std::vector<Move> plays;
  all_moves(graph, game.board, rack, plays);
  std::sort(plays.begin(), plays.end(), move_before);
  // The plays it chooses among: of common words only, where it has them.
  std::vector<Move> common_plays;
  const bool common_only =
      (strength == Strength::weak || strength == Strength::medium) && common_words != nullptr;
  if (common_only) {
    all_moves(*common_words, game.board, rack, common_plays);
    std::sort(common_plays.begin(), common_plays.end(), move_before);
  }

  // The strength's own choice: its kind of play, the best `choices` of
  // them, one of them at random; then the others of its kind in order.
  std::vector<const Move*> own;
  for (const Move& m : common_only ? common_plays : plays) {
    if (static_cast<int>(std::strlen(m.word)) <= rule.max_letters && m.tiles_used <= rule.max_tiles) own.push_back(&m);
  }
  const std::size_t pool = rule.choices == 0 ? own.size() : std::min<std::size_t>(own.size(), rule.choices);
  if (pool > 1) {
    const std::size_t pick = static_cast<std::size_t>(random_index(random.next(), static_cast<int>(pool)));
    std::rotate(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(pick), own.begin() + static_cast<std::ptrdiff_t>(pick) + 1);
  }
  for (const Move* m : own) {
    if (try_play(game, rack, *m, lookups, turn)) return turn;
  }
  // Any legal play the dictionary accepts, best first.
  for (const Move& m : plays) {
    if (try_play(game, rack, m, lookups, turn)) return turn;
  }
  if (tiles_in_bag(game) == 0) {
    turn.kind = RobotTurn::cannot_play;
    return turn;
  }
  turn.kind = RobotTurn::exchange;
  choose_exchange(strength, rack, turn.exchange_tiles);
  return turn;
}
