// Appel and Jacobson's generator: plays are built through the word graph
// from anchors, the empty squares next to a letter (and the centre while it
// is empty). Each play is found once, from the leftmost (topmost) anchor it
// covers: before that anchor it has either the run of board letters that
// ends there, or tiles from the rack on empty squares that are no anchors
// (which have no letter next to them, so no cross-word and no contact).
// Across the line every empty square carries the letters a tile may take
// there (those whose cross-word is a word) and the points that cross-word
// adds; every board letter whose run across is a cross-word carries that
// run's points, or forbids the square when the run is no word.
#include "robot/move_gen.h"

#include <cstring>
#include <string_view>

#include "rules/placement.h"
#include "rules/scoring.h"
#include "store/record.h"

namespace {

constexpr int kRack = 7;
constexpr int kBonus = 50;

struct LetterValues {
  int of[26];
  LetterValues() {
    for (int i = 0; i < 26; ++i) of[i] = letter_value(static_cast<char>('A' + i));
  }
};
const LetterValues kValues;

// One square of a line, as a play along the line meets it.
struct Square {
  int letter = -1;               // 0 to 25, or -1 for an empty square
  std::uint32_t allowed = 0;     // empty: the letters a new tile may be
  int cross_points = 0;          // empty: the letters across, added up; board letter: its run across
  bool cross = false;            // a cross-word runs across the line here
  bool forbidden = false;        // a board letter whose run across is no word
  int letter_factor = 1;         // empty: premium 2 or 3 on the letter
  int word_factor = 0;           // empty: premium 4 or 5 sets the word's factor to 2 or 3
  bool anchor = false;
  bool centre = false;
};

struct Line {
  Square square[kSide];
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
  Generator(const WordGraph& graph, const char* board, const char* rack) : graph_(graph) {
    for (int i = 0; i < kBoardCells; ++i) {
      letter_[i] = holds_letter(board[i]) ? board[i] - 'A' : -1;
      premium_[i] = board[i];
    }
    for (int i = 0; i < kRack && rack[i] != '\0'; ++i) {
      if (rack[i] >= 'A' && rack[i] <= 'Z') {
        ++count_[rack[i] - 'A'];
        rack_mask_ |= 1u << (rack[i] - 'A');
        ++rack_tiles_;
      }
    }
    // While the centre is empty the play must cover it and needs no
    // contact; afterwards it must form a cross-word.
    first_play_ = !contact_needed(board);
  }

  template <class Sink>
  void run(Sink& sink) {
    if (rack_tiles_ == 0) return;
    for (char direction : {'A', 'D'}) {
      for (int line = 0; line < kSide; ++line) {
        Line squares;
        if (!read_line(line, direction, squares)) continue;
        generate(squares, line, direction, sink);
      }
    }
  }

 private:
  int letter_at(int column, int row) const {
    if (column < 0 || column >= kSide || row < 0 || row >= kSide) return -1;
    return letter_[cell_of(column, row)];
  }

  // The line's squares with what the letters across them allow. False when
  // the line holds no anchor.
  bool read_line(int line, char direction, Line& out) const {
    const bool across = direction == 'A';
    // Across the line: down the board for an Across word, along the row for
    // a Down word.
    const int dc = across ? 0 : 1;
    const int dr = across ? 1 : 0;
    bool any_anchor = false;
    for (int pos = 0; pos < kSide; ++pos) {
      const int column = across ? pos : line;
      const int row = across ? line : pos;
      const int cell = cell_of(column, row);
      Square& s = out.square[pos];
      s.letter = letter_[cell];
      s.centre = cell == kCentreCell;
      if (s.letter < 0) {
        s.anchor = (s.centre && first_play_) || letter_at(column - 1, row) >= 0 ||
                   letter_at(column + 1, row) >= 0 || letter_at(column, row - 1) >= 0 ||
                   letter_at(column, row + 1) >= 0;
        any_anchor |= s.anchor;
        switch (premium_[cell]) {
          case '2': s.letter_factor = 2; break;
          case '3': s.letter_factor = 3; break;
          case '4': s.word_factor = 2; break;
          case '5': s.word_factor = 3; break;
          default: break;
        }
      }
      cross_of(column, row, dc, dr, s);
    }
    return any_anchor;
  }

