#include "startup/startup.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>

#include "lobby/catalogue.h"
#include "lobby/main_menu.h"
#include "platform/files.h"
#include "play/dispatch.h"
#include "robot/robot_pass.h"
#include "screen/ansi.h"
#include "screen/art.h"
#include "screen/prompts.h"
#include "screen/splash.h"
#include "startup/admission.h"
#include "startup/config.h"
#include "startup/drop_file.h"
#include "startup/exit.h"
#include "startup/settings.h"
#include "visit.h"

namespace {

constexpr const char* kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The modification time of the program's own file: the path it was started
// with, or, when that names no file here (a program found on the PATH),
// the running executable itself. 0 when neither can be read.
std::int64_t program_modified(const Visit& v) {
  if (!v.program_path.empty()) {
    if (auto t = files::modified(v.program_path)) return *t;
  }
  if (auto t = files::modified("/proc/self/exe")) return *t;
  return 0;
}

}  // namespace

void show_title_screen(Visit& v) {
  Screen& s = v.screen;
  send_raw(s, text_of(s.art.title_screen));
  send_raw(s, ANSI_YELLOW);
  ansi_goto(s, "20", "20");
  LocalTime t = v.clock->local(program_modified(v));
  char date[64];
  std::snprintf(date, sizeof date, "%s %s %02d %02d:%02d:%02d %4d\n", kWeekdays[(t.weekday % 7 + 7) % 7],
                kMonths[((t.month - 1) % 12 + 12) % 12], t.day, t.hour, t.minute, t.second, t.year);
  print(s, "Last Modified: %s ", date);
  print(s, "\n\t\t\t      Continue?  <Y/N>");
}

