// Full screens start at the top on a terminal whose clear does not move the
// cursor (xterm, PuTTY, telnet clients, tmux): the real door, in a pty,
// drawn into a test screen that clears the way those terminals do.
#include <gtest/gtest.h>

#include <string>

#include "e2e/caller.h"
#include "support/ansi_screen.h"

namespace {

const char kWhen[] = "2026-03-02 12:00:00";

// What the caller's terminal shows after the output since the last mark.
AnsiScreen shown_since_mark(const Caller& c) {
  AnsiScreen screen(false);
  screen.feed(c.since_mark());
  return screen;
}

}  // namespace

TEST(ScreensE2E, SignUpResultsAndHelpBeginOnTheFirstRows) {
  DoorDir dir;
  const std::uint16_t today = day_of(2026, 3, 2);
  GameRecord waiting = new_game_record("BOB JONES", 'n', 2, 4, 1, today);
  write_record(dir, "GAME001.DAT", waiting);
  GameRecord done = new_game_record("ANN LEE", 'y', 2, 2, 1, today);
  set_text(done.slots[1].name, "BOB JONES");
  done.status = 'c';
  done.slots[0].total_score = 120;
  done.slots[1].total_score = 90;
  write_record(dir, "GAME002.DAT", done);

  Caller c(dir, "CAROL KING", kWhen);
  ASSERT_TRUE(c.to_main_menu());
  c.mark();
  ASSERT_TRUE(c.open_game(1, "Join This Game <Y/N>? "));
  EXPECT_EQ(shown_since_mark(c).row_text(2, 1, 28), "Minimum Number Of Players : ");
  c.type("n");
  ASSERT_TRUE(c.see(kMainMenu));

  ASSERT_TRUE(c.open_game(2, kGameViewMenu));
  c.mark();
  c.type("w");
  ASSERT_TRUE(c.see("With A Grand Score Of"));
  EXPECT_EQ(shown_since_mark(c).row_text(1, 1, 24), "ANN LEE Total Score = 12");
  c.type(" ");
  ASSERT_TRUE(c.see(kGameViewMenu));
  c.type("q");
  ASSERT_TRUE(c.see(kMainMenu));

  dir.write("help.txt", "First line of help\r\nSecond line\r\n");
  c.mark();
  c.type("h");
  ASSERT_TRUE(c.see("Second line"));
  EXPECT_EQ(shown_since_mark(c).row_text(1, 1, 18), "First line of help");
  c.type(" ");
  ASSERT_TRUE(c.see(kMainMenu));
  EXPECT_TRUE(c.leave());
}
