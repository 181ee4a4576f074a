#include "platform/clock.h"

#include <time.h>

#include <charconv>
#include <chrono>
#include <cstdlib>

#include "platform/console.h"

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

// The value of a field made only of decimal digits (from_chars alone would
// also take a minus sign); nothing when a byte is not a digit.
std::optional<int> digits(std::string_view text) {
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "YYYY-MM-DD hh:mm:ss", every field at its full width: "2026-3-2 9:00:00"
// is refused rather than guessed at.
std::optional<ClockSetting> parse_moment(std::string_view text) {
  constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
  if (text.size() != kShape.size()) return std::nullopt;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    if (kShape[i] != 'd' && text[i] != kShape[i]) return std::nullopt;
  }
  const auto year = digits(text.substr(0, 4)), month = digits(text.substr(5, 2)),
             day = digits(text.substr(8, 2)), hour = digits(text.substr(11, 2)),
             minute = digits(text.substr(14, 2)), second = digits(text.substr(17, 2));
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  // The calendar decides which days exist (29 February in leap years only).
  const std::chrono::year_month_day date{std::chrono::year{*year},
                                         std::chrono::month{static_cast<unsigned>(*month)},
                                         std::chrono::day{static_cast<unsigned>(*day)}};
  if (*year < 1900 || !date.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  ClockSetting s;
  s.kind = ClockSetting::Kind::frozen;
  s.year = *year;
  s.month = *month;
  s.day = *day;
  s.hour = *hour;
  s.minute = *minute;
  s.second = *second;
  return s;
}

// "+Nd", "-Nd", "+Nh", "-Nh" with N of one to five digits.
std::optional<ClockSetting> parse_shift(std::string_view text) {
  if (text.size() < 3 || text.size() > 7) return std::nullopt;
  const char sign = text.front(), unit = text.back();
  if ((sign != '+' && sign != '-') || (unit != 'd' && unit != 'h')) return std::nullopt;
  const auto count = digits(text.substr(1, text.size() - 2));
  if (!count) return std::nullopt;
  ClockSetting s;
  s.kind = ClockSetting::Kind::shifted;
  s.shift_seconds = std::int64_t{*count} * (unit == 'd' ? 86400 : 3600) * (sign == '-' ? -1 : 1);
  return s;
}

// A value from the environment as the console can show it: at most 32
// bytes, control and other unprintable bytes as '?', so an odd value can
// neither overrun the note's row nor send sequences to the sysop's terminal.
std::string printable(std::string_view text) {
  std::string out(text.substr(0, 32));
  for (char& c : out) {
    if (c < 32 || c > 126) c = '?';
  }
  return out;
}

}  // namespace

std::optional<ClockSetting> parse_clock_setting(std::string_view text) {
  if (text.empty()) return ClockSetting{};
  if (text.front() == '+' || text.front() == '-') return parse_shift(text);
  return parse_moment(text);
}

SystemClock::SystemClock(LocalConsole* console) : SystemClock(std::getenv("VORMELIN_CLOCK"), console) {}

SystemClock::SystemClock(const char* setting, LocalConsole* console) : console_(console) {
  if (setting == nullptr) return;
  if (auto s = parse_clock_setting(setting)) {
    setting_ = *s;
  } else {
    pending_note_ = "VORMELIN_CLOCK ignored, real time used: \"" + printable(setting) + "\"";
  }
  if (setting_.kind == ClockSetting::Kind::frozen) {
    std::tm parts{};
    parts.tm_year = setting_.year - 1900;
    parts.tm_mon = setting_.month - 1;
    parts.tm_mday = setting_.day;
    parts.tm_hour = setting_.hour;
    parts.tm_min = setting_.minute;
    parts.tm_sec = setting_.second;
    // Summer time or not as the time zone has it on that day; a moment in
    // the hour that the clocks skip in spring comes out an hour later.
    parts.tm_isdst = -1;
    frozen_at_ = static_cast<std::int64_t>(::mktime(&parts));
  }
}

std::int64_t SystemClock::now() {
  if (!pending_note_.empty() && console_ != nullptr) {
    console_->note(pending_note_);
    pending_note_.clear();
  }
  switch (setting_.kind) {
    case ClockSetting::Kind::frozen: return frozen_at_;
    case ClockSetting::Kind::shifted: return static_cast<std::int64_t>(::time(nullptr)) + setting_.shift_seconds;
    case ClockSetting::Kind::real: break;
  }
  return static_cast<std::int64_t>(::time(nullptr));
}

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
