// The expert robot's leave values: what the tiles a move keeps on the rack
// are worth to the player's later moves, in points. The expert plays the
// move of the highest equity, its points plus the value of its leave.
//
// The table's form: for each phase of the bag (tiles in the bag when the
// move is made: 40 or more, 15 to 39, 1 to 14, none), a value for
//   - each letter kept once, twice, or three times or more (26 x 3);
//   - each pair of different letters kept together (325);
//   - the balance: so many vowels (A E I O U) and so many consonants kept,
//     0 to 7 tiles in all (36), which also carries how many tiles are kept;
// and a leave is worth the sum of its values. Singles, duplicates and pairs
// learn well from a few million decisions (a pair is met in about one leave
// in a hundred); whole leaves, of which there are thousands, would not. The
// phases let the value of a tile change as the bag runs out: a Q or a rack
// of vowels kept when few tiles remain to draw costs more than early on.
//
// The values are learned by self-play of this game's tiles (98, no blanks,
// drawn by the door's rule that picks among the letters still in the bag
// rather than among the tiles), board and scoring, on the sample English
// list: the least-squares fit of the points each player made in its next
// two moves to the features of the tiles it kept (tools/robot/train_leaves,
// which writes the table with the command and seed that made it).
//
// The file. Text, one item a line, '#' lines are notes:
//   VORMELIN LEAVES 1
//   tiles  <26 counts, A to Z>     the game's bag the table was learned for
//   values <26 letter values>      and its letter values
//   <phase 1-4> <feature> <value>  every feature once, in the table's order:
//                                  per phase the singles (E, EE, EEE, letter
//                                  by letter), the pairs (AB, AC, ..., YZ),
//                                  the balances (v0c0, v0c1, ..., v7c0)
//   check <16 hex digits>          XXH3 of every byte before this line
//                                  (CRs dropped, so DOS line ends do)
// The loader refuses the whole file when anything is off: a damaged line, a
// feature missing, repeated or out of order, a value that is not a number
// or beyond 1,000 points either way (single values run large:
// a letter's value and the balance its tile adds to overlap, and only their
// sums count), a check that does not match, or a table
// learned for another bag or other letter values. The caller then falls
// back to the strong robot and says why.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kLeaveTableFile = "robot_leaves.txt";

inline constexpr int kLeavePhases = 4;
inline constexpr int kLeaveSingles = 26 * 3;
inline constexpr int kLeavePairs = 26 * 25 / 2;
inline constexpr int kLeaveBalances = 36;
inline constexpr int kPhaseFeatures = kLeaveSingles + kLeavePairs + kLeaveBalances;
inline constexpr int kLeaveFeatures = kLeavePhases * kPhaseFeatures;
// A leave of up to 7 tiles has at most 7 singles, 21 pairs and 1 balance.
inline constexpr int kMaxLeaveFeatures = 29;

// The phase (0 to 3) of a bag holding this many tiles.
int leave_phase(int tiles_in_bag);
// The features of a leave, as indices into the table (0 to kLeaveFeatures
// - 1): `counts` holds how many of each letter A to Z are kept. Returns how
// many it wrote to `out`.
int leave_features(const int (&counts)[26], int tiles_in_bag, int* out);
// The name of a feature in the file ("EE", "QU", "v2c3"), without its phase.
std::string leave_feature_name(int feature);

class LeaveTable {
 public:
  LeaveTable() : weights_(kLeaveFeatures, 0.0) {}
  explicit LeaveTable(std::vector<double> weights) : weights_(std::move(weights)) {
    weights_.resize(kLeaveFeatures, 0.0);
  }
  // The value of keeping these tiles (counts of A to Z).
  double value(const int (&counts)[26], int tiles_in_bag) const;
  // The value of keeping a rack's tiles (capitals; anything else is an
  // empty position).
  double value_of_rack(std::string_view rack, int tiles_in_bag) const;
  const std::vector<double>& weights() const { return weights_; }

 private:
  std::vector<double> weights_;
};

// The table of a file's text, or nothing with `why` saying what is wrong.
std::optional<LeaveTable> parse_leave_table(std::string_view text, std::string* why);
// The file's text of a table, with these note lines (each written after
// "# ") first.
std::string leave_table_text(const LeaveTable& table, const std::vector<std::string>& notes);
// The table in the file at `path`, or nothing with `why` saying why (the
// file is missing or unreadable, or parse_leave_table() refused it).
std::optional<LeaveTable> load_leave_table(std::string_view path, std::string* why);
