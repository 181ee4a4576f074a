#include "robot/robot.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/clock.h"
#include "robot/endgame_search.h"
#include "robot/leaves.h"
#include "rules/bag.h"
#include "rules/days.h"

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
    case Strength::strong:
    case Strength::expert: break;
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

// The tiles no player can see from `slot`: the whole bag's tiles less those
// on the board and on its own rack. False when that leaves more than one
// rack could hold, or fewer than none (a record that does not add up).
bool unseen_tiles(const GameRecord& game, int slot, char* out) {
  int counts[26];
  for (int i = 0; i < 26; ++i) counts[i] = kNewBag[i];
  for (int i = 0; i < kBoardCells; ++i) {
    if (holds_letter(game.board[i])) --counts[game.board[i] - 'A'];
  }
  for (int i = 0; i < 7; ++i) {
    const char t = game.slots[slot - 1].rack[i];
    if (t >= 'A' && t <= 'Z') --counts[t - 'A'];
  }
  int n = 0;
  for (int letter = 0; letter < 26; ++letter) {
    if (counts[letter] < 0) return false;
    for (int k = 0; k < counts[letter]; ++k) {
      if (n == 7) return false;
      out[n++] = static_cast<char>('A' + letter);
    }
  }
  while (n < 7) out[n++] = '0';
  out[7] = '\0';
  return true;
}

int present_players(const GameRecord& game) {
  int n = 0;
  for (const PlayerSlot& s : game.slots) n += slot_present(s) ? 1 : 0;
  return n;
}

// The rest of a game of two once the bag is empty: the searched line's
// first move, when the dictionary accepts it. False when the position is
// not one the search takes, or the door's lookup refuses its play. The
// other player counts as out as the door counts it on `today`: it has
// answered no, or has not moved for more than three days. The robot's own
// days do not count: it moves now, and either plays or answers no.
bool endgame_turn(const GameRecord& game, int slot, std::uint16_t today, BoardState& board, const LeaveTable& leaves,
                  Lookups& lookups, RobotTurn& turn) {
  int other = 0;
  for (int k = 1; k <= 4; ++k) {
    if (k != slot && slot_present(game.slots[k - 1])) other = k;
  }
  EndgameSides sides;
  std::memcpy(sides.racks[0], game.slots[slot - 1].rack, 7);
  if (other == 0 || !unseen_tiles(game, slot, sides.racks[1])) return false;
  const PlayerSlot& them = game.slots[other - 1];
  sides.out[0] = game.slots[slot - 1].can_play == 'N';
  sides.out[1] = them.can_play == 'N';
  sides.absent[1] = absent(them.played_day, today);
  const EndgameAnswer answer = search_endgame(board, sides, &leaves);
  if (answer.stop) {
    turn.kind = RobotTurn::cannot_play;
    return true;
  }
  return try_play(game, game.slots[slot - 1].rack, answer.move, lookups, turn);
}

// The bag a play's leave is valued with. The table's phase of 1 to 14
// tiles in the bag mixes racks that still draw many tiles with those that
// draw the last few. With 6 or fewer left, a play of as many tiles empties
// the bag and no exchange is allowed, so what the expert keeps is mostly
// what it will hold at the end, where a tile left costs its value twice
// (lost by its holder, gained by the player who goes out): those leaves are
// valued as with the bag empty, a Q or a rack of vowels kept costing what
// it costs then. Measured stronger against strong in seeded games (README).
constexpr int kEndingBag = 6;
int leave_bag(int bag) { return bag <= kEndingBag ? 0 : bag; }

struct Candidate {
  double equity = 0;
  const Move* play = nullptr;  // nothing for the exchange
};

