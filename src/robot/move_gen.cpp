// Appel and Jacobson's generator: plays are built through the word graph
// from anchors, the empty squares next to a letter (and the centre while it
// is empty). Each play is found once, from the leftmost (topmost) anchor it
// covers: before that anchor it has either the run of board letters that
// ends there, or tiles from the rack on empty squares that are no anchors
// (which have no letter next to them, so no cross-word and no contact).
// Across the line every empty square carries the letters a tile may take
// there (those whose cross-word is a word) and the points that cross-word
// adds; every board letter whose run across is a cross-word carries that
// run's points, or forbids the square when the run is no word. The board
// keeps these with it (BoardState, board_state.cpp): the generator only
// reads them. A tile is tried only where its node may go on: with the
// board letter that follows it, or (before an empty square) with a tile
// still on the rack there; a word that can go no further is offered on the
// spot. The tiles a rack may lay before an anchor depend on the rack
// alone, so those word starts are walked in the graph once and kept (with
// what may follow each of them) for every anchor: at an anchor only the
// starts that may go on over it and the square after it are tried.
//
// The best play alone needs no list of them all: each anchor gets the most
// its plays could score, shape by shape (so many tiles before it, so many
// from it), from the premiums, the cross-words and the rack's values
// without the word list. Anchors are ranked by a quick bound of all their
// shapes at once and tried in that order; an anchor's shape-by-shape bounds
// are worked out only when its quick bound still reaches the best play
// found so far and five tiles or more may go before it, and an anchor, a
// left part or a further tile whose shapes cannot reach it is passed over.
// The 50 points of a whole rack count in a bound only where seven tiles may
// spell a word: with the board letters they would cover, the letters must
// be some long word's (the word graph's long-word filter), and on empty
// squares alone the rack must spell a word.
#include "robot/move_gen.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "robot/graph_nodes.h"
#include "rules/placement.h"
#include "rules/scoring.h"
#include "store/record.h"

namespace {

constexpr int kRack = 7;
constexpr int kBonus = 50;

struct LetterValues {
  int of[27] = {};  // and 0 for a cell no word may hold
  LetterValues() {
    for (int i = 0; i < 26; ++i) of[i] = letter_value(static_cast<char>('A' + i));
  }
};
const LetterValues kValues;

using Square = BoardState::Square;
// The generator's word as it builds it: a play's letters, then whatever
// the longer words before it left.
using Letters = char[kSide + 1];
using graph_nodes::Nodes;

// A line of the board as the generator walks it.
struct Line {
  const Square* square = nullptr;
  int index = 0;
  char direction = 'A';
};

// The most a play from one anchor can score, by its shape: `left` tiles
// before the anchor (none when board letters start the word) and `right`
// tiles from the anchor on. The word list plays no part in it: each shape
// is scored with the rack's best values on its best squares, so no play of
// that shape scores more.
struct AnchorBounds {
  static constexpr int kNone = -1000;
  // The kinds of square by weight, highest first: letter premium 3 with a
  // cross-word, 3 without, 2 with, 2 without, 1 with, 1 without (weights
  // 3F+1, 3F, 2F+1, 2F, F+1, F under the word factor F; see paired()).
  static constexpr int kKinds = 6;
  static int kind_of(int letter_factor, bool cross) { return 2 * (3 - letter_factor) + (cross ? 0 : 1); }

  // at_least[l][r]: the most of any shape with l tiles before the anchor
  // and r or more from it.
  // (One row and column more than a play can use: the row after the last
  // and the column after the last stay kNone.)
  int at_least[kRack + 2][kRack + 2];
  // from_left[l]: the most of any shape with l or more tiles before it.
  int from_left[kRack + 2];
  int most() const { return from_left[0]; }
  // Filled in by the generator's bound(), for the rows a play may use.
  AnchorBounds() {}
};

bool move_order(const Move& a, const Move& b) {
  if (a.points != b.points) return a.points > b.points;
  if (a.row != b.row) return a.row < b.row;
  if (a.column != b.column) return a.column < b.column;
  if (a.direction != b.direction) return a.direction < b.direction;
  return std::strcmp(a.word, b.word) < 0;
}

class Generator {
 public:
  Generator(const BoardState& state, const char* rack) : graph_(state.graph()), nodes_(graph_), state_(state) {
    for (int i = 0; i < kRack && rack[i] != '\0'; ++i) {
      if (rack[i] >= 'A' && rack[i] <= 'Z') {
        ++count_[rack[i] - 'A'];
        rack_mask_ |= 1u << (rack[i] - 'A');
        values_[rack_tiles_++] = kValues.of[rack[i] - 'A'];
        rack_key_ += letter_key(rack[i] - 'A');
      }
    }
    std::sort(values_, values_ + rack_tiles_, [](int a, int b) { return a > b; });
    for (int i = 0; i < kSide; ++i) sum_[i + 1] = sum_[i] + (i < rack_tiles_ ? values_[i] : 0);
    // The rack's letters, each once, the highest value first.
    for (std::uint32_t m = rack_mask_; m != 0; m &= m - 1) by_value_[distinct_++] = __builtin_ctz(m);
    std::sort(by_value_, by_value_ + distinct_, [](int a, int b) { return kValues.of[a] > kValues.of[b]; });
    // While the centre is empty the play must cover it and needs no
    // contact; afterwards it must form a cross-word.
    first_play_ = state.first_play();
  }

