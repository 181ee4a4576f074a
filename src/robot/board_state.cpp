// What the move generator knows of a board, kept with it: for each square
// and each direction of play, the letters a tile may take there (those whose
// run across the line is a word) and the points that run adds, or for a
// board letter its run's points and whether it is a word; the premium while
// the square is empty; whether it is an anchor. A tile laid changes only the
// runs through it: in its column and its row, the letters of the run it
// joins and the empty square at each end (which are also the squares that
// become anchors), so apply() works those out again and nothing else. Every
// square it changes is first written to the journal, which undo() plays
// back.
#include <cstring>
#include <utility>

#include "robot/graph_nodes.h"
#include "robot/move_gen.h"
#include "rules/placement.h"
#include "rules/scoring.h"

namespace {

constexpr int kOddLetter = 26;  // a cell above the digits that is no capital

int letter_of(char cell) {
  if (cell >= 'A' && cell <= 'Z') return cell - 'A';
  return holds_letter(cell) ? kOddLetter : -1;
}

// The points of each letter, by letter_of(); none for kOddLetter.
const int* letter_values() {
  static const struct Values {
    int of[kOddLetter + 1] = {};
    Values() {
      for (int i = 0; i < 26; ++i) of[i] = letter_value(static_cast<char>('A' + i));
    }
  } values;
  return values.of;
}

int value_of(int letter) { return letter_values()[letter]; }

// The premium of an empty square's cell: a letter premium 2 or 3 ('2',
// '3'), or a word premium that sets the word's factor to 2 or 3 ('4', '5').
void set_premium(char cell, BoardState::Square& s) {
  switch (cell) {
    case '2': s.letter_factor = 2; break;
    case '3': s.letter_factor = 3; break;
    case '4': s.word_factor = 2; break;
    case '5': s.word_factor = 3; break;
    default: break;
  }
}

// Each cell's square as the cell alone makes it, by the cell's byte: its
// letter, or for an empty square its premium and every letter allowed; in
// [1] the same for an anchor.
const BoardState::Square (*squares_of_cells())[256] {
  static const struct Squares {
    BoardState::Square of[2][256];
    Squares() {
      for (int c = 0; c < 256; ++c) {
        const char cell = static_cast<char>(c);
        BoardState::Square& s = of[0][c];
        s.letter = static_cast<std::int8_t>(letter_of(cell));
        if (s.letter < 0) {
          s.allowed = kLetterMask;
          set_premium(cell, s);
        }
        of[1][c] = s;
        of[1][c].anchor = s.letter < 0;
      }
    }
  } squares;
  return squares.of;
}

}  // namespace

