/*
 * Keeps the screen in memory as one grid of characters and one of colours, and sends each change
 * on as ANSI text to the descriptor opened from VORMELIN_CONSOLE. The cursor and current colour
 * are shared state: go_to and set_color change them, print stamps cells with them. note is built
 * from these same calls, so it reaches both memory and mirror.
 */
#include "platform/console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

LocalConsole::LocalConsole() {
  for (auto& row : cells_) row.fill(' ');
  for (auto& row : colors_) row.fill(7);
  if (const char* path = std::getenv("VORMELIN_CONSOLE"); path != nullptr && *path != '\0') {
    // A failed open leaves -1, which makes mirror return at once, so the grid works alone.
    mirror_fd_ = ::open(path, O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  }
}

LocalConsole::~LocalConsole() {
  if (mirror_fd_ >= 0) ::close(mirror_fd_);
}

void LocalConsole::mirror(std::string_view ansi) {
  if (mirror_fd_ < 0) return;
  // Best effort: the sysop's screen must never hold up the caller.
  ssize_t ignored = ::write(mirror_fd_, ansi.data(), ansi.size());
  (void)ignored;
}

void LocalConsole::clear() {
  for (auto& row : cells_) row.fill(' ');
  for (auto& row : colors_) row.fill(static_cast<unsigned char>(color_));
  column_ = 1;
  row_ = 1;
  mirror("\x1b[2J\x1b[H");
}

void LocalConsole::go_to(int column, int row) {
  column_ = column;
  row_ = row;
  char buf[32];
  std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", row, column);
  mirror(buf);
}

void LocalConsole::set_color(int color) {
  color_ = color & 15;
  // PC colour numbers run blue-green-red; ANSI runs red-green-blue.
  static const int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  char buf[32];
  // Colour 14 is 8 + 6, so it goes out as ESC[0;1;33m; the leading 0 drops the bold an earlier
  // bright colour left on.
  std::snprintf(buf, sizeof buf, "\x1b[0;%s3%dm", (color_ & 8) ? "1;" : "", kAnsi[color_ & 7]);
  mirror(buf);
}

void LocalConsole::print(std::string_view text) {
  for (char c : text) {
    // Text past column 80 is not wrapped: the grid drops it while the column counts on.
    if (row_ >= 1 && row_ <= kRows && column_ >= 1 && column_ <= kColumns) {
      cells_[row_ - 1][column_ - 1] = c;
      colors_[row_ - 1][column_ - 1] = static_cast<unsigned char>(color_);
    }
    ++column_;
  }
  mirror(text);
}

void LocalConsole::note(std::string_view text) {
  notes_.emplace_back(text);
  int keep_column = column_, keep_row = row_, keep_color = color_;
  go_to(1, kRows);
  set_color(14);
  std::string line(text.substr(0, kColumns));
  // Padding to the full row wipes a longer earlier note.
  line.resize(kColumns, ' ');
  print(line);
  set_color(keep_color);
  go_to(keep_column, keep_row);
}

std::string LocalConsole::row_text(int row) const {
  if (row < 1 || row > kRows) return std::string(kColumns, ' ');
  return std::string(cells_[row - 1].data(), kColumns);
}

int LocalConsole::color_at(int column, int row) const {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return 0;
  return colors_[row - 1][column - 1];
}