  // Offers every legal play to the sink. A sink that only wants plays
  // scoring at least its floor() (the best play so far) has the anchors
  // tried most promising first, and every anchor, left part and further
  // tile whose shapes cannot reach the floor passed over.
  template <class Sink>
  void run(Sink& sink) {
    if (rack_tiles_ == 0) return;
    Line lines[2 * kSide];
    std::uint32_t line_anchors[2 * kSide];  // each line's anchors, a bit for each
    int count = 0;
    for (char direction : {'A', 'D'}) {
      for (int line = 0; line < kSide; ++line) {
        lines[count] = {state_.line(direction, line), line, direction};
        line_anchors[count] = state_.anchors(direction, line);
        ++count;
      }
    }
    if constexpr (!Sink::kPrunes) {
      // Every play puts a tile on its anchor: an anchor that takes no
      // letter of the rack has none. The word starts are kept for the
      // longest room of the others.
      std::int8_t rooms[2 * kBoardCells];
      int n = 0;
      for (int i = 0; i < count; ++i) {
        for (std::uint32_t m = line_anchors[i]; m != 0; m &= m - 1) {
          const int a = __builtin_ctz(m);
          if ((lines[i].square[a].allowed & rack_mask_) == 0) {
            line_anchors[i] &= ~(1u << a);
            continue;
          }
          const int room = left_room(lines[i], a);
          rooms[n++] = static_cast<std::int8_t>(room);
          left_want_ = std::max(left_want_, room);
        }
      }
      n = 0;
      for (int i = 0; i < count; ++i) {
        for (std::uint32_t m = line_anchors[i]; m != 0; m &= m - 1) {
          generate(lines[i], __builtin_ctz(m), rooms[n++], nullptr, sink);
        }
      }
    } else {
      // Anchors are first ranked by a quick bound of all their shapes at
      // once; the bounds shape by shape are worked out only for an anchor
      // whose quick bound still reaches the best play so far.
      struct Anchor {
        int most;
        std::int16_t line;
        std::int8_t at, room;
        // `most` counts the 50 of a whole rack: whether seven tiles may spell
        // a word there is asked only when the anchor's turn comes, and
        // without the 50 it waits for its turn again.
        bool bonus;
      };
      Anchor anchors[2 * kBoardCells];
      int n = 0;
      for (int i = 0; i < count; ++i) {
        for (std::uint32_t m = line_anchors[i]; m != 0; m &= m - 1) {
          const int a = __builtin_ctz(m);
          int room = 0;
          bool bonus = false;
          const int most = quick_bound(lines[i], a, room, bonus);
          if (most != AnchorBounds::kNone) {
            anchors[n++] = {most, static_cast<std::int16_t>(i), static_cast<std::int8_t>(a),
                            static_cast<std::int8_t>(room), bonus};
          }
        }
      }
      // Tried highest bound first, from buckets two points wide: within a
      // bucket in any order (the sink keeps the first play in the robot's
      // order whatever order the plays come in).
      constexpr int kBuckets = 128, kWidth = 2;
      int top = AnchorBounds::kNone;
      for (int i = 0; i < n; ++i) top = std::max(top, anchors[i].most);
      std::int16_t head[kBuckets];
      std::int16_t next[2 * kBoardCells];
      std::fill(head, head + kBuckets, std::int16_t{-1});
      const auto put = [&](int i) {
        const int b = std::min((top - anchors[i].most) / kWidth, kBuckets - 1);
        next[i] = head[b];
        head[b] = static_cast<std::int16_t>(i);
      };
      for (int i = 0; i < n; ++i) put(i);
      AnchorBounds bounds;
      for (int b = 0; b < kBuckets && top - b * kWidth >= sink.floor(); ++b) {
        while (head[b] >= 0) {
          const int at = head[b];
          head[b] = next[at];
          Anchor& anchor = anchors[at];
          if (anchor.most < sink.floor()) continue;
          const Line& line = lines[anchor.line];
          if (anchor.bonus) {
            anchor.bonus = false;
            if (!may_take_all_seven(line, anchor.at)) {
              anchor.most -= kBonus;
              if (anchor.most >= sink.floor()) put(at);
              continue;
            }
          }
          const int room = anchor.room;
          if (room > 0 && left_depth_ == 0) {
            // The word starts are found once, for the longest room among the
            // anchors still in reach.
            left_want_ = room;
            for (int j = 0; j < n; ++j) {
              if (anchors[j].most >= sink.floor()) left_want_ = std::max<int>(left_want_, anchors[j].room);
            }
          }
          // The bounds shape by shape cost more than they save unless five
          // tiles or more may go before the anchor (the long word starts that
          // plays of all seven tiles bring): an anchor with less room is
          // searched whole once its quick bound reaches.
          if (room <= 4) {
            generate(line, anchor.at, room, nullptr, sink);
            continue;
          }
          bound(line, anchor.at, bounds);
          if (bounds.most() == AnchorBounds::kNone || bounds.most() < sink.floor()) continue;
          generate(line, anchor.at, room, &bounds, sink);
        }
      }
    }
  }

 private:
  // The rack's values, highest first, on squares of the six kinds, with
  // cum[k] the squares of kind k or higher: each kind's weight on its
  // squares' values, added up as the steps between one kind's weight and
  // the next (3F+1, 3F, 2F+1, 2F, F+1, F under the word factor F) times
  // the values of the squares up to that kind.
  int paired(const int* cum, int f) const {
    return sum_[cum[0]] + (f - 1) * sum_[cum[1]] + sum_[cum[2]] + (f - 1) * sum_[cum[3]] + sum_[cum[4]] +
           f * sum_[cum[5]];
  }

