#include "startup/settings.h"

#include <ini.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "league/address.h"
#include "league/keys.h"
#include "platform/files.h"
#include "startup/text_reader.h"
#include "store/text.h"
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

// A board's tag: 1 to 4 letters or digits, kept in capitals.
bool parse_tag(std::string_view value, char (&out)[5]) {
  if (value.empty() || value.size() > 4) return false;
  char tag[5] = {};
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = upper_letter(value[i]);
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    tag[i] = c;
  }
  std::memcpy(out, tag, sizeof tag);
  return true;
}

bool parse_league_name(std::string_view value, char (&out)[17]) {
  if (value.empty() || value.size() > 16) return false;
  for (char c : value) {
    const char u = upper_letter(c);
    if (!((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_')) return false;
  }
  std::string upper(value);
  for (char& c : upper) c = upper_letter(c);
  set_text(out, upper);
  return true;
}

template <std::size_t N>
bool parse_path(std::string_view value, char (&out)[N]) {
  if (value.empty() || value.size() >= N || !shows_as_name(value)) return false;
  set_text(out, value);
  return true;
}

template <std::size_t N>
bool parse_address(std::string_view value, char (&out)[N]) {
  auto a = parse_ftn_address(value);
  if (!a) return false;
  set_text(out, ftn_address_text(*a));
  return true;
}

struct Parse {
  SettingsRead out;
  std::string last_unknown_section;
  bool league_seen = false;
  bool peers_seen = false;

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
      if (same_folding_case(value, "expert")) {
        r.strength = RobotStrength::expert;
      } else if (same_folding_case(value, "strong")) {
        r.strength = RobotStrength::strong;
      } else if (same_folding_case(value, "medium")) {
        r.strength = RobotStrength::medium;
      } else if (same_folding_case(value, "weak")) {
        r.strength = RobotStrength::weak;
      } else {
        bad("robot", key, value, "expert, strong, medium or weak", "medium");
        r.strength = RobotStrength::medium;
      }
    } else if (same_folding_case(key, "join_after_days")) {
      if (all_digits(value) && value.size() <= 5 && std::stoll(std::string(value)) <= kMaxJoinAfterDays) {
        r.join_after_days = static_cast<std::int32_t>(std::stoll(std::string(value)));
      } else {
        bad("robot", key, value, "a whole number of days", "1");
        r.join_after_days = 1;
      }
    } else if (same_folding_case(key, "hall_of_fame")) {
      if (!parse_yes_no(value, r.hall_of_fame)) bad("robot", key, value, "yes or no", "yes");
    } else {
      unknown_key("robot", key);
    }
  }

  void league(std::string_view key, std::string_view value) {
    LeagueSettings& l = out.settings.league;
    league_seen = true;
    const char* wanted = nullptr;
    if (same_folding_case(key, "name")) {
      if (!parse_league_name(value, l.name)) wanted = "1 to 16 letters, digits, - or _";
    } else if (same_folding_case(key, "board")) {
      if (!parse_tag(value, l.board)) wanted = "a tag of 1 to 4 letters or digits";
    } else if (same_folding_case(key, "address")) {
      if (!parse_address(value, l.address)) wanted = "an FTN address such as 99:1/1";
    } else if (same_folding_case(key, "outbound")) {
      if (!parse_path(value, l.outbound)) wanted = "a folder's path";
    } else if (same_folding_case(key, "inbound")) {
      if (!parse_path(value, l.inbound)) wanted = "a folder's path";
    } else if (same_folding_case(key, "key")) {
      if (!parse_path(value, l.key)) wanted = "a file's path";
    } else {
      unknown_key("league", key);
    }
    if (wanted) bad("league", key, value, wanted, "nothing");
  }

  // TAG = ADDRESS PUBLIC-KEY
  void peer(std::string_view key, std::string_view value) {
    LeagueSettings& l = out.settings.league;
    peers_seen = true;
    PeerSettings p;
    const std::size_t blank = value.find_first_of(" \t");
    const std::string_view address = value.substr(0, blank);
    const std::string_view public_key =
        blank == std::string_view::npos ? std::string_view() : trimmed(value.substr(blank));
    auto ignored = [&](const char* why) {
      out.notes.push_back(std::string(kFile) + ": [peers] " + safe_text(key) + " " + why + "; that peer is ignored");
    };
    if (!parse_tag(key, p.tag)) return ignored("is not a tag of 1 to 4 letters or digits");
    if (!parse_address(address, p.address) || !parse_public_key(public_key, p.public_key)) {
      return ignored("is not ADDRESS PUBLIC-KEY (the line vormsysop league keygen prints)");
    }
    for (int i = 0; i < l.peer_count; ++i) {
      if (std::strcmp(l.peers[i].tag, p.tag) == 0) return ignored("is given twice");
      if (std::memcmp(l.peers[i].public_key, p.public_key, kPublicKeyBytes) == 0) {
        return ignored("has the public key of another peer");
      }
    }
    if (l.peer_count == kMaxPeers) return ignored("is one peer too many (32 at most)");
    l.peers[l.peer_count++] = p;
  }

  // League play is on only when [league] names everything it needs.
  void finish_league() {
    LeagueSettings& l = out.settings.league;
    if (!league_seen) {
      if (peers_seen) out.notes.push_back(std::string(kFile) + ": [peers] without [league]; ignored");
      l = LeagueSettings{};
      return;
    }
    std::string missing;
    auto need = [&](const char* field, const char* name) {
      if (field[0] == '\0') missing += missing.empty() ? name : std::string(", ") + name;
    };
    need(l.name, "name");
    need(l.board, "board");
    need(l.address, "address");
    need(l.outbound, "outbound");
    need(l.inbound, "inbound");
    need(l.key, "key");
    if (!missing.empty()) {
      out.notes.push_back(std::string(kFile) + ": [league] lacks " + missing + "; league play is off");
      l = LeagueSettings{};
      return;
    }
    // A peer under this board's own tag is dropped.
    int kept = 0;
    for (int i = 0; i < l.peer_count; ++i) {
      if (std::strcmp(l.peers[i].tag, l.board) == 0) {
        out.notes.push_back(std::string(kFile) + ": [peers] " + l.peers[i].tag +
                            " is this board's own tag; that peer is ignored");
        continue;
      }
      l.peers[kept++] = l.peers[i];
    }
    l.peer_count = kept;
    l.enabled = true;
  }

  void setting(std::string_view section, std::string_view key, std::string_view value) {
    if (same_folding_case(section, "door")) {
      door(key, value);
    } else if (same_folding_case(section, "robot")) {
      robot(key, value);
    } else if (same_folding_case(section, "league")) {
      league(key, value);
    } else if (same_folding_case(section, "peers")) {
      peer(key, value);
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
  int lone_crs = 0;
  while (!text.empty()) {
    ++line_number;
    // A line ends at LF, CR LF, or a CR alone (a file saved with the old
    // Macintosh line ends, which would otherwise read as one long line).
    std::size_t end = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, end);
    std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    bool lone_cr = false;
    if (end != std::string_view::npos && text[end] == '\r') {
      if (next < text.size() && text[next] == '\n') {
        ++next;
      } else {
        lone_cr = true;
      }
    }
    text.remove_prefix(next);
    // libinih stops at a NUL byte: the rest of the file would be lost
    // without a word (a file saved as UTF-16 holds one in every line).
    if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos) {
      p.out.notes.push_back(std::string(kFile) + " line " + std::to_string(line_number) +
                            " holds a NUL byte (is it saved as UTF-16? save it as plain text); the file is read up to it");
      line = line.substr(0, nul);
      text = {};
      lone_cr = false;
    }
    lone_crs += lone_cr;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.size() > kMaxLine) {
      p.out.notes.push_back(std::string(kFile) + " line " + std::to_string(line_number) + " is too long; ignored");
      line = {};
    }
    // An empty line in its place keeps libinih's line numbers those of the file.
    prepared.append(line).push_back('\n');
  }
  if (lone_crs > 0) {
    p.out.notes.push_back(std::string(kFile) + ": " + std::to_string(lone_crs) +
                          " line ends are a CR alone; each is read as a line end (save it with LF or CR LF)");
  }
  // A line that is no section, no setting and no comment is reported by its
  // number (the first one only).
  const int first_error = ini_parse_string(prepared.c_str(), on_setting, &p);
  if (first_error > 0) {
    p.out.notes.push_back(std::string(kFile) + " line " + std::to_string(first_error) +
                          " is not a [section] or key = value; ignored");
  }
  p.finish_league();
  return p.out;
}

SettingsRead read_settings() {
  // Read as it lies (CRs kept, so line ends of a CR alone are seen), up to
  // a Ctrl-Z as every text file of the door.
  std::string why;
  auto bytes = files::read_all(kFile, kMaxSettingsBytes, &why);
  if (!bytes) {
    SettingsRead none;
    if (!why.empty()) none.notes.push_back(why + "; every setting keeps its default");
    return none;
  }
  return parse_settings(std::string_view(*bytes).substr(0, bytes->find('\x1a')));
}
