// Writing to the caller: formatted print, raw blocks, cursor positioning and
// the stored colour and cursor sequences every screen uses.
#pragma once

#include <string>
#include <string_view>

struct Screen;

// Black background, clear, cursor home, attributes off then bold. The
// cursor is sent home after the clear because xterm-type terminals (PuTTY,
// telnet clients, tmux) clear without moving it; where the clear already
// homed it, the move changes nothing.
inline constexpr const char ANSI_CLS[] = "\x1b[40m\x1b[2J\x1b[H\x1b[0;1m";
inline constexpr const char ANSI_YELLOW[] = "\x1b[1;33m";
inline constexpr const char ANSI_CYAN[] = "\x1b[0;36m";
inline constexpr const char ANSI_MAGENTA[] = "\x1b[0;35m";
inline constexpr const char ANSI_GREEN[] = "\x1b[0;32m";
inline constexpr const char ANSI_RED[] = "\x1b[0;31m";
inline constexpr const char ANSI_BLINK_RED[] = "\x1b[5;31m";
inline constexpr const char ANSI_TILE[] = "\x1b[41;33;1m";
inline constexpr const char ANSI_PLAIN_BLACK[] = "\x1b[0;40m";
inline constexpr const char ANSI_RESET[] = "\x1b[0;0m";
inline constexpr const char ANSI_DOWN1[] = "\x1b[1B";
inline constexpr const char ANSI_RIGHT1[] = "\x1b[1C";
inline constexpr const char ANSI_LEFT2[] = "\x1b[2D";
inline constexpr const char ANSI_LEFT7[] = "\x1b[7D";
inline constexpr const char ANSI_RIGHT2[] = "\x1b[2C";
inline constexpr const char ANSI_LEFT30[] = "\x1b[30D";
inline constexpr const char BLANK_74[] =
    "                                                                          ";
inline constexpr const char BLANK_80[] =
    "                                                                                ";

static_assert(sizeof BLANK_74 == 75 && sizeof BLANK_80 == 81);

// printf-style output to the caller (%s, %c, %d, %i with widths).
void print(Screen& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Writes exactly these bytes (a stored sequence or a screen buffer).
void send_raw(Screen& s, std::string_view bytes);
// Moves the caller's cursor: column text first, row text second, each at most
// three characters, sent unchanged as ESC [ row ; column H.
void ansi_goto(Screen& s, const char* column, const char* row);
// The same with numbers, for callers that compute a position.
void ansi_goto(Screen& s, int column, int row);
// Erases a prompt line: goto, BLANK_74, goto again.
void erase_line(Screen& s, int column, int row);

// One menu choice: its hot-key letter in yellow, the rest in cyan.
void menu_choice(Screen& s, const char* key, const char* rest);
// The prompt of a game screen's menu: row 1 cleared, the text in yellow.
void menu_prompt(Screen& s, const char* text);

inline char fold_lower(int key) {
  return (key >= 'A' && key <= 'Z') ? static_cast<char>(key - 'A' + 'a') : static_cast<char>(key);
}
inline char fold_upper(int key) {
  return (key >= 'a' && key <= 'z') ? static_cast<char>(key - 'a' + 'A') : static_cast<char>(key);
}