  // The highest value of a rack letter a tile may take on the square.
  int best_value(const Square& s) const {
    for (int i = 0; i < distinct_; ++i) {
      if ((s.allowed >> by_value_[i]) & 1u) return kValues.of[by_value_[i]];
    }
    return 0;
  }

  // How many tiles may go before the anchor at square `a`: on the empty
  // squares before it that are no anchors, leaving one for the anchor.
  int left_room(const Line& line, int a) const {
    int room = 0;
    for (int p = a - 1; p >= 0 && line.square[p].letter < 0 && !line.square[p].anchor; --p) ++room;
    return std::min(room, rack_tiles_ - 1);
  }

  // Seven tiles on empty squares alone spell a word only if the rack does;
  // few racks do, and without that the 50 points of a whole rack come only
  // with letters of the board in the word. Worked out when a shape first
  // asks.
  bool seven_alone() {
    if (seven_alone_ < 0) seven_alone_ = spells_a_word(graph_.root(), kRack) ? 1 : 0;
    return seven_alone_ == 1;
  }

  // Whether a play of all seven tiles from the anchor at square `a` may
  // spell a word: for some shape of seven tiles there, the rack's letters
  // and the board's letters it covers may be a word's (seven_alone() when
  // it covers none). The tiles before the anchor lie on squares with no
  // letter next to them, so only the board letters that end at the anchor
  // and those among and right after the tiles from it count.
  bool may_take_all_seven(const Line& line, int a) {
    std::uint64_t key = 0;
    int letters = 0;
    int room = 0;
    if (a > 0 && line.square[a - 1].letter >= 0) {
      for (int p = a - 1; p >= 0 && line.square[p].letter >= 0; --p) {
        key += letter_key(line.square[p].letter);
        ++letters;
      }
    } else {
      room = left_room(line, a);
    }
    for (int pos = a, right = 0; right < kRack && pos < kSide;) {
      const Square& s = line.square[pos];
      if ((s.allowed & rack_mask_) == 0) break;
      bool forbidden = false;
      for (++pos; pos < kSide && line.square[pos].letter >= 0; ++pos) {
        forbidden |= line.square[pos].forbidden;
        key += letter_key(line.square[pos].letter);
        ++letters;
      }
      if (forbidden) break;
      ++right;
      if (kRack - right > room) continue;
      if (letters == 0 ? seven_alone() : may_bingo(key)) return true;
    }
    return false;
  }

  // Whether the rack's tiles and the board letters of this key together may
  // be the letters of a word (the graph's long-word filter).
  bool may_bingo(std::uint64_t board_key) const { return graph_.may_hold_long_word(rack_key_ + board_key); }

  // Whether the tiles left on the rack, `left` of them, all of them and
  // nothing else, continue the word of `node` to its end.
  bool spells_a_word(std::uint32_t node, int left) {
    if (left == 0) return graph_.word_ends(node);
    for (std::uint32_t m = graph_.letters(node) & rack_mask_; m != 0; m &= m - 1) {
      const int letter = __builtin_ctz(m);
      take(letter);
      const bool spells = spells_a_word(graph_.child(node, letter), left - 1);
      give_back(letter);
      if (spells) return true;
    }
    return false;
  }

  // At least the most of every shape of the anchor at square `a` (see
  // bound()), in one: all the squares any shape may cover, the rack's
  // values highest first on the highest of their weights under the highest
  // word factor among them, all the board letters and runs across, and the
  // 50 when seven tiles fit. kNone when no tile may go on the anchor.
  // `room` is set to left_room() (0 after the board's letters), `bonus` to
  // whether the 50 is counted.
  int quick_bound(const Line& line, int a, int& room, bool& bonus) const {
    int kinds[AnchorBounds::kKinds] = {};
    int board_points = 0, cross_points = 0, factor = 1, right = 0;
    for (int pos = a; right < rack_tiles_ && pos < kSide;) {
      const Square& s = line.square[pos];  // empty: the next tile's square
      if ((s.allowed & rack_mask_) == 0) break;
      int points = 0, cross = s.cross ? s.cross_points : 0;
      bool forbidden = false;
      for (++pos; pos < kSide && line.square[pos].letter >= 0; ++pos) {
        const Square& b = line.square[pos];
        forbidden |= b.forbidden;
        points += kValues.of[b.letter];
        if (b.cross) cross += b.cross_points;
      }
      if (forbidden) break;
      ++kinds[AnchorBounds::kind_of(s.letter_factor, s.cross)];
      factor = std::max<int>(factor, s.word_factor);
      board_points += points;
      cross_points += cross;
      ++right;
    }
    if (right == 0) return AnchorBounds::kNone;
    room = 0;
    if (a > 0 && line.square[a - 1].letter >= 0) {
      for (int p = a - 1; p >= 0 && line.square[p].letter >= 0; --p) {
        const Square& b = line.square[p];
        if (b.forbidden) return AnchorBounds::kNone;
        board_points += kValues.of[b.letter];
        if (b.cross) cross_points += b.cross_points;
      }
    } else {
      room = left_room(line, a);
      for (int l = 1; l <= room; ++l) {
        const Square& s = line.square[a - l];
        ++kinds[AnchorBounds::kind_of(s.letter_factor, false)];
        factor = std::max<int>(factor, s.word_factor);
      }
    }
    int cum[AnchorBounds::kKinds];
    cum[0] = kinds[0];
    for (int k = 1; k < AnchorBounds::kKinds; ++k) cum[k] = cum[k - 1] + kinds[k];
    const int paired = this->paired(cum, factor);
    bonus = rack_tiles_ == kRack && right + room >= kRack;
    return factor * board_points + cross_points + paired + (bonus ? kBonus : 0);
  }

