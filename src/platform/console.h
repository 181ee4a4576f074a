// The sysop's local console: the screen of the machine the door runs on,
// never the caller's line.
//
// The door keeps the console as an 80 x 25 character screen in memory (tests
// read it back). When the environment variable VORMELIN_CONSOLE names a file
// or terminal device (for example a spare virtual console or a tmux pane's
// tty), every console change is also sent there as ANSI text, so the sysop
// can watch who is in the door. Without it nothing leaves memory: under a pty
// the door's standard error is the caller's line, so it is never used.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

class LocalConsole {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  LocalConsole();
  virtual ~LocalConsole();

  void clear();
  // Column and row count from 1, as on the caller's screen.
  void go_to(int column, int row);
  // Text colour by the PC colour number (1 blue, 3 cyan, ...).
  void set_color(int color);
  // Prints at the cursor; bytes are code page 437, no line breaks expected.
  void print(std::string_view text);
  // A note for the sysop (a missing art file and the like), kept in a list
  // and shown on the bottom row.
  void note(std::string_view text);

  // What the in-memory screen shows on one row (1 to 25), 80 bytes.
  std::string row_text(int row) const;
  int color_at(int column, int row) const;
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  void mirror(std::string_view ansi);

  std::array<std::array<char, kColumns>, kRows> cells_{};
  std::array<std::array<unsigned char, kColumns>, kRows> colors_{};
  int column_ = 1;
  int row_ = 1;
  int color_ = 7;
  std::vector<std::string> notes_;
  int mirror_fd_ = -1;
};
