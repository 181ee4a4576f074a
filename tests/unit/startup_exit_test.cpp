/*
 * Tests what happens around the end of a visit: the prompt for a comment and its log entry, the
 * closing screen codes, the title screen with the program's date, and the day number taken from
 * the clock. Keys are queued first, then take_comment or exit_door runs, and output, log file and
 * unread keys are compared. day_number is plain arithmetic and is tested without the fixture.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstring>
#include <string>

#include "screen/ansi.h"
#include "startup/exit.h"
#include "startup/startup.h"
#include "support/door_test.h"

class ExitTest : public DoorTest {
 protected:
  // The name must be set before take_comment, which puts it into both the log and the thanks.
  ExitTest() { std::strcpy(v.caller.name, "Dora Door"); }
  // Accepts either spelling of the name, which matters where file names are case-sensitive.
  std::string log() { return file_exists("LOG.TXT") ? read_file("LOG.TXT") : read_file("log.txt"); }
  // Log fields have a fixed width and are filled with NULs, not blanks.
  static std::string field(std::string text, std::size_t size) {
    text.resize(size, '\0');
    return text;
  }
};

namespace {

// The 73 blanks between the quotes are the input field. The cursor goes back to column 2, just
// inside the opening quote, so typed letters fill columns 2 to 74.
const std::string kPrompt = std::string(ANSI_CLS) + ANSI_YELLOW + "\x1b[15;1H" +
                            "Now Beta Testing, Please make a comment on any bugs found" + "\x1b[17;1H\"" +
                            std::string(73, ' ') + "\"" + ANSI_CYAN + "\x1b[17;2H";

}  // namespace

TEST_F(ExitTest, CommentInputAndLogEntries) {
  struct Case {
    const char* what;
    std::string keys;
    std::string echo;     // what the caller sees while typing
    std::string comment;  // what is logged
    std::size_t keys_left;
  };
  const std::string seventy_three(73, 'c');
  // Each backspace echoes as "\b \b" to wipe a letter, but does nothing on an empty line. An
  // extended key arrives as a NUL and a second byte; the H after the NUL must not be taken as a
  // letter. That string needs its explicit length, or it would end at the NUL.
  const Case cases[] = {
      {"Enter at once", "\r", "", "", 0},
      {"73 characters end the input", seventy_three + "zz", seventy_three, seventy_three, 2},
      {"backspaces take back letters", "abcd\b\be\r", "abcd\b \b\b \be", "abe", 0},
      {"backspace first does nothing", "\bok\r", "ok", "ok", 0},
      {"other keys ignored", std::string("\x01\x1b\x7f\xff\tq\r", 7), "q", "q", 0},
      {"an extended key leaves no letter", std::string("a\0Hb\r", 5), "ab", "ab", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Entries are appended, so the log of the case before has to go first.
    std::remove((dir + "/LOG.TXT").c_str());
    keys(c.keys);
    take_comment(v);
    EXPECT_EQ(visible(take_output()), visible(kPrompt + c.echo + "\x1b[23;1H    Thank You Dora Door "));
    // 75 bytes are kept for at most 73 letters, so even the longest comment ends in two NULs.
    EXPECT_EQ(log(), field("Dora Door", 30) + "\r\n" + field(c.comment, 75) + "\r\n\r\n");
    EXPECT_EQ(term.keys_left(), c.keys_left);
    while (term.keys_left() > 0) term.read_key();
  }
}

TEST_F(ExitTest, ExitDoorEndsWithCursorRowAndReset) {
  keys("\r");
  expect_end(EndReason::quit, [&] { exit_door(v); });
  std::string out = take_output();
  // The two sequences take 7 and 6 bytes, hence the 13.
  EXPECT_EQ(visible(out.substr(out.size() - 13)), visible("\x1b[24;0H\x1b[0;0m"));
}

// With no Enter queued, the input runs dry after "half". The name is logged before typing starts
// and the comment only after it ends, so "half" is lost.
TEST_F(ExitTest, HangUpWhileTypingLeavesTheNameEntryOnly) {
  keys("half");
  expect_end(EndReason::hang_up, [&] { take_comment(v); });
  EXPECT_EQ(log(), field("Dora Door", 30) + "\r\n");
}

TEST_F(ExitTest, UnwritableLogIsSkipped) {
  ::mkdir((dir + "/LOG.TXT").c_str(), 0755);  // a directory cannot be appended to
  keys("hi\r");
  take_comment(v);
  EXPECT_NE(take_output().find("Thank You Dora Door "), std::string::npos);
}

TEST_F(ExitTest, TitleScreenShowsTheProgramDate) {
  std::strcpy(v.screen.art.title_screen, "TITLE ART\n");
  write_file("vormelin", "x");
  // Tuesday 9 August 1994, 07:05:03 (the fixed clock reads times as UTC).
  struct utimbuf t {};
  // The time has to be set after write_file, as writing changes it.
  t.actime = t.modtime = 776415903;
  ::utime((dir + "/vormelin").c_str(), &t);
  v.program_path = "vormelin";
  show_title_screen(v);
  EXPECT_EQ(visible(take_output()), visible(std::string("TITLE ART\r\n") + ANSI_YELLOW +
                                            "\x1b[20;20HLast Modified: Tue Aug 09 07:05:03 1994\r\n \r\n\t\t\t"
                                            "      Continue?  <Y/N>"));
}

TEST(DayNumber, CountsDaysWithoutLeapYears) {
  struct Case {
    int year, day_of_year;
    unsigned expected;
  };
  // The rule is (year - 1900) * 365 + day_of_year + 1, with day_of_year counted from 0, kept to 16
  // bits. For 2080 that is 65701, which wraps to 165.
  const Case cases[] = {
      {1900, 0, 1},
      {1994, 0, 94 * 365 + 1},
      {1994, 359, 94 * 365 + 360},
      {2024, 365, 124 * 365 + 366},  // 31 December of a leap year
      {2025, 0, 125 * 365 + 1},    // the 1 January after it: the same day
      {2023, 364, 123 * 365 + 365},  // 31 December of a common year
      {2080, 0, (180 * 365 + 1) % 65536},
  };
  for (const auto& c : cases) EXPECT_EQ(day_number(c.year, c.day_of_year), c.expected) << c.year << " " << c.day_of_year;
  EXPECT_EQ(day_number(2024, 365), day_number(2025, 0));
  EXPECT_EQ(day_number(2023, 364) + 1, day_number(2024, 0));
}

TEST_F(ExitTest, TodayFromTheClock) {
  clock.set(1994, 12, 26);
  compute_today(v);
  // 26 December 1994 is the 360th day of its year, so 359 counted from 0.
  EXPECT_EQ(v.today, day_number(1994, 359));
}