  // The bounds of the anchor at square `a` of the line, shape by shape (see
  // AnchorBounds). A play of l tiles before the anchor and r from it covers
  // the l squares before it (or the board letters that end there), the
  // first r empty squares from it, the board letters among them and those
  // right after the last. Its score is, as extend() counts it,
  //   F x (board letters + each tile's value x its letter premium)
  //     + the cross-words (tiles' runs across with the tile, board
  //       letters' runs across) + 50 for seven tiles,
  // with F set by the last word premium covered. Each tile's value is
  // counted with the weight F x letter premium (+1 with a cross-word);
  // the tiles' part is at most the rack's values, highest first, on the
  // weights, highest first, and at most each square's weight times the
  // best rack letter allowed there. A shape that takes a square no rack
  // letter may fill, a board letter whose run across is no word, more tiles
  // than the rack holds, or lacks the contact (or the centre) a play needs
  // cannot be played at all; nor can a shape of seven tiles whose letters,
  // the rack's and the board letters it covers, are no word's (the graph's
  // long-word filter, or seven_alone() when it covers none).
  //
  // The weights need no sorting: ordered by letter premium, then by the
  // cross-word's +1, they are highest first whatever F is (F x premium
  // steps by F, at least 1, and the +1 only breaks ties or fills a step).
  // So each shape counts its squares in those six kinds, and the rack's
  // values, highest first, go to the kinds in that order.
  void bound(const Line& line, int a, AnchorBounds& out) {
    for (int& v : out.from_left) v = AnchorBounds::kNone;

    constexpr int kKinds = AnchorBounds::kKinds;
    const auto kind_of = AnchorBounds::kind_of;
    // The right part, tile by tile: what the first r tiles from the anchor
    // and the board letters among and right after them bring, added up.
    struct Right {
      int kinds[kKinds];    // tiles of each kind
      int factored_best;    // letter premium x best rack value allowed, added up
      int cross_best;       // best rack value allowed on squares with a cross-word, added up
      int board_points, cross_points;  // board letters and runs across included
      int board_letters;
      std::uint64_t board_key;         // the board letters' letter_key()s, added up
      int word_factor;                 // of the last word premium up to here, or 0
      bool contact, centre;
    };
    Right right[kRack + 1];
    int right_count = 0;
    {
      Right at{};
      int pos = a;
      while (right_count < rack_tiles_ && pos < kSide) {
        const Square& s = line.square[pos];  // empty: the next tile's square
        if ((s.allowed & rack_mask_) == 0) break;
        const int best = best_value(s);
        ++at.kinds[kind_of(s.letter_factor, s.cross)];
        at.factored_best += s.letter_factor * best;
        if (s.cross) {
          at.cross_best += best;
          at.cross_points += s.cross_points;
          at.contact = true;
        }
        if (s.word_factor != 0) at.word_factor = s.word_factor;
        at.centre |= s.centre;
        ++pos;
        bool forbidden = false;
        for (; pos < kSide && line.square[pos].letter >= 0; ++pos) {
          const Square& b = line.square[pos];
          forbidden |= b.forbidden;
          at.board_points += kValues.of[b.letter];
          at.board_key += letter_key(b.letter);
          ++at.board_letters;
          if (b.cross) {
            at.cross_points += b.cross_points;
            at.contact = true;
          }
        }
        if (forbidden) break;
        right[++right_count] = at;
      }
    }
    if (right_count == 0) return;

    // The left part: the board letters that end at the anchor, or up to
    // `room` tiles on the empty squares before it (which have no letter
    // next to them: no cross-word, any letter, no centre while it counts).
    int prefix_points = 0, prefix_cross = 0, prefix_letters = 0;
    std::uint64_t prefix_key = 0;
    bool prefix_contact = false;
    int room = 0;
    if (a > 0 && line.square[a - 1].letter >= 0) {
      for (int p = a - 1; p >= 0 && line.square[p].letter >= 0; --p) {
        const Square& b = line.square[p];
        if (b.forbidden) return;
        prefix_points += kValues.of[b.letter];
        prefix_key += letter_key(b.letter);
        ++prefix_letters;
        if (b.cross) {
          prefix_cross += b.cross_points;
          prefix_contact = true;
        }
      }
    } else {
      room = left_room(line, a);
    }

    for (int l = 0; l <= room; ++l) {
      for (int& v : out.at_least[l]) v = AnchorBounds::kNone;
    }
    int left_factor = 0;  // of the word premium nearest the anchor among the left tiles
    bool left_centre = false;
    int left_kinds[kKinds] = {};
    int left_premiums = 0;  // the left tiles' letter premiums, added up
    for (int l = 0; l <= room; ++l) {
      if (l > 0) {
        const Square& s = line.square[a - l];
        if (left_factor == 0) left_factor = s.word_factor;
        left_centre |= s.centre;
        ++left_kinds[kind_of(s.letter_factor, false)];
        left_premiums += s.letter_factor;
      }
      for (int r = 1; r <= right_count && l + r <= rack_tiles_; ++r) {
        const Right& at = right[r];
        if (first_play_ ? !(at.centre || left_centre) : !(at.contact || prefix_contact)) continue;
        const int n = l + r;
        if (n == kRack &&
            (prefix_letters + at.board_letters == 0 ? !seven_alone() : !may_bingo(prefix_key + at.board_key))) {
          continue;
        }
        const int factor = at.word_factor != 0 ? at.word_factor : left_factor != 0 ? left_factor : 1;
        const int capped = factor * (left_premiums * values_[0] + at.factored_best) + at.cross_best;
        int cum[kKinds];
        cum[0] = left_kinds[0] + at.kinds[0];
        for (int k = 1; k < kKinds; ++k) cum[k] = cum[k - 1] + left_kinds[k] + at.kinds[k];
        const int paired = this->paired(cum, factor);
        const int most = factor * (prefix_points + at.board_points) + prefix_cross + at.cross_points +
                         std::min(paired, capped) + (n == kRack ? kBonus : 0);
        out.at_least[l][r] = most;
      }
      for (int r = kRack; r >= 1; --r) out.at_least[l][r] = std::max(out.at_least[l][r], out.at_least[l][r + 1]);
    }
    for (int l = room; l >= 0; --l) out.from_left[l] = std::max(out.at_least[l][1], out.from_left[l + 1]);
  }

