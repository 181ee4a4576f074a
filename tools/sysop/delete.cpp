// vormsysop delete N: a game and its history, under the door's lock.
#include "commands.h"
#include "platform/files.h"
#include "store/upkeep.h"

int delete_command(SysopRun& run, int number) {
  const std::string name = game_file_name(number);
  const std::string history = history_file_name(number);
  CurrentGame game;
  StoreResult result;
  const bool had_history = files::find(history).has_value();
  switch (game.open(number)) {
    case ReadOutcome::missing:
      run.err << "vormsysop: there is no game " << number << " (" << name << "); nothing deleted\n";
      return 1;
    case ReadOutcome::damaged:
      result = remove_damaged_game(number);
      break;
    case ReadOutcome::ok:
      // As any node's change: only if the file still holds what was read, so
      // a move stored meanwhile is not deleted unseen, and a node playing
      // the game now is told, at its next store, that the game changed.
      result = game.remove();
      break;
  }
  switch (result.outcome) {
    case StoreOutcome::stored:
      run.out << "Deleted game " << number << ": " << name;
      if (had_history && result.history_problem.empty()) run.out << " and " << history;
      run.out << "\n";
      if (!result.history_problem.empty()) {
        run.err << "vormsysop: " << result.history_problem << "; delete it by hand\n";
        return 1;
      }
      return 0;
    case StoreOutcome::changed_elsewhere:
      run.err << "vormsysop: game " << number << " changed on another node while it was being deleted; nothing"
              << " deleted (run it again)\n";
      return 1;
    case StoreOutcome::failed:
      break;
  }
  run.err << "vormsysop: " << result.reason << "; nothing deleted\n";
  return 1;
}