BoardState::BoardState(const WordGraph& graph, const char* board) : graph_(&graph) {
  std::memcpy(cells_, board, kBoardCells);
  cells_[kBoardCells] = '\0';
  // A whole board is read run by run: each run of letters across is looked
  // up once for all its letters and the two empty squares at its ends
  // (refresh() does the same square by square, for the few a play changes).
  // Every square is first written as its cell alone makes it (its letter,
  // or its premium and any letter allowed) and whether it is an anchor;
  // then the runs change the squares they lie on and those beside them.
  const Square(*const of_cell)[256] = squares_of_cells();
  // The letters of the lines across: [0] the columns (the runs across an
  // Across play), [1] the rows; position t of line k at k * 15 + t.
  std::int8_t letters[2][kBoardCells];
  std::uint16_t in_row[kSide] = {};     // bit column: the square holds a letter
  std::uint16_t in_column[kSide] = {};  // bit row
  for (int row = 0, cell = 0; row < kSide; ++row) {
    for (int column = 0; column < kSide; ++column, ++cell) {
      const std::int8_t letter = of_cell[0][static_cast<unsigned char>(cells_[cell])].letter;
      letters[0][column * kSide + row] = letter;
      letters[1][cell] = letter;
      if (letter >= 0) {
        in_row[row] = static_cast<std::uint16_t>(in_row[row] | 1u << column);
        in_column[column] = static_cast<std::uint16_t>(in_column[column] | 1u << row);
      }
    }
  }
  // An anchor is an empty square with a letter beside it in its row or its
  // column (or the centre while it is empty).
  constexpr unsigned kLine = (1u << kSide) - 1;
  for (int i = 0; i < kSide; ++i) {
    const unsigned row_near = in_row[i] << 1 | in_row[i] >> 1 | (i > 0 ? in_row[i - 1] : 0u) |
                              (i < kSide - 1 ? in_row[i + 1] : 0u);
    const unsigned column_near = in_column[i] << 1 | in_column[i] >> 1 | (i > 0 ? in_column[i - 1] : 0u) |
                                 (i < kSide - 1 ? in_column[i + 1] : 0u);
    anchors_[0][i] = static_cast<std::uint16_t>(row_near & ~unsigned{in_row[i]} & kLine);
    anchors_[1][i] = static_cast<std::uint16_t>(column_near & ~unsigned{in_column[i]} & kLine);
  }
  if (first_play()) mark_anchor(kCentreCell, true);
  for (int line = 0; line < kSide; ++line) {
    for (int pos = 0; pos < kSide; ++pos) {
      squares_[0][line * kSide + pos] =
          of_cell[(anchors_[0][line] >> pos) & 1][static_cast<unsigned char>(cells_[cell_of(pos, line)])];
      squares_[1][line * kSide + pos] =
          of_cell[(anchors_[1][line] >> pos) & 1][static_cast<unsigned char>(cells_[cell_of(line, pos)])];
    }
  }
  squares_[0][kCentreCell].centre = true;
  squares_[1][(kCentreCell % kSide) * kSide + kCentreCell / kSide].centre = true;

  const graph_nodes::Nodes nodes(graph);
  const WordGraph::Starts& starts = graph.starts();
  const int* const values = letter_values();
  for (int d = 0; d < 2; ++d) {
    // For Across plays the runs across lie in the columns; for Down plays,
    // in the rows. Position t of cross line k is square t * 15 + k of the
    // lines of play (row t of column k, or column t of row k).
    for (int k = 0; k < kSide; ++k) {
      const unsigned occupied = d == 0 ? in_column[k] : in_row[k];
      if (occupied == 0) continue;
      const std::int8_t* const run = &letters[d][k * kSide];
      auto square_at = [&](int t) -> Square& { return squares_[d][t * kSide + k]; };
      // The runs: start, end (past the last), points, whether one holds a
      // letter no word has, the node the run leads to from the root
      // (kNoNode when it is no word's start).
      struct Run {
        int start, end, points;
        bool odd;
        std::uint32_t node;
      };
      Run runs[(kSide + 1) / 2];
      int count = 0;
      for (unsigned m = occupied; m != 0;) {
        const int start = __builtin_ctz(m);
        const int length = __builtin_ctz(~(m >> start));
        m &= ~(((1u << length) - 1) << start);
        Run& r = runs[count++];
        r.start = start;
        r.end = start + length;
        r.points = 0;
        r.odd = false;
        for (int t = start; t < r.end; ++t) {
          r.points += values[run[t]];
          r.odd |= run[t] == kOddLetter;
        }
        if (r.odd) {
          r.node = kNoNode;
        } else {
          // From the node after its first one or two letters.
          int t = start + (length > 1 ? 2 : 1);
          r.node = length > 1 ? starts.two[run[start] * 26 + run[start + 1]] : starts.one[run[start]];
          for (; t < r.end; ++t) r.node = nodes.step(r.node, run[t]);
        }
        if (length > 1) {
          const bool word = (nodes.header(r.node) & kWordEnds) != 0;
          for (int t = start; t < r.end; ++t) {
            Square& s = square_at(t);
            if (run[t] == kOddLetter) continue;
            s.cross = true;
            s.cross_points = static_cast<std::int16_t>(r.points);
            s.forbidden = !word;
          }
        }
        if (r.odd) {
          for (int t = start; t < r.end; ++t) {
            if (run[t] == kOddLetter) square_at(t).forbidden = true;
          }
        }
      }
      // The letters a tile may take on an empty square between the runs
      // `before` and `after` (either may be missing): those whose run
      // across, the letters before, the tile's and the letters after, is a
      // word. A lone board letter on one side alone is answered by the
      // graph's two-letter words; otherwise only the letters that begin a
      // word with the two letters next to them are walked to the run's end.
      auto ends_a_word = [&](std::uint32_t from, int u, int end) {
        for (; u < end && from != kNoNode; ++u) from = nodes.step(from, run[u]);
        return (nodes.header(from) & kWordEnds) != 0;
      };
      auto allowed_between = [&](const Run* before, const Run* after) -> std::uint32_t {
        if ((before != nullptr && before->node == kNoNode) || (after != nullptr && after->odd)) return 0;
        std::uint32_t allowed = 0;
        if (before == nullptr) {
          const int first = run[after->start];
          if (after->end - after->start == 1) return starts.before[first];
          for (std::uint32_t m = starts.before_two[first * 26 + run[after->start + 1]]; m != 0; m &= m - 1) {
            const int letter = __builtin_ctz(m);
            if (ends_a_word(starts.two[letter * 26 + first], after->start + 1, after->end)) allowed |= 1u << letter;
          }
          return allowed;
        }
        if (before->end - before->start == 1) {
          const int first = run[before->start];
          if (after == nullptr) return starts.after[first];
          for (std::uint32_t m = starts.between_two[first * 26 + run[after->start]]; m != 0; m &= m - 1) {
            const int letter = __builtin_ctz(m);
            if (ends_a_word(starts.two[first * 26 + letter], after->start, after->end)) allowed |= 1u << letter;
          }
          return allowed;
        }
        const std::uint32_t node = before->node;
        const std::uint32_t header = nodes.header(node);
        const int after_start = after ? after->start : 0;
        const int after_end = after ? after->end : 0;
        for (std::uint32_t m = header & kLetterMask; m != 0; m &= m - 1) {
          const int letter = __builtin_ctz(m);
          if (ends_a_word(nodes.child(node, header, letter), after_start, after_end)) allowed |= 1u << letter;
        }
        return allowed;
      };
      // The empty squares beside a run: after one, before one, or between two.
      for (int i = 0; i <= count; ++i) {
        const Run* before = i > 0 ? &runs[i - 1] : nullptr;
        const Run* after = i < count ? &runs[i] : nullptr;
        if (before != nullptr && before->end < kSide) {
          const int t = before->end;
          if (after == nullptr || after->start > t + 1) after = nullptr;
          Square& s = square_at(t);
          s.cross = true;
          s.allowed = allowed_between(before, after);
          s.cross_points = static_cast<std::int16_t>(before->points + (after ? after->points : 0));
          if (after != nullptr) continue;
          after = i < count ? &runs[i] : nullptr;
        }
        if (after != nullptr && after->start > 0 && (before == nullptr || before->end < after->start - 1)) {
          Square& s = square_at(after->start - 1);
          s.cross = true;
          s.allowed = allowed_between(nullptr, after);
          s.cross_points = static_cast<std::int16_t>(after->points);
        }
      }
    }
  }
}

