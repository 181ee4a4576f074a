/*
 * Runs one pass of the robot players: the settings decide whether there is a pass at all, the
 * door's configuration must then be found, and run_robot_pass() works from both, reporting events
 * through a callback before the totals are printed.
 */
#include <ostream>

#include "commands.h"
#include "platform/clock.h"
#include "robot/robot_pass.h"
#include "startup/settings.h"

int robots_command(SysopRun& run) {
  const SettingsRead settings = read_settings();
  for (const std::string& note : settings.notes) run.err << "vormsysop: " << note << "\n";
  const RobotSettings& robots = settings.settings.robot;
  // Robots switched off count as success: status 0, with load_config() not called.
  if (!robots.enabled) {
    run.out << "The robots are off: set enabled = yes in the [robot] section of vormelin.ini to have them play.\n";
    return 0;
  }
  const DoorConfigView config = load_config();
  for (const std::string& note : config.notes) run.err << "vormsysop: " << note << "\n";
  if (!config.found) {
    run.err << "vormsysop: vormel.cfg is missing: the robots cannot look words up\n";
    return 1;
  }
  SystemClock clock;
  LcgRandom random;
  // The callback holds run by reference, so pass must not outlive this call.
  RobotPassContext pass{robots, config.config, run.today, run.now, clock, random,
                        [&](const RobotPassEvent& e) { run.out << e.robot << ": " << e.event << "\n"; }};
  const RobotPassReport report = run_robot_pass(pass);
  run.out << report.joined << " joined, " << report.played << " played, " << report.exchanged << " exchanged, "
          << report.cannot_play << " could not play, " << report.completed << " games completed";
  if (report.clashes > 0) run.out << ", " << report.clashes << " left for the next pass (changed meanwhile)";
  run.out << "\n";
  // Clashes alone leave the status at 0; with 2 clashes and no problems the command still
  // succeeds.
  return report.problems > 0 ? 1 : 0;
}
