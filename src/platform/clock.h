// The clock and the random numbers, behind seams so tests set the day and
// the draws.
#pragma once

#include <cstdint>
#include <ctime>
#include <vector>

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

// The machine's clock in the local time zone.
class SystemClock : public Clock {
 public:
  std::int64_t now() override;
  LocalTime local(std::int64_t seconds) override;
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
