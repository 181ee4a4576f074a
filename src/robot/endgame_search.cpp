#include "robot/endgame_search.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "robot/leaves.h"
#include "rules/placement.h"
#include "rules/scoring.h"
#include "store/record.h"

namespace {

constexpr int kInfinity = 1 << 20;
// The depth a finished subtree is stored with: good for any search.
constexpr int kExactDepth = 1000;

bool rack_empty(const char* rack) {
  for (int i = 0; i < 7 && rack[i] != '\0'; ++i) {
    if (rack[i] >= 'A' && rack[i] <= 'Z') return false;
  }
  return true;
}

// Fixed pseudo-random keys (splitmix64), the same on every run.
struct Keys {
  std::uint64_t cell[kBoardCells][26];
  std::uint64_t rack[2][26][8];
  std::uint64_t out[2];
  std::uint64_t absent[2];
  Keys() {
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    auto next = [&x] {
      x += 0x9E3779B97F4A7C15ull;
      std::uint64_t z = x;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      return z ^ (z >> 31);
    };
    for (auto& c : cell) {
      for (auto& k : c) k = next();
    }
    for (auto& side : rack) {
      for (auto& letter : side) {
        for (auto& k : letter) k = next();
      }
    }
    out[0] = next();
    out[1] = next();
    absent[0] = next();
    absent[1] = next();
  }
};
const Keys kKeys;

// The racks and marks of a position; the board lives in the search's
// BoardState.
using Sides = EndgameSides;

std::uint64_t board_key(const char* cells) {
  std::uint64_t key = 0;
  for (int i = 0; i < kBoardCells; ++i) {
    if (holds_letter(cells[i])) key ^= kKeys.cell[i][cells[i] - 'A'];
  }
  return key;
}

std::uint64_t sides_key(const Sides& s) {
  std::uint64_t key = 0;
  for (int side = 0; side < 2; ++side) {
    int counts[26] = {};
    for (int i = 0; i < 7; ++i) {
      const char t = s.racks[side][i];
      if (t >= 'A' && t <= 'Z') ++counts[t - 'A'];
    }
    for (int l = 0; l < 26; ++l) {
      if (counts[l] != 0) key ^= kKeys.rack[side][l][std::min(counts[l], 7)];
    }
    if (s.out[side]) key ^= kKeys.out[side];
    if (s.absent[side]) key ^= kKeys.absent[side];
  }
  return key;
}

// The sides swapped: the other moves next.
Sides swapped(const Sides& s) {
  Sides next;
  std::memcpy(next.racks[0], s.racks[1], sizeof next.racks[0]);
  std::memcpy(next.racks[1], s.racks[0], sizeof next.racks[1]);
  next.out[0] = s.out[1];
  next.out[1] = s.out[0];
  next.absent[0] = s.absent[1];
  next.absent[1] = s.absent[0];
  return next;
}

// The sides after the mover laid `taken` (its tiles, NUL-terminated): they
// leave its rack, and having moved it is absent no longer.
Sides after_tiles(const Sides& s, const char* taken) {
  Sides next = swapped(s);
  char* rack = next.racks[1];
  for (const char* t = taken; *t != '\0'; ++t) {
    for (int k = 0; k < 7; ++k) {
      if (rack[k] == *t) {
        rack[k] = '0';
        break;
      }
    }
  }
  next.absent[1] = false;
  return next;
}

// The sides after the mover answers no: out for good, but for an absent
// mover, for whom no is staying away (out until it plays).
Sides after_no(const Sides& s) {
  Sides next = swapped(s);
  next.out[1] = s.out[0] || !s.absent[0];
  return next;
}

struct Entry {
  int depth = -1;
  int value = 0;
  enum Bound : char { exact, lower, upper } bound = exact;
  bool stop = false;
  Move best;
  bool has_best = false;
};

bool same_move(const Move& a, const Move& b) {
  return a.column == b.column && a.row == b.row && a.direction == b.direction && std::strcmp(a.word, b.word) == 0;
}

// Moves the remembered best play to the front, when it is among them.
void remembered_first(std::vector<Move>& plays, const Entry* known) {
  if (known == nullptr || !known->has_best) return;
  for (std::size_t i = 0; i < plays.size(); ++i) {
    if (same_move(plays[i], known->best)) {
      std::rotate(plays.begin(), plays.begin() + static_cast<std::ptrdiff_t>(i),
                  plays.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return;
    }
  }
}

class Search {
 public:
  Search(BoardState& board, int budget, const LeaveTable* leaves)
      : board_(board), board_key_(board_key(board_.cells())), budget_(budget), leaves_(leaves) {}

  EndgameAnswer run(const Sides& root) {
    EndgameAnswer answer;
    std::vector<Move> plays;
    list(root, plays);
    // No play: the only answer is no. (Its value is known only when it ends
    // the game; otherwise the other plays on, which is not searched.)
    if (plays.empty()) {
      answer.stop = true;
      answer.exact = root.counts_out(1);
      answer.value = root.counts_out(1) ? end_spread(root.racks[0], root.racks[1]) : 0;
    } else {
      // Iterative deepening; the first iteration always finishes.
      for (int depth = 1; depth <= kMaxPlies; ++depth) {
        bool cut = false;
        bool stop = false;
        Move best;
        const int value = root_search(root, plays, depth, cut, stop, best);
        if (aborted_) break;
        answer.stop = stop;
        answer.move = best;
        answer.value = value;
        answer.depth = depth;
        answer.exact = !cut;
        if (!cut) break;
      }
    }
    answer.lists = lists_;
    answer.work = work_;
    return answer;
  }

 private:
  static constexpr int kMaxPlies = 40;
  // A move list costs about as much as this many plays in it over its plays.
  static constexpr long kListWork = 16;
  // Plays searched at the root (after the first iteration) and below it.
  static constexpr std::size_t kRootWidth = 16;
  static constexpr std::size_t kWidth = 8;

  std::uint64_t key(const Sides& s) const { return board_key_ ^ sides_key(s); }

  // The mover's plays, most promising first: by points and, with a leave
  // table, the value of the tiles each keeps.
  void list(const Sides& s, std::vector<Move>& plays) {
    plays.clear();
    if (rack_empty(s.racks[0])) return;
    ++lists_;
    all_moves(board_, s.racks[0], plays);
    work_ += kListWork + static_cast<long>(plays.size());
    if (leaves_ == nullptr) {
      std::sort(plays.begin(), plays.end(), move_before);
      return;
    }
    int held[26] = {};
    for (int i = 0; i < 7; ++i) {
      if (s.racks[0][i] >= 'A' && s.racks[0][i] <= 'Z') ++held[s.racks[0][i] - 'A'];
    }
    std::vector<std::pair<double, std::size_t>> order(plays.size());
    for (std::size_t k = 0; k < plays.size(); ++k) {
      char taken[8];
      const int n = tiles_of(board_, plays[k], taken);
      int kept[26];
      std::memcpy(kept, held, sizeof kept);
      for (int i = 0; i < n; ++i) --kept[taken[i] - 'A'];
      order[k] = {plays[k].points + leaves_->value(kept, 0), k};
    }
    std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
      if (a.first != b.first) return a.first > b.first;
      return move_before(plays[a.second], plays[b.second]);
    });
    std::vector<Move> sorted;
    sorted.reserve(plays.size());
    for (const auto& o : order) sorted.push_back(plays[o.second]);
    plays.swap(sorted);
  }