  // The plays whose leftmost anchor is square `a` of the line; `room` is
  // left_room() there.
  template <class Sink>
  void generate(const Line& line, int a, int room, const AnchorBounds* bounds, Sink& sink) {
    line_ = &line;
    square_ = line.square;
    anchor_ = a;
    bounds_ = bounds;
    left_tiles_ = 0;
    if (a > 0 && line.square[a - 1].letter >= 0) {
      // The board's letters before the anchor start the word.
      int start = a - 1;
      while (start > 0 && line.square[start - 1].letter >= 0) --start;
      std::uint32_t node = graph_.root();
      int points = 0;
      int cross_points = 0;
      bool contact = false;
      for (int p = start; p < a && node != kNoNode; ++p) {
        const Square& b = line.square[p];
        const std::uint32_t header = nodes_.header(node);
        if (b.forbidden || ((header >> b.letter) & 1u) == 0) return;
        node = nodes_.child(node, header, b.letter);
        word_[p - start] = static_cast<char>('A' + b.letter);
        points += kValues.of[b.letter];
        if (b.cross) {
          cross_points += b.cross_points;
          contact = true;
        }
      }
      if (node == kNoNode) return;
      shapes_ = bounds != nullptr ? bounds->at_least[0] : nullptr;
      start_ = start;
      tiles_at(sink, a, node, nodes_.header(node), 0, points, 1, cross_points, contact && !first_play_);
    } else {
      // Tiles before the anchor, on empty squares that are no anchors.
      // What the squares before the anchor do to a left part's points: the
      // word premium nearest the anchor, and the letter premiums (most
      // squares have none, so the tiles' values are added up as they go).
      left_premiums_ = 0;
      left_factor_[0] = 1;
      for (int d = 1; d <= room; ++d) {
        const Square& s = line.square[a - d];
        left_factor_[d] = left_factor_[d - 1] != 1 || s.word_factor == 0 ? left_factor_[d - 1] : s.word_factor;
        if (s.letter_factor > 1) premium_at_[left_premiums_++] = d;
      }
      left_sum_ = 0;
      if (room > 0 && left_parts_for(room)) {
        left_parts(sink, room);
      } else {
        left_part(sink, 0, graph_.root(), nodes_.header(graph_.root()), room);
      }
    }
  }

  // The word starts the rack can lay before an anchor, found once for all
  // the anchors (they depend on the rack alone: the squares before an
  // anchor have no letter next to them), in the order left_part() walks
  // them: each start of `length` tiles, then the longer ones it begins
  // (up to `end`).
  struct LeftPart {
    std::uint32_t node;
    std::uint32_t follow;  // its node's letters that the rack left holds
    // What may come after one more of those: the letters of their nodes,
    // and kWordEnds when one of them ends a word.
    std::uint32_t after;
    std::uint16_t end;
    std::uint8_t length, letter;
    // `after` and `follow` of this start and of all the longer ones it
    // begins, each gathered: a start none of whose longer ones may go on
    // over the anchor has them passed over at once.
    std::uint32_t reach_after, reach_follow;
  };
  static constexpr int kLeftParts = 4096;

  // Whether left_parts_ holds every word start of up to `room` tiles that
  // a tile left on the rack may go on from (found now if not yet).
  bool left_parts_for(int room) {
    if (left_depth_ >= room) return true;
    if (left_depth_ < 0) return false;  // too many: left_part() walks them
    const int depth = std::max(room, left_want_);
    left_count_ = 0;
    std::uint32_t after = 0, reach_after = 0, reach_follow = 0;
    if (!find_left_parts(graph_.root(), nodes_.header(graph_.root()), 0, depth, after, reach_after, reach_follow)) {
      left_depth_ = -1;
      return false;
    }
    left_depth_ = depth;
    return true;
  }

