/*
 * Writes a board and rack as one line of text and reads such lines back, checking each character's
 * range but not the tile counts.
 */
#include "robot/positions.h"

#include <algorithm>
#include <cstring>

#include "store/record.h"

namespace {

bool board_cell(char c) { return (c >= '0' && c <= '5') || (c >= 'A' && c <= 'Z'); }
bool rack_tile(char c) { return c == '0' || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string position_line(const char* board, const char* rack) {
  return std::string(board, kBoardCells) + " " + std::string(rack, 7);
}

// On false, `out` still holds the positions read before the bad line.
bool read_positions(std::string_view text, std::vector<Position>& out) {
  out.clear();
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // Without a final newline `end` is the text's size, and end + 1 would overrun it.
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    // 225 cells, a blank and 7 tiles make 233 characters, which the indexing below relies on.
    if (line.size() != kBoardCells + 8 || line[kBoardCells] != ' ') return false;
    // Zero-filled, so board[225] and rack[7] stay NUL.
    Position p;
    for (int i = 0; i < kBoardCells; ++i) {
      if (!board_cell(line[static_cast<std::size_t>(i)])) return false;
      p.board[i] = line[static_cast<std::size_t>(i)];
    }
    for (int i = 0; i < 7; ++i) {
      if (!rack_tile(line[static_cast<std::size_t>(kBoardCells + 1 + i)])) return false;
      p.rack[i] = line[static_cast<std::size_t>(kBoardCells + 1 + i)];
    }
    out.push_back(p);
  }
  return true;
}