  // The value of a position cut at the depth limit, from the mover's side:
  // with a leave table, what each rack is worth to the rest of the game;
  // without, the end adjustments as though the game ended now.
  int horizon(const Sides& s) const {
    if (leaves_ == nullptr) return end_spread(s.racks[0], s.racks[1]);
    const double v = leaves_->value_of_rack(std::string_view(s.racks[0], 7), 0) -
                     leaves_->value_of_rack(std::string_view(s.racks[1], 7), 0);
    return static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5);
  }

  bool over_budget() {
    if (depth_started_ > 1 && work_ >= budget_) aborted_ = true;
    return aborted_;
  }

  // The mover's points for `m` less the other's best from there on, in a
  // window for the child of [child_alpha, child_beta].
  int value_of_play(const Sides& s, const Move& m, int depth, int child_alpha, int child_beta, bool& cut) {
    char taken[8];
    std::uint64_t delta = 0;
    const int length = static_cast<int>(std::strlen(m.word));
    for (int i = 0; i < length; ++i) {
      const int cell = letter_cell(m.column, m.row, m.direction, i);
      if (!holds_letter(board_.cells()[cell])) delta ^= kKeys.cell[cell][m.word[i] - 'A'];
    }
    board_.apply(m, taken);
    board_key_ ^= delta;
    const int v = m.points - negamax(after_tiles(s, taken), depth - 1, child_alpha, child_beta, cut);
    board_.undo();
    board_key_ ^= delta;
    return v;
  }

  int root_search(const Sides& root, std::vector<Move>& plays, int depth, bool& cut, bool& stop, Move& best) {
    depth_started_ = depth;
    // The previous iteration's best first.
    const auto at = table_.find(key(root));
    remembered_first(plays, at == table_.end() ? nullptr : &at->second);
    int alpha = -kInfinity;
    const bool stop_first = at != table_.end() && at->second.stop;
    auto try_stop = [&] {
      bool c = false;
      const int v = root.counts_out(1) ? end_spread(root.racks[0], root.racks[1])
                                : -negamax(after_no(root), depth - 1, -kInfinity, -alpha, c);
      if (aborted_) return;
      cut |= c;
      if (v > alpha) {
        alpha = v;
        stop = true;
      }
    };
    if (stop_first) try_stop();
    std::size_t tried = 0;
    for (const Move& m : plays) {
      if (aborted_) return alpha;
      // Past the first iteration only the most promising plays are searched.
      if (depth > 1 && ++tried > kRootWidth) {
        cut = true;
        break;
      }
      bool c = false;
      const int v = value_of_play(root, m, depth, -kInfinity, -(alpha - m.points), c);
      if (aborted_) return alpha;
      cut |= c;
      if (v > alpha) {
        alpha = v;
        stop = false;
        best = m;
      }
    }
    if (!stop_first) try_stop();
    Entry& e = table_[key(root)];
    e.stop = stop;
    e.best = best;
    e.has_best = !stop;
    return alpha;
  }

  // The mover's spread from here on, within [alpha, beta].
  int negamax(const Sides& s, int depth, int alpha, int beta, bool& cut) {
    if (over_budget()) return 0;
    const std::uint64_t here = key(s);
    const int alpha_in = alpha;
    const Entry* known = nullptr;
    if (const auto at = table_.find(here); at != table_.end()) {
      known = &at->second;
      const Entry& e = at->second;
      if (e.depth >= depth && (e.bound == Entry::exact || (e.bound == Entry::lower && e.value >= beta) ||
                               (e.bound == Entry::upper && e.value <= alpha))) {
        cut |= e.depth < kExactDepth;
        return e.value;
      }
    }
    if (depth <= 0) {
      cut = true;
      return horizon(s);
    }
    std::vector<Move> plays;
    list(s, plays);
    if (aborted_) return 0;
    bool subtree_cut = false;
    // Only the most promising plays are searched; the rest leave the
    // result inexact.
    if (plays.size() > kWidth) {
      plays.resize(kWidth);
      subtree_cut = true;
    }
    remembered_first(plays, known);
    const bool remembered_stop = known != nullptr && known->stop;
    int best = -kInfinity;
    bool best_stop = false;
    Move best_move;
    auto try_stop = [&] {
      bool c = false;
      const int v =
          s.counts_out(1) ? end_spread(s.racks[0], s.racks[1]) : -negamax(after_no(s), depth - 1, -beta, -alpha, c);
      subtree_cut |= c;
      if (v > best) {
        best = v;
        best_stop = true;
      }
      alpha = std::max(alpha, v);
    };
    // With no tiles, or no play, no is the only answer; with the other out
    // already it ends the game, and it is tried first when it was best.
    if (plays.empty() || remembered_stop) try_stop();
    for (const Move& m : plays) {
      if (alpha >= beta || aborted_) break;
      bool c = false;
      const int v = value_of_play(s, m, depth, -(beta - m.points), -(alpha - m.points), c);
      subtree_cut |= c;
      if (v > best) {
        best = v;
        best_stop = false;
        best_move = m;
      }
      alpha = std::max(alpha, v);
    }
    if (!plays.empty() && !remembered_stop && alpha < beta && !aborted_) try_stop();
    if (aborted_) return 0;
    cut |= subtree_cut;
    Entry& e = table_[here];
    e.depth = subtree_cut ? depth : kExactDepth;
    e.value = best;
    e.bound = best <= alpha_in ? Entry::upper : best >= beta ? Entry::lower : Entry::exact;
    e.stop = best_stop;
    e.best = best_move;
    e.has_best = !best_stop;
    return best;
  }

  BoardState& board_;
  std::uint64_t board_key_;
  const int budget_;
  const LeaveTable* leaves_;
  int lists_ = 0;
  long work_ = 0;
  int depth_started_ = 0;
  bool aborted_ = false;
  std::unordered_map<std::uint64_t, Entry> table_;
};

}  // namespace