  // The starts one tile longer than the one of `node` (`length` tiles),
  // after those of `room` tiles; `after` gathers their nodes' headers,
  // `reach_after` and `reach_follow` their LeftPart's reach_after and
  // reach_follow.
  bool find_left_parts(std::uint32_t node, std::uint32_t header, int length, int room, std::uint32_t& after,
                       std::uint32_t& reach_after, std::uint32_t& reach_follow) {
    for (std::uint32_t m = header & kLetterMask & rack_mask_; m != 0; m &= m - 1) {
      const int letter = __builtin_ctz(m);
      const std::uint32_t child = nodes_.child(node, header, letter);
      const std::uint32_t child_header = nodes_.header(child);
      after |= child_header;
      if (length == room) continue;
      const std::uint32_t rack_after = count_[letter] == 1 ? rack_mask_ & ~(1u << letter) : rack_mask_;
      if ((child_header & rack_after) == 0) continue;
      if (left_count_ == kLeftParts) return false;
      const int at = left_count_++;
      LeftPart& part = left_parts_[at];
      part = {child, child_header & rack_after, 0, 0, static_cast<std::uint8_t>(length + 1),
              static_cast<std::uint8_t>(letter), 0, 0};
      take(letter);
      std::uint32_t child_after = 0, child_reach_after = 0, child_reach_follow = 0;
      const bool found =
          find_left_parts(child, child_header, length + 1, room, child_after, child_reach_after, child_reach_follow);
      give_back(letter);
      if (!found) return false;
      part.after = child_after;
      part.end = static_cast<std::uint16_t>(left_count_);
      part.reach_after = child_after | child_reach_after;
      part.reach_follow = part.follow | child_reach_follow;
      reach_after |= part.reach_after;
      reach_follow |= part.reach_follow;
    }
    return true;
  }

  // left_part() from the word starts found once: the same plays, in the
  // same order, without walking the graph again at every anchor.
  template <class Sink>
  void left_parts(Sink& sink, int room) {
    if (bounds_ != nullptr && below(sink, bounds_->from_left[0])) return;
    at_anchor(sink, 0, graph_.root(), nodes_.header(graph_.root()));
    // What a word must go on with after its tile on the anchor: the board
    // letter on the next square, or a tile or its end there.
    std::uint32_t next = kWordEnds;
    if (anchor_ + 1 < kSide) {
      const Square& s = square_[anchor_ + 1];
      next = s.letter < 0 ? s.allowed | kWordEnds : s.forbidden ? 0 : 1u << s.letter;
    }
    const std::uint32_t allowed = square_[anchor_].allowed;
    // The board's letters right after the anchor, which the word must go
    // through.
    int run[kSide];
    int run_length = 0;
    for (int p = anchor_ + 1; p < kSide && square_[p].letter >= 0 && !square_[p].forbidden; ++p) {
      run[run_length++] = square_[p].letter;
    }
    for (int i = 0; i < left_count_;) {
      const LeftPart& part = left_parts_[i];
      if ((part.reach_after & next) == 0 || (part.reach_follow & allowed) == 0) {
        i = part.end;
        continue;
      }
      word_[part.length - 1] = static_cast<char>('A' + part.letter);
      if (bounds_ != nullptr && below(sink, bounds_->from_left[part.length])) {
        i = part.end;
        continue;
      }
      // The start's tiles leave the rack only for a start that may go on
      // over the anchor.
      if ((part.after & next) != 0 && (part.follow & allowed) != 0 &&
          (bounds_ == nullptr || !below(sink, bounds_->at_least[part.length][1])) &&
          (run_length < 2 || goes_through(part, allowed, run, run_length))) {
        for (int k = 0; k < part.length; ++k) {
          take(word_[k] - 'A');
          left_sum_ += kValues.of[word_[k] - 'A'];
        }
        from_anchor(sink, part.length, part.node);
        for (int k = 0; k < part.length; ++k) give_back(word_[k] - 'A');
        left_sum_ = 0;
      }
      i = part.length == room ? part.end : i + 1;
    }
  }

  // Whether a tile the anchor allows may follow the start and the board's
  // letters `run` after it.
  bool goes_through(const LeftPart& part, std::uint32_t allowed, const int* run, int run_length) const {
    const std::uint32_t header = nodes_.header(part.node);
    for (std::uint32_t m = part.follow & allowed; m != 0; m &= m - 1) {
      std::uint32_t node = nodes_.child(part.node, header, __builtin_ctz(m));
      for (int k = 0; k < run_length && node != kNoNode; ++k) node = nodes_.step(node, run[k]);
      if (node != kNoNode) return true;
    }
    return false;
  }

  // The plays with the left part of `length` tiles in word_ (leading to
  // `node`) on the squares just before the anchor.
  template <class Sink>
  void at_anchor(Sink& sink, int length, std::uint32_t node, std::uint32_t follow) {
    const Square& anchor = square_[anchor_];
    if ((follow & rack_mask_ & anchor.allowed) == 0 ||
        (bounds_ != nullptr && below(sink, bounds_->at_least[length][1]))) {
      return;
    }
    from_anchor(sink, length, node);
  }

  // at_anchor() once a tile may go on the anchor: the left part's tiles
  // are off the rack, left_sum_ their values.
  template <class Sink>
  void from_anchor(Sink& sink, int length, std::uint32_t node) {
    // The left part lies on the squares just before the anchor: word_[i]
    // on the square length - i before it.
    int points = left_sum_;
    for (int k = 0; k < left_premiums_ && premium_at_[k] <= length; ++k) {
      const int d = premium_at_[k];
      points += kValues.of[word_[length - d] - 'A'] * (square_[anchor_ - d].letter_factor - 1);
    }
    left_tiles_ = length;
    shapes_ = bounds_ != nullptr ? bounds_->at_least[length] : nullptr;
    start_ = anchor_ - length;
    tiles_at(sink, anchor_, node, nodes_.header(node), length, points, left_factor_[length], 0, false);
  }