  // The run of letters across the line through (column, row), stepping
  // (dc, dr): what it allows on an empty square, what it scores.
  void cross_of(int column, int row, int dc, int dr, Square& s) const {
    int before_column = column;
    int before_row = row;
    while (letter_at(before_column - dc, before_row - dr) >= 0) {
      before_column -= dc;
      before_row -= dr;
    }
    int after_column = column;
    int after_row = row;
    while (letter_at(after_column + dc, after_row + dr) >= 0) {
      after_column += dc;
      after_row += dr;
    }
    if (before_column == column && before_row == row && after_column == column && after_row == row) {
      s.allowed = kLetterMask;
      return;
    }
    s.cross = true;
    int points = 0;
    std::uint32_t node = graph_.root();
    for (int c = before_column, r = before_row; c != column || r != row; c += dc, r += dr) {
      const int letter = letter_at(c, r);
      points += kValues.of[letter];
      if (node != kNoNode) node = graph_.child(node, letter);
    }
    char after[kSide];
    int after_length = 0;
    for (int c = column + dc, r = row + dr; c != after_column + dc || r != after_row + dr; c += dc, r += dr) {
      const int letter = letter_at(c, r);
      points += kValues.of[letter];
      after[after_length++] = static_cast<char>(letter);
    }
    auto ends_a_word = [&](std::uint32_t from) {
      for (int i = 0; i < after_length && from != kNoNode; ++i) from = graph_.child(from, after[i]);
      return from != kNoNode && graph_.word_ends(from);
    };
    if (s.letter >= 0) {
      s.cross_points = points + kValues.of[s.letter];
      s.forbidden = node == kNoNode || !ends_a_word(graph_.child(node, s.letter));
      return;
    }
    s.cross_points = points;
    if (node == kNoNode) return;
    for (std::uint32_t m = graph_.letters(node); m != 0; m &= m - 1) {
      const int letter = __builtin_ctz(m);
      if (ends_a_word(graph_.child(node, letter))) s.allowed |= 1u << letter;
    }
  }