int end_spread(const char* mover_rack, const char* other_rack) {
  const int mine = rack_value(mover_rack);
  const int theirs = rack_value(other_rack);
  const int my_adjustment = mine > 0 ? -mine : theirs;
  const int their_adjustment = theirs > 0 ? -theirs : mine;
  return my_adjustment - their_adjustment;
}

EndgameState after_play(const EndgameState& state, const Move& move) {
  EndgameState next;
  std::memcpy(next.board, state.board, sizeof next.board);
  char taken[8];
  int n = 0;
  const int length = static_cast<int>(std::strlen(move.word));
  for (int i = 0; i < length; ++i) {
    const int cell = letter_cell(move.column, move.row, move.direction, i);
    if (holds_letter(next.board[cell])) continue;
    next.board[cell] = move.word[i];
    taken[n++] = move.word[i];
  }
  taken[n] = '\0';
  static_cast<EndgameSides&>(next) = after_tiles(state, taken);
  return next;
}

EndgameState after_stop(const EndgameState& state) {
  EndgameState next;
  std::memcpy(next.board, state.board, sizeof next.board);
  static_cast<EndgameSides&>(next) = after_no(state);
  return next;
}

EndgameAnswer search_endgame(BoardState& board, const EndgameSides& sides, const LeaveTable* leaves, int budget) {
  Search search(board, budget, leaves);
  return search.run(sides);
}

EndgameAnswer search_endgame(const WordGraph& graph, const EndgameState& state, const LeaveTable* leaves,
                             int budget) {
  BoardState board(graph, state.board);
  return search_endgame(board, state, leaves, budget);
}
