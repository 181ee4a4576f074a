// vormsysop: the sysop's tool for a VORMELIN door directory.
//
//   vormsysop [-d DIR] list [--wide | --json]
//   vormsysop [-d DIR] show N [--ansi]
//   vormsysop [-d DIR] delete N
//   vormsysop [-d DIR] check [--fix]
//   vormsysop [-d DIR] bulletin [--out DIR]
//   vormsysop [-d DIR] robots
//   vormsysop [-d DIR] league [keygen | status]
//
// Exit status: 0 when it did what was asked, 1 when it found problems, 2 on
// bad usage. -d DIR may also follow the command. The date is the door's:
// the local clock, or VORMELIN_CLOCK.
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>

#include "commands.h"
#include "platform/clock.h"
#include "startup/startup.h"
#include "tool_terminal.h"

namespace {

constexpr int kBadUsage = 2;

// The command chosen on the command line, run once the door directory is
// the current one.
using Command = std::function<int(SysopRun&)>;

void add_game_number(CLI::App* sub, int& number) {
  sub->add_option("N", number, "the game's number (GAME007.DAT is game 7)")->required()->check(CLI::Range(1, 999));
}

}  // namespace

int main(int argc, char** argv) {
  // Every text the tool prints shows on the sysop's terminal in its form.
  ToolTerminal terminal("vormsysop");
  std::ostream& out = terminal.out;
  std::ostream& err = terminal.err;

  CLI::App app{"vormsysop: lists, shows, deletes and checks the games of a VORMELIN door directory, writes the "
               "BBS's score bulletins and runs the robot players.\nExit status: 0 done, 1 problems found, 2 bad usage.",
               "vormsysop"};
  app.require_subcommand(1);
  // -d may stand before the command or after it.
  app.fallthrough();
  app.set_version_flag("--version", std::string("vormsysop ") + VORMELIN_VERSION);
  std::string dir = ".";
  app.add_option("-d,--dir", dir, "the door directory (default: the current one)")->check(CLI::ExistingDirectory);

  Command command;
  bool json = false, wide = false, ansi = false, fix = false;
  int number = 0;
  std::string out_dir;

  CLI::App* list = app.add_subcommand("list", "one line per game file: status, players, scores, last moves, days idle, "
                                              "the day the door's clean-up deletes it, dictionary");
  list->add_flag("--wide", wide, "one whole line per game: names, dates of the last moves and the dictionary");
  list->add_flag("--json", json, "the same as one JSON document");
  list->callback([&] {
    command = [&](SysopRun& run) {
      return list_command(run, json ? ListForm::json : wide ? ListForm::wide : ListForm::lines);
    };
  });

  CLI::App* show = app.add_subcommand("show", "a game's board, players and racks as text, then its history");
  add_game_number(show, number);
  show->add_flag("--ansi", ansi, "the game screen as a caller sees it (without a rack) instead of text");
  show->callback([&] { command = [&](SysopRun& run) { return show_command(run, number, ansi); }; });

  CLI::App* remove = app.add_subcommand("delete", "deletes a game file and its history under the door's lock");
  add_game_number(remove, number);
  remove->callback([&] { command = [&](SysopRun& run) { return delete_command(run, number); }; });

  CLI::App* check = app.add_subcommand("check", "checks every file the door uses; one line per problem, with what to do");
  check->add_flag("--fix", fix, "also removes what is safe to remove: leftover copies of a crash, histories of games "
                                "that no longer exist");
  check->callback([&] { command = [&](SysopRun& run) { return check_command(run, fix); }; });

  CLI::App* bulletin = app.add_subcommand("bulletin", "writes the score bulletins VORMELIN.ANS and VORMELIN.ASC");
  bulletin->add_option("--out", out_dir, "the directory to write them to (default: the door directory)")
      ->check(CLI::ExistingDirectory);
  bulletin->callback([&] { command = [&](SysopRun& run) { return bulletin_command(run, out_dir); }; });

  CLI::App* robots = app.add_subcommand("robots", "the robot players join waiting games and make their moves of "
                                                  "the day (for the BBS's nightly event or cron)");
  robots->callback([&] { command = [&](SysopRun& run) { return robots_command(run); }; });

  CLI::App* league = app.add_subcommand("league", "league play: reads the packets in the mailer's secure inbound, "
                                                  "applies them and writes packets for the peers (for the BBS's "
                                                  "event, cron or the mailer's exec hook)");
  league->require_subcommand(0, 1);
  league->callback([&] {
    if (!command) command = [&](SysopRun& run) { return league_command(run); };
  });
  CLI::App* keygen = league->add_subcommand("keygen", "makes this board's key pair: the secret into the file [league] "
                                                      "key names (mode 0600), the public key printed as its [peers] line");
  keygen->callback([&] { command = [&](SysopRun& run) { return league_keygen_command(run); }; });
  CLI::App* status = league->add_subcommand("status", "the league's peers, the last packet taken from each, and the "
                                                      "copies of other boards' games");
  status->callback([&] { command = [&](SysopRun& run) { return league_status_command(run); }; });

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return terminal.finish(app.exit(e, out, err));
  } catch (const CLI::CallForVersion& e) {
    return terminal.finish(app.exit(e, out, err));
  } catch (const CLI::ParseError& e) {
    if (app.get_subcommands().empty() && !app.remaining().empty()) {
      std::string names;
      for (const CLI::App* sub : app.get_subcommands({})) names += (names.empty() ? "" : ", ") + sub->get_name();
      err << "vormsysop: there is no command \"" << app.remaining().front() << "\"; the commands are " << names
          << " (vormsysop --help tells more)\n";
    } else {
      app.exit(e, out, err);
    }
    return kBadUsage;
  }

  // A bulletin directory named relative to where the tool was started.
  if (!out_dir.empty()) out_dir = std::filesystem::absolute(out_dir).string();
  std::error_code error;
  std::filesystem::current_path(dir, error);
  if (error) {
    err << "vormsysop: " << dir << ": " << error.message() << "\n";
    return kBadUsage;
  }
  const char* clock_setting = std::getenv("VORMELIN_CLOCK");
  if (clock_setting != nullptr && *clock_setting != '\0' && !parse_clock_setting(clock_setting)) {
    err << "vormsysop: VORMELIN_CLOCK=\"" << clock_setting << "\" is not a clock setting; the real clock is used\n";
  }
  SystemClock clock;
  SysopRun run{clock.local(clock.now()), 0, out, err, &terminal.raw()};
  run.today = day_number(run.now.year, run.now.day_of_year);
  int result = 1;
  try {
    result = command(run);
  } catch (const std::exception& e) {
    err << "vormsysop: " << e.what() << "\n";
  }
  return terminal.finish(result);
}
