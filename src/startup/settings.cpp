#include "startup/settings.h"

#include <ini.h>

#include <cstdint>
#include <string>

#include "platform/files.h"
#include "startup/text_reader.h"
#include "store/record.h"

// The text is parsed by libinih (ini_parse_string), as Debian builds it: ';'
// and '#' start a comment line, and a ';' after blank space ends a value
// (the rest of the line is a comment). Two things are done to the text
// first, so that the file reads the way a sysop expects:
//  - blank space at the start of a line is dropped: libinih would take an
//    indented line as the continuation of the value above it;
//  - a line longer than libinih's line buffer (200 bytes with the line end)
//    is dropped with a note: libinih would cut it and read the rest as a
//    line of its own.

namespace {

constexpr const char* kFile = "vormelin.ini";
// A settings file is a few lines; anything past this is not read.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;
// The longest line libinih reads whole (its buffer less CR, LF and NUL).
constexpr std::size_t kMaxLine = 197;
constexpr std::int64_t kMaxIdleMinutes = 1440;
constexpr std::int64_t kMaxJoinAfterDays = 32767;

bool parse_yes_no(std::string_view value, bool& out) {
  if (same_folding_case(value, "yes")) {
    out = true;
  } else if (same_folding_case(value, "no")) {
    out = false;
  } else {
    return false;
  }
  return true;
}

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Minutes as a whole or decimal number ("5", "0.05"), in milliseconds.
bool parse_minutes(std::string_view value, std::int32_t& ms) {
  std::size_t dot = value.find('.');
  std::string_view whole = value.substr(0, dot);
  std::string_view fraction = dot == std::string_view::npos ? std::string_view() : value.substr(dot + 1);
  if (!all_digits(whole) || (dot != std::string_view::npos && !all_digits(fraction))) return false;
  if (whole.size() > 4) return false;
  std::int64_t minutes = std::stoll(std::string(whole));
  // The fraction in millionths of a minute; finer digits are dropped.
  std::int64_t millionths = 0;
  for (std::size_t i = 0; i < 6; ++i) millionths = millionths * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  if (minutes > kMaxIdleMinutes || (minutes == kMaxIdleMinutes && millionths > 0)) return false;
  std::int64_t total = minutes * 60000 + (millionths * 60000 + 500000) / 1000000;
  // A limit too short to count in milliseconds is still a limit.
  if (total == 0 && fraction.find_first_not_of('0') != std::string_view::npos) total = 1;
  ms = static_cast<std::int32_t>(total);
  return true;
}

bool shows_as_name(std::string_view name) {
  for (char c : name) {
    if (!shows_safely(c)) return false;
  }
  return true;
}

// One to three names, comma-separated, blanks around each dropped. A name
// that is empty, too long for a player slot, the free-slot marker or given
// twice makes the whole value bad.
bool parse_names(std::string_view value, RobotSettings& robot) {
  std::string_view list[kMaxRobotNames];
  int count = 0;
  for (;;) {
    std::size_t comma = value.find(',');
    std::string_view name = trimmed(value.substr(0, comma));
    if (count == kMaxRobotNames || name.empty() || name.size() > 29 || !shows_as_name(name) ||
        same_folding_case(name, kNoPlayer)) {
      return false;
    }
    for (int i = 0; i < count; ++i) {
      if (same_folding_case(list[i], name)) return false;
    }
    list[count++] = name;
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  for (int i = 0; i < kMaxRobotNames; ++i) set_text(robot.names[i], i < count ? list[i] : std::string_view());
  robot.name_count = count;
  return true;
}

struct Parse {
  SettingsRead out;
  std::string last_unknown_section;

  void bad(std::string_view section, std::string_view key, std::string_view value, const char* wanted,
           const char* used) {
    out.notes.push_back(std::string(kFile) + ": [" + safe_text(section) + "] " + safe_text(key) + " = \"" +
                        safe_text(value) + "\" is not " + wanted + "; " + used + " is used");
  }
  void unknown_key(std::string_view section, std::string_view key) {
    out.notes.push_back(std::string(kFile) + ": [" + safe_text(section) + "] " + safe_text(key) +
                        " is not a setting; ignored");
  }

  void door(std::string_view key, std::string_view value) {
    DoorSettings& d = out.settings.door;
    if (same_folding_case(key, "idle_minutes")) {
      if (!parse_minutes(value, d.idle_ms)) bad("door", key, value, "a number of minutes (0 to 1440)", "5");
    } else if (same_folding_case(key, "honour_time_left")) {
      if (!parse_yes_no(value, d.honour_time_left)) bad("door", key, value, "yes or no", "yes");
    } else {
      unknown_key("door", key);
    }
  }

  void robot(std::string_view key, std::string_view value) {
    RobotSettings& r = out.settings.robot;
    if (same_folding_case(key, "enabled")) {
      if (!parse_yes_no(value, r.enabled)) bad("robot", key, value, "yes or no", "no");
    } else if (same_folding_case(key, "names")) {
      if (!parse_names(value, r)) {
        bad("robot", key, value, "one to three different names of at most 29 characters", "Vormel Robot");
        const RobotSettings defaults;
        for (int i = 0; i < kMaxRobotNames; ++i) set_text(r.names[i], text_of(defaults.names[i]));
        r.name_count = defaults.name_count;
      }
    } else if (same_folding_case(key, "strength")) {
      if (same_folding_case(value, "strong")) {
        r.strength = RobotStrength::strong;
      } else if (same_folding_case(value, "medium")) {
        r.strength = RobotStrength::medium;
      } else if (same_folding_case(value, "weak")) {
        r.strength = RobotStrength::weak;
      } else {
        bad("robot", key, value, "strong, medium or weak", "medium");
        r.strength = RobotStrength::medium;
      }
    } else if (same_folding_case(key, "join_after_days")) {
      if (all_digits(value) && value.size() <= 5 && std::stoll(std::string(value)) <= kMaxJoinAfterDays) {
        r.join_after_days = static_cast<std::int32_t>(std::stoll(std::string(value)));
      } else {
        bad("robot", key, value, "a whole number of days", "1");
        r.join_after_days = 1;
      }
    } else {
      unknown_key("robot", key);
    }
  }

  void setting(std::string_view section, std::string_view key, std::string_view value) {
    if (same_folding_case(section, "door")) {
      door(key, value);
    } else if (same_folding_case(section, "robot")) {
      robot(key, value);
    } else if (section.empty()) {
      out.notes.push_back(std::string(kFile) + ": " + safe_text(key) + " stands before any [section]; ignored");
    } else if (section != last_unknown_section) {
      // One note for a whole unknown section.
      last_unknown_section = std::string(section);
      out.notes.push_back(std::string(kFile) + ": section [" + safe_text(section) + "] is not known; ignored");
    }
  }
};

int on_setting(void* user, const char* section, const char* name, const char* value) {
  static_cast<Parse*>(user)->setting(section, name, value ? value : "");
  return 1;  // go on: every other line is still read
}

}  // namespace

SettingsRead parse_settings(std::string_view text) {
  Parse p;
  std::string prepared;
  prepared.reserve(text.size() + 1);
  int line_number = 0;
  while (!text.empty()) {
    ++line_number;
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.size() > kMaxLine) {
      p.out.notes.push_back(std::string(kFile) + " line " + std::to_string(line_number) + " is too long; ignored");
      line = {};
    }
    // An empty line in its place keeps libinih's line numbers those of the file.
    prepared.append(line).push_back('\n');
  }
  // libinih reads up to the first NUL byte; a line that is no section, no
  // setting and no comment is reported by its number (the first one only).
  const int first_error = ini_parse_string(prepared.c_str(), on_setting, &p);
  if (first_error > 0) {
    p.out.notes.push_back(std::string(kFile) + " line " + std::to_string(first_error) +
                          " is not a [section] or key = value; ignored");
  }
  return p.out;
}

SettingsRead read_settings() {
  auto text = files::read_text(kFile, kMaxSettingsBytes);
  if (!text) return {};
  return parse_settings(*text);
}
