#include "store/upkeep.h"

#include "platform/files.h"
#include "store/record.h"
#include "store/text.h"

int number_of_history_file(std::string_view name) {
  // GAME007.HIS is the history of GAME007.DAT: the same name but for the
  // extension, which always starts at the ninth character.
  if (name.size() != 11) return -1;
  if (!same_folding_case(name.substr(8), "HIS")) return -1;
  return number_of_game_file(std::string(name.substr(0, 8)) + "DAT");
}

std::vector<int> history_numbers() { return numbers_of_files("game*.his", number_of_history_file); }

std::string game_file_damage(int number) {
  std::string why;
  auto bytes = files::read_all(game_file_name(number), kRecordSize, &why);
  // There but not read (a directory, a FIFO, no permission): the reader's why.
  if (!bytes) return why;
  return record_damage(*bytes);
}

StoreResult remove_damaged_game(int number) {
  StoreResult result;
  const std::string name = game_file_name(number);
  files::DirectoryLock lock;
  if (!lock.held()) {
    result.outcome = StoreOutcome::failed;
    result.reason = lock.why();
    return result;
  }
  GameRecord ignored;
  if (read_game_file(number, ignored) != ReadOutcome::damaged) {
    result.outcome = StoreOutcome::changed_elsewhere;
    result.reason = name + ": no longer damaged, or gone, when the lock was taken";
    return result;
  }
  std::string why;
  if (!files::remove(name, &why)) {
    result.outcome = StoreOutcome::failed;
    result.reason = why.empty() ? name + ": could not be deleted" : why;
    return result;
  }
  const std::string history = history_file_name(number);
  if (files::find(history) && !files::remove(history, &why)) result.history_problem = why;
  return result;
}
