// A small ANSI terminal for tests: an 80 x 25 grid of code page 437 bytes
// with their colours, fed with what the door sends the caller, so a test can
// ask what the caller's screen shows at a row and column.
//
// Understood: ESC [ r ; c H (and f), ESC [ n A/B/C/D, ESC [ 2J, ESC [ K,
// ESC [ ... m (0 reset, 1 bold, 5 blink, 30-37, 39, 40-47, 49), CR, LF,
// backspace, and plain bytes. Other sequences are skipped. Writing past
// column 80 wraps to the next row; moving down past row 25 scrolls.
#pragma once

#include <array>
#include <string>
#include <string_view>

struct ScreenCell {
  unsigned char ch = ' ';
  unsigned char fg = 7;  // 0 to 7, ANSI order (1 red, 2 green, 3 yellow, 4 blue ...)
  unsigned char bg = 0;
  bool bold = false;
  bool blink = false;
  bool operator==(const ScreenCell&) const = default;
};

class AnsiScreen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  // `clear_homes`: ESC [ 2J also puts the cursor home, as ANSI.SYS and the
  // BBS terminals that follow it do; xterm-type terminals (PuTTY, telnet
  // clients, tmux) clear the screen and leave the cursor where it was.
  explicit AnsiScreen(bool clear_homes = true);
  void feed(std::string_view bytes);

  // Rows and columns count from 1.
  const ScreenCell& at(int column, int row) const;
  // The characters of one row, or of columns [from, to] of it.
  std::string row_text(int row, int from = 1, int to = kColumns) const;
  // True when every cell of the rectangle is a blank on black.
  bool blank(int left, int top, int right, int bottom) const;
  int column() const { return column_; }
  int row() const { return row_; }
  // The current colours, as the next written byte would get them.
  const ScreenCell& pen() const { return pen_; }

 private:
  void put(unsigned char c);
  void line_feed();
  void csi(std::string_view params, char final_byte);

  std::array<std::array<ScreenCell, kColumns>, kRows> cells_{};
  ScreenCell pen_{};
  int column_ = 1;
  int row_ = 1;
  bool clear_homes_ = true;
  // A sequence cut between two feeds is kept until its end arrives.
  std::string pending_;
};