  template <class Sink>
  void left_part(Sink& sink, int length, std::uint32_t node, std::uint32_t header, int room) {
    if (bounds_ != nullptr && below(sink, bounds_->from_left[length])) return;
    const Square& anchor = square_[anchor_];
    at_anchor(sink, length, node, header);
    if (room == 0) return;
    for (std::uint32_t m = header & kLetterMask & rack_mask_; m != 0; m &= m - 1) {
      const int letter = __builtin_ctz(m);
      // The longer left part must go on with a tile left on the rack: on
      // the anchor, or (with room left) on another square before it.
      const std::uint32_t child = nodes_.child(node, header, letter);
      const std::uint32_t child_header = nodes_.header(child);
      const std::uint32_t rack_after = count_[letter] == 1 ? rack_mask_ & ~(1u << letter) : rack_mask_;
      if ((child_header & rack_after & (room > 1 ? kLetterMask : anchor.allowed)) == 0) continue;
      take(letter);
      word_[length] = static_cast<char>('A' + letter);
      left_sum_ += kValues.of[letter];
      left_part(sink, length + 1, child, child_header, room - 1);
      left_sum_ -= kValues.of[letter];
      give_back(letter);
    }
  }

  // Whether a tile on the square meets what a play needs: a cross-word,
  // or on the first play the centre.
  bool touches(const Square& s) const { return first_play_ ? s.centre : s.cross; }

  // Goes on with the word at square `pos` of the line, its letters laid
  // from square start_ on, `tiles` of them new; `touching` when the word
  // so far meets what a play needs (see touches()).
  template <class Sink>
  void extend(Sink& sink, int pos, std::uint32_t node, int tiles, int points, int factor, int cross_points,
              bool touching) {
    std::uint32_t header = nodes_.header(node);
    // The board's letters in the way are the word's.
    for (; pos < kSide && square_[pos].letter >= 0; ++pos) {
      const Square& b = square_[pos];
      if (b.forbidden || ((header >> b.letter) & 1u) == 0) return;
      node = nodes_.child(node, header, b.letter);
      header = nodes_.header(node);
      word_[pos - start_] = static_cast<char>('A' + b.letter);
      points += kValues.of[b.letter];
      if (b.cross) {
        cross_points += b.cross_points;
        touching |= !first_play_;
      }
    }
    // An empty square or the edge: the word may end here (extend() starts
    // after the anchor's tile).
    if ((header & kWordEnds) != 0 && touching) {
      int score = points * factor + cross_points;
      if (tiles == kRack) score += kBonus;
      sink.offer(word_, pos - start_, start_, line_->index, line_->direction, score, tiles);
    }
    if (pos == kSide) return;
    tiles_at(sink, pos, node, header, tiles, points, factor, cross_points, touching);
  }

  // The tiles that may go on the empty square `pos` of the line, after the
  // word so far (as extend() has it, `header` its node's). The first tile
  // of a play, on its anchor, is tried here without a call of extend().
  template <class Sink>
  [[gnu::always_inline]] void tiles_at(Sink& sink, int pos, std::uint32_t node, std::uint32_t header, int tiles,
                                       int points, int factor, int cross_points, bool touching) {
    // Another tile here makes a play of one more tile from the anchor.
    if (shapes_ != nullptr && below(sink, shapes_[tiles - left_tiles_ + 1])) return;
    const Square& s = square_[pos];
    const std::uint32_t tiles_here = header & rack_mask_ & s.allowed;
    if (tiles_here == 0) return;
    // The square after this one, when it is empty: a tile here whose word
    // neither ends here nor goes on there with a tile left on the rack
    // leads nowhere, and is passed over without a call.
    // (The edge is taken for an empty square no tile may take.)
    static constexpr Square kEdge{};
    const Square& next = pos + 1 < kSide ? square_[pos + 1] : kEdge;
    const bool next_empty = next.letter < 0;
    const std::uint32_t next_allowed = next.allowed;
    // A board letter after this square must go on from the tile's node.
    const std::uint32_t next_letter = next_empty || next.forbidden ? 0 : 1u << next.letter;
    for (std::uint32_t m = tiles_here; m != 0; m &= m - 1) {
      const int letter = __builtin_ctz(m);
      const std::uint32_t child = nodes_.child(node, header, letter);
      const std::uint32_t child_header = nodes_.header(child);
      const int value = kValues.of[letter];
      if (!next_empty && (child_header & next_letter) == 0) continue;
      // The tiles that may follow on the next square: those left on the
      // rack, which lacks this letter only when this was its last tile.
      const std::uint32_t followers = child_header & next_allowed & rack_mask_;
      if (next_empty && (followers == 0 || (followers == 1u << letter && count_[letter] == 1))) {
        // No tile may follow: the word ends here or nowhere, and is offered
        // without a call.
        if ((child_header & kWordEnds) != 0 && (touching || touches(s))) {
          word_[pos - start_] = static_cast<char>('A' + letter);
          const int word_factor = s.word_factor != 0 ? s.word_factor : factor;
          int score = (points + value * s.letter_factor) * word_factor +
                      (s.cross ? cross_points + s.cross_points + value : cross_points);
          if (tiles + 1 == kRack) score += kBonus;
          sink.offer(word_, pos + 1 - start_, start_, line_->index, line_->direction, score, tiles + 1);
        }
        continue;
      }
      take(letter);
      word_[pos - start_] = static_cast<char>('A' + letter);
      extend(sink, pos + 1, child, tiles + 1,
             points + value * s.letter_factor, s.word_factor != 0 ? s.word_factor : factor,
             s.cross ? cross_points + s.cross_points + value : cross_points, touching || touches(s));
      give_back(letter);
    }
  }