void BoardState::mark_anchor(int cell, bool anchor) {
  const int column = cell % kSide;
  const int row = cell / kSide;
  const auto across = static_cast<std::uint16_t>(1u << column);
  const auto down = static_cast<std::uint16_t>(1u << row);
  anchors_[0][row] = static_cast<std::uint16_t>(anchor ? anchors_[0][row] | across : anchors_[0][row] & ~across);
  anchors_[1][column] = static_cast<std::uint16_t>(anchor ? anchors_[1][column] | down : anchors_[1][column] & ~down);
}

bool BoardState::operator==(const BoardState& other) const {
  if (std::memcmp(cells_, other.cells_, kBoardCells) != 0) return false;
  if (std::memcmp(anchors_, other.anchors_, sizeof anchors_) != 0) return false;
  for (int d = 0; d < 2; ++d) {
    for (int i = 0; i < kBoardCells; ++i) {
      if (!(squares_[d][i] == other.squares_[d][i])) return false;
    }
  }
  return true;
}

int BoardState::letter_at(int column, int row) const {
  if (column < 0 || column >= kSide || row < 0 || row >= kSide) return -1;
  return letter_of(cells_[cell_of(column, row)]);
}

void BoardState::refresh(int cell) {
  const int column = cell % kSide;
  const int row = cell / kSide;
  Square s;
  s.letter = static_cast<std::int8_t>(letter_of(cells_[cell]));
  s.centre = cell == kCentreCell;
  if (s.letter < 0) {
    s.anchor = (s.centre && first_play()) || letter_at(column - 1, row) >= 0 || letter_at(column + 1, row) >= 0 ||
               letter_at(column, row - 1) >= 0 || letter_at(column, row + 1) >= 0;
    set_premium(cells_[cell], s);
  }
  // Along a row the run across is the column's, and the other way round.
  Square across = s;
  cross_of(column, row, 0, 1, across);
  Square down = s;
  cross_of(column, row, 1, 0, down);
  squares_[0][cell] = across;
  squares_[1][column * kSide + row] = down;
  mark_anchor(cell, s.anchor);
}