  template <class Sink>
  void generate(const Line& line, int line_index, char direction, Sink& sink) {
    line_ = &line;
    line_index_ = line_index;
    direction_ = direction;
    for (int a = 0; a < kSide; ++a) {
      const Square& s = line.square[a];
      if (!s.anchor) continue;
      anchor_ = a;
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
          if (b.forbidden) node = kNoNode;
          if (node == kNoNode) break;
          node = graph_.child(node, b.letter);
          word_[p - start] = static_cast<char>('A' + b.letter);
          points += kValues.of[b.letter];
          if (b.cross) {
            cross_points += b.cross_points;
            contact = true;
          }
        }
        if (node == kNoNode) continue;
        extend(sink, a, node, a - start, 0, points, 1, cross_points, contact, false);
      } else {
        // Tiles before the anchor, on empty squares that are no anchors.
        int room = 0;
        for (int p = a - 1; p >= 0 && line.square[p].letter < 0 && !line.square[p].anchor; --p) ++room;
        if (room > rack_tiles_ - 1) room = rack_tiles_ - 1;
        left_part(sink, 0, graph_.root(), room);
      }
    }
  }

  template <class Sink>
  void left_part(Sink& sink, int length, std::uint32_t node, int room) {
    const Square& anchor = line_->square[anchor_];
    if ((graph_.letters(node) & rack_mask_ & anchor.allowed) != 0) {
      // The left part lies on the squares just before the anchor.
      int points = 0;
      int factor = 1;
      const int start = anchor_ - length;
      for (int i = 0; i < length; ++i) {
        const Square& s = line_->square[start + i];
        points += kValues.of[word_[i] - 'A'] * s.letter_factor;
        if (s.word_factor != 0) factor = s.word_factor;
      }
      extend(sink, anchor_, node, length, length, points, factor, 0, false, false);
    }
    if (room == 0) return;
    for (std::uint32_t m = graph_.letters(node) & rack_mask_; m != 0; m &= m - 1) {
      const int letter = __builtin_ctz(m);
      take(letter);
      word_[length] = static_cast<char>('A' + letter);
      left_part(sink, length + 1, graph_.child(node, letter), room - 1);
      give_back(letter);
    }
  }

  // Goes on with the word at square `pos` of the line, `length` letters
  // laid so far (from square pos - length), `tiles` of them new.
  template <class Sink>
  void extend(Sink& sink, int pos, std::uint32_t node, int length, int tiles, int points, int factor,
              int cross_points, bool contact, bool centre) {
    if (pos < kSide && line_->square[pos].letter >= 0) {
      const Square& s = line_->square[pos];
      if (s.forbidden) return;
      const std::uint32_t next = graph_.child(node, s.letter);
      if (next == kNoNode) return;
      word_[length] = static_cast<char>('A' + s.letter);
      extend(sink, pos + 1, next, length + 1, tiles, points + kValues.of[s.letter], factor,
             s.cross ? cross_points + s.cross_points : cross_points, contact || s.cross, centre);
      return;
    }
    // An empty square or the edge: the word may end here.
    if (pos > anchor_ && graph_.word_ends(node) && (contact || first_play_) && (centre || !first_play_)) {
      int score = points * factor + cross_points;
      if (tiles == kRack) score += kBonus;
      sink.offer(word_, length, pos - length, line_index_, direction_, score, tiles);
    }
    if (pos == kSide) return;
    const Square& s = line_->square[pos];
    for (std::uint32_t m = graph_.letters(node) & rack_mask_ & s.allowed; m != 0; m &= m - 1) {
      const int letter = __builtin_ctz(m);
      const int value = kValues.of[letter];
      take(letter);
      word_[length] = static_cast<char>('A' + letter);
      extend(sink, pos + 1, graph_.child(node, letter), length + 1, tiles + 1, points + value * s.letter_factor,
             s.word_factor != 0 ? s.word_factor : factor, s.cross ? cross_points + s.cross_points + value : cross_points,
             contact || s.cross, centre || s.centre);
      give_back(letter);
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
  int letter_[kBoardCells];
  char premium_[kBoardCells];
  int count_[26] = {};
  std::uint32_t rack_mask_ = 0;
  int rack_tiles_ = 0;
  bool first_play_ = false;

  const Line* line_ = nullptr;
  int line_index_ = 0;
  char direction_ = 'A';
  int anchor_ = 0;
  char word_[kSide + 1] = {};
};

void fill_move(Move& move, const char* word, int length, int start, int line, char direction, int points,
               int tiles) {
  move.direction = direction;
  move.column = direction == 'A' ? start : line;
  move.row = direction == 'A' ? line : start;
  std::memcpy(move.word, word, static_cast<std::size_t>(length));
  move.word[length] = '\0';
  move.points = static_cast<std::int16_t>(points);
  move.tiles_used = tiles;
}

struct AllPlays {
  std::vector<Move>& out;
  void offer(const char* word, int length, int start, int line, char direction, int points, int tiles) {
    fill_move(out.emplace_back(), word, length, start, line, direction, points, tiles);
  }
};

struct BestPlay {
  std::optional<Move> best;
  void offer(const char* word, int length, int start, int line, char direction, int points, int tiles) {
    if (best && points < best->points) return;
    Move move;
    fill_move(move, word, length, start, line, direction, points, tiles);
    if (!best || move_order(move, *best)) best = move;
  }
};

}  // namespace

bool move_before(const Move& a, const Move& b) { return move_order(a, b); }

void all_moves(const WordGraph& graph, const char* board, const char* rack, std::vector<Move>& out) {
  out.clear();
  Generator generator(graph, board, rack);
  AllPlays sink{out};
  generator.run(sink);
}

std::optional<Move> best_move(const WordGraph& graph, const char* board, const char* rack) {
  Generator generator(graph, board, rack);
  BestPlay sink;
  generator.run(sink);
  return sink.best;
}