  // The most a play can score is less than the sink wants.
  template <class Sink>
  static bool below(const Sink& sink, int most) {
    if constexpr (Sink::kPrunes) {
      return most < sink.floor();
    } else {
      return false;
    }
  }

  void take(int letter) {
    if (--count_[letter] == 0) rack_mask_ &= ~(1u << letter);
  }
  void give_back(int letter) {
    ++count_[letter];
    rack_mask_ |= 1u << letter;
  }

  const WordGraph& graph_;
  const Nodes nodes_;
  const BoardState& state_;
  int count_[26] = {};
  std::uint32_t rack_mask_ = 0;
  int rack_tiles_ = 0;
  int values_[kRack] = {};  // the rack's letter values, highest first
  int sum_[kSide + 1] = {};  // sum_[i]: of the i highest (all of them for i past the rack)
  int by_value_[kRack] = {};
  int distinct_ = 0;
  bool first_play_ = false;
  int seven_alone_ = -1;  // the rack's seven tiles spell a word by themselves (-1: not yet known)
  std::uint64_t rack_key_ = 0;

  const Line* line_ = nullptr;
  const Square* square_ = nullptr;  // line_->square
  int anchor_ = 0;
  int start_ = 0;  // the square of the word's first letter, for extend()
  const AnchorBounds* bounds_ = nullptr;
  int left_tiles_ = 0;
  const int* shapes_ = nullptr;  // bounds_->at_least[left_tiles_], or none
  Letters word_ = {};
  // The squares before the anchor: left_factor_[l] is the word factor of
  // a left part of l tiles (1 without a word premium), premium_at_ the
  // squares (so many before the anchor, nearest first) with a letter
  // premium; left_sum_ the values of the left part's tiles.
  int left_factor_[kRack] = {};
  int premium_at_[kRack] = {};
  int left_premiums_ = 0;
  int left_sum_ = 0;
  // The word starts found once (left_parts_for()): up to left_depth_
  // tiles, -1 when there were too many to keep.
  LeftPart left_parts_[kLeftParts];
  int left_count_ = 0;
  int left_depth_ = 0;
  int left_want_ = 0;  // the depth to find them to, when first asked
};

// For each length n, the masks (two 8-byte halves) that keep the first n
// bytes of a word's 16 and clear the rest, whatever the byte order.
struct KeepMasks {
  std::uint64_t of[kSide + 1][2];
  KeepMasks() {
    for (int n = 0; n <= kSide; ++n) {
      unsigned char bytes[16];
      for (int i = 0; i < 16; ++i) bytes[i] = i < n ? 0xFF : 0;
      std::memcpy(of[n], bytes, sizeof bytes);
    }
  }
};
const KeepMasks kKeep;

void fill_move(Move& move, const Letters& word, int length, int start, int line, char direction, int points,
               int tiles) {
  move.direction = direction;
  move.column = direction == 'A' ? start : line;
  move.row = direction == 'A' ? line : start;
  // The letters go over in two 8-byte words, what follows them masked
  // off.
  static_assert(sizeof move.word == 16 && sizeof(Letters) == 16);
  std::uint64_t half[2];
  std::memcpy(half, word, sizeof half);
  half[0] &= kKeep.of[length][0];
  half[1] &= kKeep.of[length][1];
  std::memcpy(move.word, half, sizeof half);
  move.points = static_cast<std::int16_t>(points);
  move.tiles_used = tiles;
}

struct AllPlays {
  static constexpr bool kPrunes = false;
  std::vector<Move>& out;
  // The play is built whole and then copied in: emplace_back() would
  // fill it with defaults first, for fill_move() to write over.
  void offer(const Letters& word, int length, int start, int line, char direction, int points, int tiles) {
    Move move;
    fill_move(move, word, length, start, line, direction, points, tiles);
    out.push_back(move);
  }
};

struct BestPlay {
  static constexpr bool kPrunes = true;
  std::optional<Move> best;
  int least = AnchorBounds::kNone;
  // The least a play must score to be the best or tie with it.
  int floor() const { return least; }
  void offer(const Letters& word, int length, int start, int line, char direction, int points, int tiles) {
    if (points < least) return;
    Move move;
    fill_move(move, word, length, start, line, direction, points, tiles);
    if (!best || move_order(move, *best)) {
      best = move;
      least = points;
    }
  }
};

}  // namespace

bool move_before(const Move& a, const Move& b) { return move_order(a, b); }

void all_moves(const BoardState& state, const char* rack, std::vector<Move>& out) {
  out.clear();
  Generator generator(state, rack);
  AllPlays sink{out};
  generator.run(sink);
}

void all_moves(const WordGraph& graph, const char* board, const char* rack, std::vector<Move>& out) {
  all_moves(BoardState(graph, board), rack, out);
}

std::optional<Move> best_move(const BoardState& state, const char* rack) {
  Generator generator(state, rack);
  BestPlay sink;
  generator.run(sink);
  return sink.best;
}

std::optional<Move> best_move(const WordGraph& graph, const char* board, const char* rack) {
  return best_move(BoardState(graph, board), rack);
}
