// The clock and the random numbers, behind seams so tests set the day and
// the draws.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LocalConsole;

// Local broken-down time, the fields the door uses.
struct LocalTime {
  int year = 1970;         // four digits
  int month = 1;           // 1 to 12
  int day = 1;             // day of the month, 1 to 31
  int day_of_year = 0;     // 0 for 1 January
  int weekday = 4;         // 0 Sunday to 6 Saturday
  int hour = 0, minute = 0, second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Calendar time in whole seconds.
  virtual std::int64_t now() = 0;
  // The local broken-down form of a calendar time.
  virtual LocalTime local(std::int64_t seconds) = 0;
};

// What the environment variable VORMELIN_CLOCK asks of the door's clock: a
// testing aid for sysops (try the one-move-a-day and idle-game rules without
// waiting for days to pass) and for the whole-visit tests.
//
//   YYYY-MM-DD hh:mm:ss   the clock stands still at that moment of the local
//                         time zone (TZ); years 1900 to 9999
//   +Nd, -Nd              the real clock, N days ahead or back
//   +Nh, -Nh              the same in hours; N has one to five digits
//   empty                 the real clock
struct ClockSetting {
  enum class Kind { real, frozen, shifted };
  Kind kind = Kind::real;
  // frozen: the moment, as the local clock shows it.
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // shifted: seconds added to the real time.
  std::int64_t shift_seconds = 0;

  bool operator==(const ClockSetting&) const = default;
};

// Reads a VORMELIN_CLOCK value in one of the forms above; nothing for any
// other text (a date that does not exist, a field out of range, a missing
// sign or unit, blanks around it).
std::optional<ClockSetting> parse_clock_setting(std::string_view text);

// The machine's clock in the local time zone, frozen or shifted as
// VORMELIN_CLOCK says. A value that cannot be read never stops the door: the
// real clock runs and the value is named once on the sysop's console, at the
// first reading of the time (start-up has cleared the console by then, so
// the note stays on its bottom row).
class SystemClock : public Clock {
 public:
  explicit SystemClock(LocalConsole* console = nullptr);
  // The same for a given value instead of the environment's (nullptr: not set).
  SystemClock(const char* setting, LocalConsole* console);
  std::int64_t now() override;
  LocalTime local(std::int64_t seconds) override;

 private:
  ClockSetting setting_;
  std::int64_t frozen_at_ = 0;
  // The note for a value that could not be read, until it has been shown.
  std::string pending_note_;
  LocalConsole* console_ = nullptr;
};

// A clock standing still at a chosen moment, taken as UTC.
class FixedClock : public Clock {
 public:
  FixedClock(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
  void set(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
  void advance_days(int days) { seconds_ += std::int64_t{days} * 86400; }
  std::int64_t now() override { return seconds_; }
  LocalTime local(std::int64_t seconds) override;

 private:
  std::int64_t seconds_ = 0;
};

// Pseudo-random values 0 to 32767.
class Random {
 public:
  virtual ~Random() = default;
  virtual void seed(std::uint32_t value) = 0;
  virtual int next() = 0;
};

// The classic linear congruential generator of DOS-era C libraries.
class LcgRandom : public Random {
 public:
  void seed(std::uint32_t value) override { state_ = value; }
  int next() override;

 private:
  std::uint32_t state_ = 1;
};

// Hands out a fixed list of values over and over; seeding restarts the list.
class ScriptedRandom : public Random {
 public:
  explicit ScriptedRandom(std::vector<int> values) : values_(std::move(values)) {}
  void seed(std::uint32_t value) override;
  int next() override;
  int seeds() const { return seeds_; }

 private:
  std::vector<int> values_;
  std::size_t at_ = 0;
  int seeds_ = 0;
};
