#include "platform/clock.h"

#include <time.h>

namespace {

LocalTime from_tm(const std::tm& t) {
  LocalTime out;
  out.year = t.tm_year + 1900;
  out.month = t.tm_mon + 1;
  out.day = t.tm_mday;
  out.day_of_year = t.tm_yday;
  out.weekday = t.tm_wday;
  out.hour = t.tm_hour;
  out.minute = t.tm_min;
  out.second = t.tm_sec;
  return out;
}

}  // namespace

std::int64_t SystemClock::now() { return static_cast<std::int64_t>(::time(nullptr)); }

LocalTime SystemClock::local(std::int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm parts{};
  ::localtime_r(&t, &parts);
  return from_tm(parts);
}

FixedClock::FixedClock(int year, int month, int day, int hour, int minute, int second) {
  set(year, month, day, hour, minute, second);
}

void FixedClock::set(int year, int month, int day, int hour, int minute, int second) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  seconds_ = static_cast<std::int64_t>(::timegm(&parts));
}

LocalTime FixedClock::local(std::int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm parts{};
  ::gmtime_r(&t, &parts);
  return from_tm(parts);
}

int LcgRandom::next() {
  state_ = state_ * 214013u + 2531011u;
  return static_cast<int>((state_ >> 16) & 0x7fff);
}

void ScriptedRandom::seed(std::uint32_t) {
  at_ = 0;
  ++seeds_;
}

int ScriptedRandom::next() {
  if (values_.empty()) return 0;
  int value = values_[at_ % values_.size()];
  ++at_;
  return value;
}
