#include <gtest/gtest.h>

#include "screen/ansi.h"
#include "screen/prompts.h"
#include "support/door_test.h"

class AnsiTest : public DoorTest {};

TEST_F(AnsiTest, GotoSendsRowThenColumn) {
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
  EXPECT_EQ(read_choice(v.screen, 'y', 'n'), 'y');
  EXPECT_EQ(take_output(), "");
  expect_end(EndReason::hang_up, [&] { read_choice(v.screen, 'y', 'n'); });
}
