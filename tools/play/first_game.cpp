// vormfirstgame CALLER
//
// Sets up a first visit to a new door directory, as ./play lays it out: a
// two-player game created by CALLER, which the door's robot players then
// join and open with their first play through the robots' own pass (the
// same pass the door runs at every visit), so CALLER's first main menu shows
// a game in progress in which it is CALLER's move and the robot's word is
// on the board.
//
// It does nothing when the directory holds any game already, when the
// robots are off in vormelin.ini, or when vormel.cfg is missing. Exit
// status: 0 done or nothing to do, 1 a failure (said on standard error).
// Not installed.
#include <cstdio>
#include <string>

#include "door.h"
#include "platform/clock.h"
#include "robot/robot_pass.h"
#include "startup/settings.h"
#include "startup/startup.h"
#include "store/game_store.h"
#include "store/record.h"

namespace {

// The door's clock a few seconds on, for the robot's draws.
class ShiftedClock : public Clock {
 public:
  ShiftedClock(Clock& base, std::int64_t seconds) : base_(base), seconds_(seconds) {}
  std::int64_t now() override { return base_.now() + seconds_; }
  LocalTime local(std::int64_t seconds) override { return base_.local(seconds); }

 private:
  Clock& base_;
  std::int64_t seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: vormfirstgame CALLER\n");
    return 2;
  }
  const std::string caller = argv[1];
  if (!game_numbers().empty()) return 0;
  const SettingsRead settings = read_settings();
  const RobotSettings& robots = settings.settings.robot;
  if (!robots.enabled) return 0;
  const DoorConfigView config = load_config();
  if (!config.found) return 0;

  SystemClock clock;
  const LocalTime now = clock.local(clock.now());
  const std::uint16_t today = day_number(now.year, now.day_of_year);
  const std::string description = dictionary_text(config.config, 1);
  // The robot joins at once (whatever join_after_days says: the game is
  // the newcomer's first), the game starts, and the robot moves.
  RobotSettings first_robots = robots;
  first_robots.join_after_days = 0;

  // A rack with no word on it makes the robot give its tiles back, which
  // shows a newcomer an empty board: then the game is made again with other
  // draws (the pass seeds them from the clock), a few times at most.
  constexpr int kAttempts = 10;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // The game a caller makes by choosing two players and the first
    // dictionary and voting to start: the history opens as the door's does.
    const GameRecord game = new_game_record(caller, 'y', 2, 2, 1, today);
    CurrentGame created;
    std::int16_t in_use[25] = {};
    const CreateResult made = created.create(game, in_use, 1, [&](int number) {
      char line[64];
      std::snprintf(line, sizeof line, " Created Game %d On %d/%d/%d\n", number, now.month, now.day, now.year);
      return caller + line + "Dictionary to Use : \n" + description + "\n";
    });
    if (made.outcome != CreateOutcome::created) {
      std::fprintf(stderr, "vormfirstgame: cannot create the game: %s\n", made.reason.c_str());
      return 1;
    }
    created.close();

    ShiftedClock draws(clock, attempt);
    LcgRandom random;
    std::string problems;
    RobotPassContext pass{first_robots, config.config, today, now, draws, random,
                          [&](const RobotPassEvent& e) {
                            if (e.event.rfind("problem", 0) == 0) problems += e.robot + ": " + e.event + "\n";
                          }};
    const RobotPassReport report = run_robot_pass(pass);
    if (report.joined != 1 || report.played + report.exchanged != 1) {
      std::fprintf(stderr, "vormfirstgame: the robot did not join and move:\n%s", problems.c_str());
      return 1;
    }
    if (report.played == 1 || attempt + 1 == kAttempts) return 0;
    CurrentGame again;
    if (again.open(made.number) != ReadOutcome::ok || !again.remove().stored()) {
      return 0;  // the game with the robot's exchange stays: still a game to play
    }
  }
  return 0;
}
