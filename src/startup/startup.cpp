#include "startup/startup.h"

#include <cstring>
#include <exception>
#include <string>

#include "lobby/catalogue.h"
#include "lobby/main_menu.h"
#include "platform/files.h"
#include "play/dispatch.h"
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

void visit(Visit& v, const std::vector<std::string>& args) {
  const bool has_switch = args.size() >= 2 && !args[1].empty() && args[1][0] == '-';
  if (has_switch) v.drop_kind = drop_kind_from_switch(args[1]);
  const std::vector<std::string> config_notes = read_config(v);
  v.console->clear();
  note_for_sysop(v, config_notes);
  if (!has_switch) {
    print(v.screen, "\nPlease Read The Switches Documentation\n");
    throw EndVisit{EndReason::stop};
  }
  const SettingsRead settings = read_settings();
  note_for_sysop(v, settings.notes);
  compute_today(v);
  read_drop_file(v, args.size() >= 3 ? args[2] : std::string());
  refuse_unserved_caller(v, settings.settings);
  for (const std::string& problem : load_art_files(v.screen.art)) note_problem(v, problem);
  show_title_screen(v);
  if (read_choice(v.screen, 'y', 'n') == 'n') exit_door(v);
  play_splash(v.screen);
  scan_games(v);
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
  } catch (const EndVisit&) {
  } catch (const GameChanged&) {
  } catch (const std::exception& e) {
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
