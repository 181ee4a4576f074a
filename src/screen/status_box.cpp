/*
 * A framed box with the caller's name, port and speed is drawn on the local console. The frame
 * goes first, its blank middle rows clearing old contents, and the fields are then written inside
 * it.
 */
#include "screen/status_box.h"

#include <cstring>
#include <string>

#include "platform/console.h"
#include "store/caller.h"

namespace {

constexpr int kLeft = 58;
constexpr int kTop = 20;
constexpr int kFrameColor = 1;    // blue
constexpr int kContentColor = 3;  // cyan

// Always 22 characters wide: from column 58 the right border lands on column 79.
std::string frame_line(char left, char fill, char right) {
  std::string line(1, left);
  line.append(20, fill);
  line.push_back(right);
  return line;
}

// A text field of the caller's record, up to its terminator or its end.
std::string field(const char* text, std::size_t size) { return std::string(text, strnlen(text, size)); }

}  // namespace

void show_status_box(LocalConsole& c, const CallerInfo& caller, char drop_kind) {
  c.go_to(kLeft, kTop);
  c.set_color(kFrameColor);
  c.print(frame_line('\xc9', '\xcd', '\xbb'));
  c.go_to(kLeft, kTop + 1);
  c.print(frame_line('\xba', ' ', '\xba'));
  c.go_to(kLeft, kTop + 2);
  c.print(frame_line('\xba', ' ', '\xba'));
  c.go_to(kLeft, kTop + 3);
  c.print(frame_line('\xc8', '\xcd', '\xbc'));

  c.set_color(kContentColor);
  c.go_to(kLeft + 2, kTop + 1);
  // Text starts at column 60, so 19 characters end at column 78, just short of the border.
  c.print(field(caller.name, sizeof caller.name).substr(0, 19));

  std::string port = field(caller.port, sizeof caller.port);
  c.go_to(kLeft + 2, kTop + 2);
  // For other kinds the port's place stays blank, but the speed is still shown.
  if (drop_kind == 'W' || drop_kind == 'P') {
    c.print("Comm" + port);
  } else if (drop_kind == 'D') {
    c.print(port);
  }
  c.go_to(70, kTop + 2);
  c.print(field(caller.speed, sizeof caller.speed));
}