namespace {

const char* layout_name(DropLayout layout) {
  switch (layout) {
    case DropLayout::chain_txt: return "CHAIN.TXT";
    case DropLayout::door_sys: return "DOOR.SYS";
    case DropLayout::pcboard_sys: return "PCBOARD.SYS";
    case DropLayout::door32_sys: return "DOOR32.SYS";
    case DropLayout::dorinfo: return "DORINFO";
    case DropLayout::none: break;
  }
  return "no drop file";
}

const char* end_name(EndReason reason) {
  switch (reason) {
    case EndReason::quit: return "quit";
    case EndReason::stop: return "stopped";
    case EndReason::hang_up: return "hang-up";
    case EndReason::idle: return "idle";
    case EndReason::time_up: return "time up";
  }
  return "stopped";
}

// The caller's idle limit and time left, watched by the terminal in every
// wait: a warning on row 24 first, then the visit ends as a hang-up does.
void set_time_limits(Visit& v) {
  const std::int64_t idle = v.settings.door.idle_ms;
  if (idle > 0) {
    // The warning comes a minute before the end, or halfway for a shorter
    // limit.
    v.screen.term->set_idle_limit({idle, std::min<std::int64_t>(60'000, idle / 2),
                                   "Still There? Press A Key Or The Door Closes Soon",
                                   "Idle Too Long, Goodbye"});
  }
  // Zero or below (a drop file's "-1", "0") is no limit.
  if (v.settings.door.honour_time_left && v.caller.time_left_known && v.caller.seconds_left > 0) {
    v.screen.term->set_time_left({std::int64_t{v.caller.seconds_left} * 1000, 120'000,
                                  "2 Minutes Or Less Left For This Call", "Your Time Is Up, Goodbye"});
  }
}

// The robot players' moves of the day, before the catalogue is built, so
// the caller already sees them. Nothing is shown; the sysop's log says what
// the robots did.
void run_robots(Visit& v) {
  if (!v.settings.robot.enabled) return;
  const LocalTime now = v.clock->local(v.clock->now());
  // The line is looked at between games: a caller who hangs up during a
  // long pass ends the visit at the next game, not at its end.
  auto gone = [&] {
    try {
      (void)v.screen.term->key_waiting();
      return false;
    } catch (const EndVisit&) {
      return true;
    }
  };
  RobotPassContext pass{v.settings.robot, v.config, v.today, now, *v.clock, *v.random,
                        [&](const RobotPassEvent& e) {
                          if (e.event.rfind("problem: ", 0) == 0) v.console->note(e.event);
                        },
                        {}, gone};
  if (run_robot_pass(pass).stopped) {
    // The same end the line gave the pass: a hang-up, or a limit run out.
    (void)v.screen.term->key_waiting();
    throw EndVisit{EndReason::hang_up};
  }
}

void visit(Visit& v, const std::vector<std::string>& args) {
  const bool has_switch = args.size() >= 2 && !args[1].empty() && args[1][0] == '-';
  if (has_switch) v.drop_kind = drop_kind_from_switch(args[1]);
  const std::string drop_path = args.size() >= 3 ? args[2] : std::string();
  identify_caller(v, drop_path);
  const std::vector<std::string> config_notes = read_config(v);
  v.console->clear();
  note_for_sysop(v, config_notes);
  if (!has_switch) {
    print(v.screen, "\nPlease Read The Switches Documentation\n");
    throw EndVisit{EndReason::stop};
  }
  const SettingsRead settings = read_settings();
  v.settings = settings.settings;
  note_for_sysop(v, settings.notes);
  if (v.settings.robot.enabled) {
    // A robot name a caller plays under is not used: no robot takes that
    // caller's seats, and the caller is not turned away as a robot.
    const std::vector<RobotNameClash> clashes = robot_name_clashes(v.settings.robot);
    for (const RobotNameClash& c : clashes) note_problem(v, robot_name_clash_note(c));
    v.settings.robot = without_clashing_names(v.settings.robot, clashes);
  }
  compute_today(v);
  read_drop_file(v, drop_path);
  log_event(v, std::string("visit started (") + layout_name(v.caller.layout) + ", version " VORMELIN_VERSION ")");
  refuse_unserved_caller(v, v.settings);
  set_time_limits(v);
  run_robots(v);
  for (const std::string& problem : load_art_files(v.screen.art)) note_problem(v, problem);
  show_title_screen(v);
  if (read_choice(v.screen, 'y', 'n') == 'n') exit_door(v);
  play_splash(v.screen);
  scan_games(v);
  tell_refused_moves(v);
  for (;;) {
    try {
      switch (main_menu(v)) {
        case MenuResult::play:
          dispatch_game(v);
          break;
        case MenuResult::quit:
          exit_door(v);
        case MenuResult::again:
          break;
      }
    } catch (const GameChanged&) {
      // The game could not be stored; its message has been shown.
    }
    v.game.close();
  }
}

}  // namespace

std::uint16_t day_number(int year, int day_of_year) {
  // Taken modulo 65536, leap years not counted: 31 December of a leap year
  // and the 1 January after it share a number.
  const long n = static_cast<long>(year - 1900) * 365 + day_of_year + 1;
  return static_cast<std::uint16_t>(static_cast<unsigned long>(n) & 0xFFFFu);
}

void compute_today(Visit& v) {
  LocalTime t = v.clock->local(v.clock->now());
  v.today = day_number(t.year, t.day_of_year);
}

void run_visit(Visit& v, const std::vector<std::string>& args) {
  if (!args.empty()) v.program_path = args[0];
  try {
    visit(v, args);
  } catch (const EndVisit& end) {
    log_event(v, std::string("visit ended: ") + end_name(end.reason));
  } catch (const GameChanged&) {
  } catch (const std::exception& e) {
    log_event(v, std::string("visit ended: error: ") + e.what());
    // Anything unforeseen is an error stop, never a crash: the caller is
    // told, the sysop sees why on the console, and the visit ends as any
    // other does.
    v.console->note(std::string("VORMELIN stopped: ") + e.what());
    try {
      print(v.screen, "\nSorry, the door has stopped on an internal error.\n");
    } catch (const EndVisit&) {
    }
  }
}