// `board` holds the game's board; `search` with the bag empty in a game of
// two searches the endgame as of `today`.
RobotTurn expert_turn(const GameRecord& game, int slot, BoardState& board, Lookups& lookups, const LeaveTable& leaves,
                      bool search, std::uint16_t today) {
  RobotTurn turn;
  const char* rack = game.slots[slot - 1].rack;
  const int bag = tiles_in_bag(game);
  if (search && bag == 0 && present_players(game) == 2 &&
      endgame_turn(game, slot, today, board, leaves, lookups, turn)) {
    return turn;
  }

  int held[26] = {};
  for (int i = 0; i < 7; ++i) {
    if (rack[i] >= 'A' && rack[i] <= 'Z') ++held[rack[i] - 'A'];
  }
  std::vector<Move> plays;
  all_moves(board, rack, plays);
  std::vector<Candidate> candidates;
  candidates.reserve(plays.size() + 1);
  for (const Move& m : plays) {
    int kept[26];
    std::memcpy(kept, held, sizeof kept);
    const int length = static_cast<int>(std::strlen(m.word));
    for (int i = 0; i < length; ++i) {
      if (!holds_letter(game.board[letter_cell(m.column, m.row, m.direction, i)])) --kept[m.word[i] - 'A'];
    }
    candidates.push_back({m.points + leaves.value(kept, leave_bag(bag)), &m});
  }
  // The best exchange: every set of tiles it could keep (each kind of
  // letter kept 0 to as many times as held). With fewer than 7 tiles in
  // the bag the tiles given back would mostly come straight back.
  std::string exchange;
  if (bag >= 7) {
    double best = -1e9;
    int kept[26] = {};
    int letters[7];
    int kinds = 0;
    for (int l = 0; l < 26; ++l) {
      if (held[l] > 0) letters[kinds++] = l;
    }
    // An odometer over the letters held: kept[letters[i]] runs 0 to held.
    // Keeping every tile is a pass, not an exchange, and is not among them.
    while (true) {
      bool all_kept = true;
      for (int i = 0; i < kinds; ++i) all_kept &= kept[letters[i]] == held[letters[i]];
      const double v = all_kept ? -1e9 : leaves.value(kept, bag);
      if (v > best) {
        best = v;
        exchange.clear();
        for (int i = 0; i < kinds; ++i) {
          exchange.append(static_cast<std::size_t>(held[letters[i]] - kept[letters[i]]),
                          static_cast<char>('A' + letters[i]));
        }
      }
      int i = 0;
      while (i < kinds && kept[letters[i]] == held[letters[i]]) kept[letters[i++]] = 0;
      if (i == kinds) break;
      ++kept[letters[i]];
    }
    if (!exchange.empty()) candidates.push_back({best, nullptr});
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.equity != b.equity) return a.equity > b.equity;
    if (a.play == nullptr || b.play == nullptr) return a.play != nullptr;
    return move_before(*a.play, *b.play);
  });
  for (const Candidate& c : candidates) {
    if (c.play == nullptr) {
      turn.kind = RobotTurn::exchange;
      set_text(turn.exchange_tiles, exchange);
      return turn;
    }
    if (try_play(game, rack, *c.play, lookups, turn)) return turn;
  }
  if (bag == 0) {
    turn.kind = RobotTurn::cannot_play;
    return turn;
  }
  turn.kind = RobotTurn::exchange;
  choose_exchange(Strength::strong, rack, turn.exchange_tiles);
  return turn;
}

}  // namespace

std::optional<Strength> parse_strength(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (Strength s : {Strength::weak, Strength::medium, Strength::strong, Strength::expert}) {
    if (folded == strength_name(s)) return s;
  }
  return std::nullopt;
}

const char* strength_name(Strength strength) {
  switch (strength) {
    case Strength::weak: return "weak";
    case Strength::medium: return "medium";
    case Strength::expert: return "expert";
    case Strength::strong: break;
  }
  return "strong";
}

RobotTurn decide_turn(const GameRecord& game, int slot, std::uint16_t today, Strength strength,
                      const WordGraph& graph, const std::function<bool(std::string_view)>& found, Random& random,
                      const WordGraph* common_words, const LeaveTable* leaves) {
  RobotTurn turn;
  if (slot < 1 || slot > 4) return turn;
  const char* rack = game.slots[slot - 1].rack;
  Lookups lookups(found);
  // The board's state (its cross-sets) is made once: every search of the
  // whole list below, the endgame's included, runs on it.
  BoardState board(graph, game.board);
  if (strength == Strength::expert) {
    if (leaves != nullptr) return expert_turn(game, slot, board, lookups, *leaves, true, today);
    strength = Strength::strong;
  }
  const StrengthRule rule = rule_of(strength);

  // The strong robot's first choice costs one search and no more than its
  // own lookups; the whole list is made only when the dictionary refuses it.
  std::optional<Move> first;
  if (strength == Strength::strong) {
    first = best_move(board, rack);
    if (first && try_play(game, rack, *first, lookups, turn)) return turn;
  }
  std::vector<Move> plays;
  all_moves(board, rack, plays);
  std::sort(plays.begin(), plays.end(), move_before);
  // The plays it chooses among: of common words only, where it has them.
  std::vector<Move> common_plays;
  const bool common_only =
      (strength == Strength::weak || strength == Strength::medium) && common_words != nullptr;
  if (common_only) {
    // A board state of its own: the cross-sets depend on the words.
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

RobotTurn decide_by_equity(const GameRecord& game, int slot, const WordGraph& graph,
                           const std::function<bool(std::string_view)>& found, const LeaveTable& leaves) {
  if (slot < 1 || slot > 4) return {};
  Lookups lookups(found);
  BoardState board(graph, game.board);
  return expert_turn(game, slot, board, lookups, leaves, false, 0);
}
