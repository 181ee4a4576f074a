/*
 * Interprets a byte stream and keeps the screen it would leave. feed splits the bytes into control
 * bytes, escape sequences and characters; csi moves the cursor, erases cells or changes the pen,
 * and put stamps the pen's colours with a character into the grid. Cursor, pen and any unfinished
 * sequence last from one feed to the next, so output may arrive cut at any byte.
 */
#include "support/ansi_screen.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

AnsiScreen::AnsiScreen(bool clear_homes) : clear_homes_(clear_homes) {}

namespace {

// A missing number comes out as -1, so "5;" gives {5, -1} and an empty string gives {-1}; the
// result has at least one entry.
std::vector<int> numbers(std::string_view params) {
  std::vector<int> out;
  int value = -1;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value * 10) + (c - '0');
    } else if (c == ';') {
      out.push_back(value);
      value = -1;
    }
  }
  out.push_back(value);
  return out;
}

// Zero counts as missing too, so ESC [ 0 A moves up one row, just as ESC [ A does.
int arg(const std::vector<int>& n, std::size_t i, int fallback) {
  return (i < n.size() && n[i] > 0) ? n[i] : fallback;
}

}  // namespace

void AnsiScreen::feed(std::string_view bytes) {
  std::string data = pending_;
  data.append(bytes);
  pending_.clear();
  std::size_t i = 0;
  while (i < data.size()) {
    unsigned char c = static_cast<unsigned char>(data[i]);
    if (c == 27) {
      if (i + 1 >= data.size()) {
        // The byte after ESC decides what kind of sequence it is, so a lone ESC at the end waits
        // for the next feed.
        pending_ = data.substr(i);
        return;
      }
      if (data[i + 1] != '[') {  // a two-byte escape: skipped
        i += 2;
        continue;
      }
      // A byte from 0x40 to 0x7e ends the sequence: in ESC [ 1;31m the parameters are "1;31" and
      // the final byte is 'm'.
      std::size_t j = i + 2;
      while (j < data.size() && !(data[j] >= 0x40 && data[j] <= 0x7e)) ++j;
      if (j >= data.size()) {
        pending_ = data.substr(i);
        return;
      }
      csi(std::string_view(data).substr(i + 2, j - i - 2), data[j]);
      i = j + 1;
      continue;
    }
    if (c == '\r') {
      column_ = 1;
    } else if (c == '\n') {
      line_feed();
    } else if (c == 8) {
      column_ = std::max(1, column_ - 1);
    } else {
      put(c);
    }
    ++i;
  }
}

void AnsiScreen::line_feed() {
  if (row_ < kRows) {
    ++row_;
    return;
  }
  // The rotation brings the old top row to the bottom, where it must be blanked or it would show
  // again.
  std::rotate(cells_.begin(), cells_.begin() + 1, cells_.end());
  cells_.back().fill(ScreenCell{});
}

void AnsiScreen::put(unsigned char c) {
  // The wrap waits for the next character. After a write in column 80 the column is 81 and the row
  // unchanged, so a CR and LF sent then move down one row, not two.
  if (column_ > kColumns) {
    column_ = 1;
    line_feed();
  }
  ScreenCell& cell = cells_[row_ - 1][column_ - 1];
  cell = pen_;
  cell.ch = c;
  ++column_;
}

void AnsiScreen::csi(std::string_view params, char final_byte) {
  std::vector<int> n = numbers(params);
  switch (final_byte) {
    case 'H':
    case 'f':
      row_ = std::clamp(arg(n, 0, 1), 1, kRows);
      column_ = std::clamp(arg(n, 1, 1), 1, kColumns);
      break;
    case 'A':
      row_ = std::max(1, row_ - arg(n, 0, 1));
      break;
    case 'B':
      row_ = std::min(kRows, row_ + arg(n, 0, 1));
      break;
    case 'C':
      column_ = std::min(kColumns, column_ + arg(n, 0, 1));
      break;
    case 'D':
      // With a wrap pending the column is 81, so it is first brought back to 80; one step left
      // then gives 79.
      column_ = std::max(1, std::min(kColumns, column_) - arg(n, 0, 1));
      break;
    case 'J':
      if (arg(n, 0, 0) == 2) {
        ScreenCell blank_cell{};
        blank_cell.bg = pen_.bg;
        for (auto& row : cells_) row.fill(blank_cell);
        // On the BBS terminals (ANSI.SYS and its heirs) clearing the screen
        // also homes the cursor; on xterm-type terminals it stays put.
        if (clear_homes_) {
          row_ = 1;
          column_ = 1;
        }
      }
      break;
    case 'K':
      // With a wrap pending, this erases the cell in column 80.
      for (int col = std::min(column_, kColumns); col <= kColumns; ++col) {
        cells_[row_ - 1][col - 1] = ScreenCell{};
        cells_[row_ - 1][col - 1].bg = pen_.bg;
      }
      break;
    case 'm':
      for (int p : n) {
        // A bare ESC [ m arrives as a single -1 and so resets the pen as 0 does.
        if (p <= 0) {
          pen_ = ScreenCell{};
        } else if (p == 1) {
          pen_.bold = true;
        } else if (p == 5) {
          pen_.blink = true;
        } else if (p >= 30 && p <= 37) {
          pen_.fg = static_cast<unsigned char>(p - 30);
        } else if (p == 39) {
          pen_.fg = 7;
        } else if (p >= 40 && p <= 47) {
          pen_.bg = static_cast<unsigned char>(p - 40);
        } else if (p == 49) {
          pen_.bg = 0;
        }
      }
      break;
    default:
      break;
  }
}

const ScreenCell& AnsiScreen::at(int column, int row) const {
  // A position outside the grid reads the nearest edge cell, so row_text and blank cannot index
  // past the array.
  return cells_[std::clamp(row, 1, kRows) - 1][std::clamp(column, 1, kColumns) - 1];
}

std::string AnsiScreen::row_text(int row, int from, int to) const {
  std::string out;
  for (int col = from; col <= to; ++col) out.push_back(static_cast<char>(at(col, row).ch));
  return out;
}

bool AnsiScreen::blank(int left, int top, int right, int bottom) const {
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) {
      const ScreenCell& c = at(col, row);
      if (c.ch != ' ' || c.bg != 0) return false;
    }
  }
  return true;
}
