/*
 * Checks the exact bytes that the cursor, print, erase and key-choice helpers send, and the bytes
 * held in the stored escape sequences. Each test acts on v.screen and then calls take_output,
 * which hands over what was sent since the call before it, so two steps in one test can be
 * compared separately.
 */
#include <gtest/gtest.h>

#include "screen/ansi.h"
#include "screen/prompts.h"

#include <string>
#include <string_view>
#include "support/door_test.h"

class AnsiTest : public DoorTest {};

TEST_F(AnsiTest, GotoSendsRowThenColumn) {
  // The call takes column before row, while the escape sequence wants row first: "26", "1" must go
  // out as 1;26. A zero is passed on as it stands.
  ansi_goto(v.screen, "26", "1");
  EXPECT_EQ(take_output(), "\x1b[1;26H");
  ansi_goto(v.screen, "0", "24");
  EXPECT_EQ(take_output(), "\x1b[24;0H");
}

TEST_F(AnsiTest, LineFeedsReachTheCallerAsCrLf) {
  print(v.screen, "\nPlease Read %s\n", "This");
  send_raw(v.screen, "a\nb");
  EXPECT_EQ(take_output(), "\r\nPlease Read This\r\na\r\nb");
}

TEST_F(AnsiTest, EraseLineOverwritesWithBlanks) {
  erase_line(v.screen, 1, 1);
  EXPECT_EQ(take_output(), std::string("\x1b[1;1H") + BLANK_74 + "\x1b[1;1H");
}

TEST_F(AnsiTest, ReadChoiceFoldsCaseAndIgnoresOtherKeys) {
  keys("xq\rY");
  // The x, the q and the carriage return are dropped without an echo, then Y is folded to y.
  EXPECT_EQ(read_choice(v.screen, 'y', 'n'), 'y');
  EXPECT_EQ(take_output(), "");
  // The four scripted keys are used up by now, so this read must end the visit as a hang-up, not
  // wait forever.
  expect_end(EndReason::hang_up, [&] { read_choice(v.screen, 'y', 'n'); });
}

TEST(StoredSequences, AreExactlyTheirBytes) {
  const struct {
    const char* name;
    std::string_view sent;
    std::string bytes;
  } cases[] = {
      // The clear sends the cursor home too: xterm-type terminals do not.
      {"ANSI_CLS", ANSI_CLS, "\x1b[40m\x1b[2J\x1b[H\x1b[0;1m"},
      {"ANSI_YELLOW", ANSI_YELLOW, "\x1b[1;33m"},
      {"ANSI_CYAN", ANSI_CYAN, "\x1b[0;36m"},
      {"ANSI_MAGENTA", ANSI_MAGENTA, "\x1b[0;35m"},
      {"ANSI_GREEN", ANSI_GREEN, "\x1b[0;32m"},
      {"ANSI_RED", ANSI_RED, "\x1b[0;31m"},
      {"ANSI_BLINK_RED", ANSI_BLINK_RED, "\x1b[5;31m"},
      {"ANSI_TILE", ANSI_TILE, "\x1b[41;33;1m"},
      {"ANSI_PLAIN_BLACK", ANSI_PLAIN_BLACK, "\x1b[0;40m"},
      {"ANSI_RESET", ANSI_RESET, "\x1b[0;0m"},
      {"ANSI_DOWN1", ANSI_DOWN1, "\x1b[1B"},
      {"ANSI_RIGHT1", ANSI_RIGHT1, "\x1b[1C"},
      {"ANSI_LEFT2", ANSI_LEFT2, "\x1b[2D"},
      {"ANSI_LEFT7", ANSI_LEFT7, "\x1b[7D"},
      {"ANSI_RIGHT2", ANSI_RIGHT2, "\x1b[2C"},
      {"ANSI_LEFT30", ANSI_LEFT30, "\x1b[30D"},
      {"BLANK_74", BLANK_74, std::string(74, ' ')},
      {"BLANK_80", BLANK_80, std::string(80, ' ')},
  };
  for (const auto& c : cases) EXPECT_EQ(c.sent, c.bytes) << c.name;
}
