/*
 * Checks how the text of a clock setting is parsed and how a SystemClock built from such text then
 * behaves. A full date and time freezes the clock, a signed count of days or hours shifts it, and
 * an empty or null text leaves the real time. Text that cannot be read also gives the real time,
 * with a note on the console that appears at the first call to now() and not at construction. The
 * tests against the real clock allow for the second turning over while they run.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"

namespace {

ClockSetting frozen(int year, int month, int day, int hour, int minute, int second) {
  ClockSetting s;
  s.kind = ClockSetting::Kind::frozen;
  s.year = year;
  s.month = month;
  s.day = day;
  s.hour = hour;
  s.minute = minute;
  s.second = second;
  return s;
}

// The shift is kept in seconds whatever the unit of the text: "-36h" becomes -129600.
ClockSetting shifted(std::int64_t seconds) {
  ClockSetting s;
  s.kind = ClockSetting::Kind::shifted;
  s.shift_seconds = seconds;
  return s;
}

struct Good {
  const char* text;
  ClockSetting setting;
};

}  // namespace

TEST(ClockSetting, ReadsEveryFormItKnows) {
  // Leading zeros are allowed in a count, so "+007d" is seven days, and five digits are the most
  // it may have. 99999 days are 8639913600 seconds, too many for 32 bits, which is why that
  // product is computed as std::int64_t.
  const std::vector<Good> cases = {
      {"", ClockSetting{}},
      {"2026-03-02 12:00:00", frozen(2026, 3, 2, 12, 0, 0)},
      {"2026-12-31 23:59:59", frozen(2026, 12, 31, 23, 59, 59)},
      {"2024-02-29 00:00:00", frozen(2024, 2, 29, 0, 0, 0)},  // a leap day
      {"2000-02-29 06:07:08", frozen(2000, 2, 29, 6, 7, 8)},  // a leap century
      {"1900-01-01 00:00:00", frozen(1900, 1, 1, 0, 0, 0)},   // the door's first day
      {"9999-12-31 23:59:59", frozen(9999, 12, 31, 23, 59, 59)},
      {"2026-04-30 09:05:01", frozen(2026, 4, 30, 9, 5, 1)},
      {"+1d", shifted(86400)},
      {"-1d", shifted(-86400)},
      {"+0d", shifted(0)},
      {"+14d", shifted(14 * 86400)},
      {"-8d", shifted(-8 * 86400)},
      {"+007d", shifted(7 * 86400)},
      {"+99999d", shifted(std::int64_t{99999} * 86400)},
      {"+1h", shifted(3600)},
      {"-36h", shifted(-36 * 3600)},
  };
  for (const Good& c : cases) {
    const std::optional<ClockSetting> s = parse_clock_setting(c.text);
    // ASSERT and not EXPECT, because the lines below dereference s.
    ASSERT_TRUE(s.has_value()) << '"' << c.text << '"';
    // The fields are written out by hand so that a failure shows what was read instead of the
    // expected setting.
    EXPECT_TRUE(*s == c.setting) << '"' << c.text << "\" read as kind " << static_cast<int>(s->kind) << ", "
                                 << s->year << '-' << s->month << '-' << s->day << ' ' << s->hour << ':'
                                 << s->minute << ':' << s->second << ", shift " << s->shift_seconds;
  }
}

TEST(ClockSetting, RefusesEverythingElse) {
  // Each text is one step away from a good one. 1900 can be divided by 100 but not by 400, so it
  // has no 29 February, while 2000 does. "+123456d" has one digit more than the longest count
  // taken.
  const std::vector<const char*> cases = {
      // Days that do not exist.
      "2026-02-29 12:00:00", "1900-02-29 12:00:00", "2026-04-31 12:00:00", "2026-13-01 12:00:00",
      "2026-00-10 12:00:00", "2026-01-00 12:00:00", "2026-01-32 12:00:00",
      // Times out of range (no leap second either).
      "2026-03-02 24:00:00", "2026-03-02 12:60:00", "2026-03-02 12:00:60", "2026-03-02 99:99:99",
      // Before the door's first day.
      "1899-12-31 23:59:59", "0000-01-01 00:00:00",
      // Fields short, missing, or not digits.
      "2026-3-2 12:00:00", "2026-03-02 9:00:00", "2026-03-02", "2026-03-02 12:00", "12:00:00",
      "2026-03-02 +1:00:00", "2026-03-02 12:0a:00", "20260302 120000", "2026/03/02 12:00:00",
      // Other ways of writing a moment.
      "2026-03-02T12:00:00", "2026-03-02 12:00:00Z", "2026-03-02 12:00:00.5", "@1772452800",
      "1772452800",
      // Blanks around a good value.
      " 2026-03-02 12:00:00", "2026-03-02 12:00:00 ", "2026-03-02  12:00:00", " +1d", "+1d ", "+ 1d",
      // Shifts without a sign, a count or a known unit, or too long.
      "1d", "+d", "-h", "+1", "+", "-", "+1w", "+1m", "+1D", "+1dd", "++1d", "+-1d", "+1.5d", "+0x1d",
      "+123456d", "+1d2h",
      // Words.
      "tomorrow", "now", "yes",
  };
  for (const char* c : cases) {
    EXPECT_FALSE(parse_clock_setting(c).has_value()) << '"' << c << "\" was taken";
  }
}

TEST(SystemClock, FrozenClockShowsTheMomentAndStandsStill) {
  // Taken in the local time zone: whatever TZ this test runs under, the
  // local clock shows the moment as written.
  const struct {
    const char* text;
    // day_of_year counts from 0: 2 March 2026 is 31 + 28 + 1 = 60, and the last day of the leap
    // year 2024 is 365. weekday counts from Sunday as 0, so that Monday is 1.
    int year, month, day, day_of_year, weekday, hour, minute, second;
  } cases[] = {
      {"2026-03-02 12:00:00", 2026, 3, 2, 60, 1, 12, 0, 0},
      {"2024-12-31 23:59:59", 2024, 12, 31, 365, 2, 23, 59, 59},
      {"2026-07-15 08:30:05", 2026, 7, 15, 195, 3, 8, 30, 5},
  };
  for (const auto& c : cases) {
    SystemClock clock(c.text, nullptr);
    const std::int64_t first = clock.now();
    const LocalTime t = clock.local(first);
    EXPECT_EQ(t.year, c.year) << c.text;
    EXPECT_EQ(t.month, c.month) << c.text;
    EXPECT_EQ(t.day, c.day) << c.text;
    EXPECT_EQ(t.day_of_year, c.day_of_year) << c.text;
    EXPECT_EQ(t.weekday, c.weekday) << c.text;
    EXPECT_EQ(t.hour, c.hour) << c.text;
    EXPECT_EQ(t.minute, c.minute) << c.text;
    EXPECT_EQ(t.second, c.second) << c.text;
    // A second reading has to give the very same value, however much time has passed since the
    // first.
    EXPECT_EQ(clock.now(), first) << c.text;
  }
}

TEST(SystemClock, ShiftedClockRunsAheadOrBehindTheRealOne) {
  const struct {
    const char* text;
    std::int64_t shift;
  } cases[] = {{"+1d", 86400}, {"-3d", -3 * 86400}, {"+5h", 5 * 3600}, {nullptr, 0}, {"", 0}};
  for (const auto& c : cases) {
    SystemClock clock(c.text, nullptr);
    // The real time is read on both sides of now(), so the result must lie between the two
    // readings plus the shift. A comparison with a single reading would fail whenever the second
    // changed in between.
    const std::int64_t before = std::time(nullptr);
    const std::int64_t now = clock.now();
    const std::int64_t after = std::time(nullptr);
    // The null case needs words of its own, as a null pointer cannot be printed as text.
    EXPECT_GE(now, before + c.shift) << (c.text ? c.text : "(not set)");
    EXPECT_LE(now, after + c.shift) << (c.text ? c.text : "(not set)");
  }
}

TEST(SystemClock, UnreadableSettingRunsTheRealClockAndIsNotedOnce) {
  // Declared before the clock, so it outlives the clock that was given its address.
  LocalConsole console;
  SystemClock clock("next tuesday\x1b[2J and then some more words", &console);
  // Nothing yet: start-up clears the console before it first reads the time.
  EXPECT_TRUE(console.notes().empty());
  const std::int64_t before = std::time(nullptr);
  const std::int64_t now = clock.now();
  const std::int64_t after = std::time(nullptr);
  EXPECT_GE(now, before);
  EXPECT_LE(now, after);
  // A further reading must not add a second note; the size check below would then see 2.
  clock.now();
  // Stops the test when there is no note, since notes()[0] is read next.
  ASSERT_EQ(console.notes().size(), 1u);
  // The value is cut to 32 bytes and its control bytes shown as '?'.
  EXPECT_EQ(console.notes()[0], "VORMELIN_CLOCK ignored, real time used: \"next tuesday?[2J and then some m\"");
  // The note must also stand at the left of row kRows; substr drops whatever follows it on that
  // row.
  EXPECT_EQ(console.row_text(LocalConsole::kRows).substr(0, console.notes()[0].size()), console.notes()[0]);
}

TEST(SystemClock, ReadableSettingLeavesNoNote) {
  for (const char* text : {"2026-03-02 12:00:00", "+2d", ""}) {
    // A new console for each text, so a note caused by one cannot be blamed on the next.
    LocalConsole console;
    SystemClock clock(text, &console);
    clock.now();
    EXPECT_TRUE(console.notes().empty()) << '"' << text << '"';
  }
}