// The run of letters through (column, row), stepping (dc, dr): what it
// allows on an empty square, what it scores.
void BoardState::cross_of(int column, int row, int dc, int dr, Square& s) const {
  const WordGraph& graph = *graph_;
  if (s.letter == kOddLetter) {
    s.forbidden = true;
    return;
  }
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
    if (s.letter < 0) s.allowed = kLetterMask;
    return;
  }
  s.cross = true;
  int points = 0;
  bool odd = false;
  std::uint32_t node = graph.root();
  for (int c = before_column, r = before_row; c != column || r != row; c += dc, r += dr) {
    const int letter = letter_at(c, r);
    points += value_of(letter);
    odd |= letter == kOddLetter;
    if (node != kNoNode && !odd) node = graph.child(node, letter);
  }
  char after[kSide];
  int after_length = 0;
  for (int c = column + dc, r = row + dr; c != after_column + dc || r != after_row + dr; c += dc, r += dr) {
    const int letter = letter_at(c, r);
    points += value_of(letter);
    odd |= letter == kOddLetter;
    after[after_length++] = static_cast<char>(letter);
  }
  if (odd) node = kNoNode;
  auto ends_a_word = [&](std::uint32_t from) {
    for (int i = 0; i < after_length && from != kNoNode; ++i) from = graph.child(from, after[i]);
    return from != kNoNode && graph.word_ends(from);
  };
  if (s.letter >= 0) {
    s.cross_points = static_cast<std::int16_t>(points + value_of(s.letter));
    s.forbidden = node == kNoNode || !ends_a_word(graph.child(node, s.letter));
    return;
  }
  s.cross_points = static_cast<std::int16_t>(points);
  if (node == kNoNode) return;
  for (std::uint32_t m = graph.letters(node); m != 0; m &= m - 1) {
    const int letter = __builtin_ctz(m);
    if (ends_a_word(graph.child(node, letter))) s.allowed |= 1u << letter;
  }
}

bool BoardState::apply(const Move& move, char* tiles_laid) {
  const int length = static_cast<int>(strnlen(move.word, sizeof move.word - 1));
  if ((move.direction != 'A' && move.direction != 'D') || length == 0 ||
      !fits(move.column, move.row, move.direction, length)) {
    return false;
  }
  int laid[kSide];
  int tiles = 0;
  for (int i = 0; i < length; ++i) {
    const char letter = move.word[i];
    const int cell = letter_cell(move.column, move.row, move.direction, i);
    if (letter < 'A' || letter > 'Z') return false;
    if (holds_letter(cells_[cell])) {
      if (cells_[cell] != letter) return false;
    } else {
      laid[tiles++] = cell;
    }
  }
  char was[kSide];
  for (int i = 0; i < tiles; ++i) {
    was[i] = cells_[laid[i]];
    const int at = laid[i] - move.column - move.row * kSide;
    const char letter = move.word[move.direction == 'A' ? at : at / kSide];
    cells_[laid[i]] = letter;
    if (tiles_laid != nullptr) tiles_laid[i] = letter;
  }
  if (tiles_laid != nullptr) tiles_laid[tiles] = '\0';

  // Every square of the runs through a tile laid, and the empty square at
  // each end of them.
  bool changed[kBoardCells] = {};
  for (int i = 0; i < tiles; ++i) {
    const int column = laid[i] % kSide;
    const int row = laid[i] / kSide;
    for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
      int c = column, r = row;
      while (letter_at(c - dc, r - dr) >= 0) c -= dc, r -= dr;
      if (c - dc >= 0 && r - dr >= 0) changed[cell_of(c - dc, r - dr)] = true;
      for (; c < kSide && r < kSide; c += dc, r += dr) {
        changed[cell_of(c, r)] = true;
        if (letter_at(c, r) < 0) break;
      }
    }
  }
  marks_.push_back(static_cast<std::uint32_t>(journal_.size()));
  for (int cell = 0; cell < kBoardCells; ++cell) {
    if (!changed[cell]) continue;
    Saved& saved = journal_.emplace_back();
    saved.cell = static_cast<std::uint8_t>(cell);
    saved.was = cells_[cell];
    for (int i = 0; i < tiles; ++i) {
      if (laid[i] == cell) saved.was = was[i];
    }
    saved.across = squares_[0][cell];
    saved.down = squares_[1][(cell % kSide) * kSide + cell / kSide];
    refresh(cell);
  }
  return true;
}

void BoardState::undo() {
  if (marks_.empty()) return;
  const std::size_t mark = marks_.back();
  marks_.pop_back();
  while (journal_.size() > mark) {
    const Saved& saved = journal_.back();
    cells_[saved.cell] = saved.was;
    squares_[0][saved.cell] = saved.across;
    mark_anchor(saved.cell, saved.across.anchor);
    squares_[1][(saved.cell % kSide) * kSide + saved.cell / kSide] = saved.down;
    journal_.pop_back();
  }
}

int tiles_of(const BoardState& state, const Move& move, char* out) {
  int tiles = 0;
  for (int i = 0; i < kSide && move.word[i] != '\0'; ++i) {
    const int column = move.direction == 'A' ? move.column + i : move.column;
    const int row = move.direction == 'A' ? move.row : move.row + i;
    if (column >= kSide || row >= kSide) break;
    if (!holds_letter(state.cells()[cell_of(column, row)])) out[tiles++] = move.word[i];
    if (tiles == 7) break;
  }
  out[tiles] = '\0';
  return tiles;
}
