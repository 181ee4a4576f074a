#include "store/game_store.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/files.h"
#include "store/catalogue.h"
#include "store/league_files.h"
#include "store/league_moves.h"
#include "store/text.h"

namespace {

std::string_view as_text(const RecordBytes& bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Reads the bytes of a game file: nothing when the file is missing (or,
// with `why` set, cannot be read).
std::optional<std::string> game_bytes(int number, std::string* why = nullptr) {
  // One byte more than a record, so a longer file is seen as such.
  return files::read_all(game_file_name(number), kRecordSize + 1, why);
}

}  // namespace

std::string game_file_name(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "GAME%03d.DAT", number % 1000);
  return name;
}

std::string history_file_name(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "GAME%03d.HIS", number % 1000);
  return name;
}

int number_of_game_file(std::string_view name) {
  if (name.size() != 11) return -1;
  const char* form = "GAME###.DAT";
  int n = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (form[i] == '#') {
      if (name[i] < '0' || name[i] > '9') return -1;
      n = n * 10 + (name[i] - '0');
    } else if (upper_letter(name[i]) != form[i]) {
      return -1;
    }
  }
  return n > 0 ? n : -1;
}

std::vector<int> numbers_of_files(std::string_view pattern, int (*number_of)(std::string_view name)) {
  std::vector<int> numbers;
  for (const std::string& name : files::search(pattern)) {
    int n = number_of(name);
    if (n > 0) numbers.push_back(n);
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

std::vector<int> game_numbers() { return numbers_of_files("game*.dat", number_of_game_file); }

namespace {

// The file's bytes as a record: missing, damaged (with why), or ok.
ReadOutcome decode_game(int number, const std::optional<std::string>& bytes, const std::string& unreadable,
                        GameRecord& out, std::string* why) {
  if (!bytes) {
    if (unreadable.empty()) return ReadOutcome::missing;
    if (why) *why = unreadable;
    return ReadOutcome::damaged;
  }
  if (!decode_record(std::string_view(*bytes).substr(0, kRecordSize), out)) {
    if (why) *why = game_file_name(number) + ": damaged (not a whole game record)";
    return ReadOutcome::damaged;
  }
  return ReadOutcome::ok;
}

}  // namespace

ReadOutcome read_game_file(int number, GameRecord& out, std::string* why) {
  out = GameRecord{};
  std::string unreadable;
  auto bytes = game_bytes(number, &unreadable);
  return decode_game(number, bytes, unreadable, out, why);
}

ReadOutcome CurrentGame::open(int number, std::string* why) {
  close();
  std::string unreadable;
  auto bytes = game_bytes(number, &unreadable);
  ReadOutcome read = decode_game(number, bytes, unreadable, record, why);
  if (read != ReadOutcome::ok) return read;
  std::memcpy(as_read_.data(), bytes->data(), kRecordSize);
  number_ = number;
  loaded_ = true;
  return ReadOutcome::ok;
}

void CurrentGame::close() {
  record = GameRecord{};
  as_read_ = RecordBytes{};
  number_ = 0;
  loaded_ = false;
  copy_home_.clear();
  copy_number_ = 0;
  home_days_ahead_ = 0;
}

ReadOutcome CurrentGame::open_copy(int local, std::string_view board, std::string* why) {
  close();
  auto name = copy_of_local_number(local);
  if (!name) return ReadOutcome::missing;
  std::optional<GameRecord> shown = proposal(name->home, name->number);
  if (!shown) {
    for (const LeagueCopy& c : league_copies()) {
      if (c.home == name->home && c.number == name->number) shown = copy_for_board(c.record, c.home, board);
    }
  }
  if (!shown) {
    if (why) *why = "the copy of game " + std::to_string(name->number) + " of " + name->home + " is gone";
    return ReadOutcome::missing;
  }
  record = *shown;
  as_read_ = encode_record(record);
  number_ = local;
  loaded_ = true;
  copy_home_ = name->home;
  copy_number_ = name->number;
  // A damaged state is the league run's to report; the copy is then judged
  // by this board's own day, as before any clock was heard.
  if (auto state = read_peer_state(name->home)) home_days_ahead_ = state->days_ahead;
  return ReadOutcome::ok;
}

StoreResult CurrentGame::send_home() {
  StoreResult result;
  GameRecord before;
  decode_record(as_text(as_read_), before);
  std::string why;
  auto move = move_shown(before, record, copy_number_, &why);
  if (!move && why.empty()) return result;
  if (!move) {
    result.outcome = StoreOutcome::failed;
    result.reason = "game " + std::to_string(number_) + " of " + copy_home_ + ": " + why;
    return result;
  }
  LeagueLock lock;
  if (!lock.held()) {
    result.outcome = StoreOutcome::failed;
    result.reason = lock.why();
    return result;
  }
  if (!queue_message(copy_home_, kMoveKind, encode_move_message(*move), &result.reason) ||
      !store_proposal(copy_home_, copy_number_, record, &result.reason)) {
    result.outcome = StoreOutcome::failed;
    return result;
  }
  as_read_ = encode_record(record);
  return result;
}

bool CurrentGame::still_as_read(const files::DirectoryLock& lock, StoreResult& result) const {
  if (!lock.held()) {
    result.outcome = StoreOutcome::failed;
    result.reason = lock.why();
    return false;
  }
  if (!loaded_ || !unchanged_on_disk()) {
    result.outcome = StoreOutcome::changed_elsewhere;
    result.reason = game_file_name(number_) + ": changed on another node since it was read";
    return false;
  }
  return true;
}

bool CurrentGame::unchanged_on_disk() const {
  auto bytes = game_bytes(number_);
  if (!bytes || bytes->size() < kRecordSize) return false;
  return std::memcmp(bytes->data(), as_read_.data(), kRecordSize) == 0;
}

StoreResult CurrentGame::store(std::string_view history_entry) {
  StoreResult result;
  RecordBytes bytes = encode_record(record);
  // A record this visit has not changed since it read or last wrote it has
  // nothing to store: writing it again could only be refused because another
  // node moved on meanwhile, which would tell the caller of a conflict that
  // costs nothing (the second write at the end of an exchange's turn).
  if (loaded_ && history_entry.empty() && bytes == as_read_) return result;
  if (is_copy()) {
    if (bytes == as_read_) return result;
    return send_home();
  }
  const std::string name = game_file_name(number_);
  files::DirectoryLock lock;
  if (!still_as_read(lock, result)) return result;
  if (!files::write_replace(name, as_text(bytes), &result.reason)) {
    result.outcome = StoreOutcome::failed;
    return result;
  }
  as_read_ = bytes;
  if (!history_entry.empty()) files::append_text(history_file_name(number_), history_entry, &result.history_problem);
  return result;
}

StoreResult CurrentGame::remove() {
  if (is_copy()) {
    StoreResult result = send_home();
    if (result.stored()) close();
    return result;
  }
  StoreResult result;
  const std::string name = game_file_name(number_);
  files::DirectoryLock lock;
  if (!still_as_read(lock, result)) return result;
  if (!files::remove(name, &result.reason)) {
    result.outcome = StoreOutcome::failed;
    if (result.reason.empty()) result.reason = name + ": gone before it could be deleted";
    return result;
  }
  // The game is gone once its file is; a history left behind is only noted.
  files::remove(history_file_name(number_), &result.history_problem);
  close();
  return result;
}

CreateResult CurrentGame::create(const GameRecord& game, std::int16_t (&in_use)[25], int max_games,
                                 const std::function<std::string(int)>& history) {
  CreateResult result;
  const RecordBytes bytes = encode_record(game);
  // Numbers of games deleted earlier in this visit stay in in_use and are
  // not reused.
  auto next_free = [&](int after) {
    int n = after + 1;
    while (listed_in(in_use, n)) ++n;
    return n;
  };

  files::DirectoryLock lock;
  if (!lock.held()) {
    result.reason = lock.why();
    return result;
  }
  if (static_cast<int>(game_numbers().size()) >= max_games) {
    result.outcome = CreateOutcome::full;
    return result;
  }
  // The game file is created, never replaced: when another node has taken
  // the number meanwhile, its number joins in_use and the next is tried.
  // The history is started first, replacing any left over from an earlier
  // game of this number, so the game file never stands without its own
  // history: a visit killed between the two leaves a history of no game,
  // which the door passes over, the next game of that number replaces and
  // vormsysop check --fix removes. If the history cannot be written the game
  // is made all the same: it is a whole, playable game, and its later
  // entries create the history file anew.
  for (int n = next_free(0);; n = next_free(n)) {
    if (n > kMaxGameNumber) {
      result.reason = "no game number is free below 1000";
      return result;
    }
    const std::string name = game_file_name(n);
    if (files::find(name)) {
      add_number(in_use, static_cast<std::int16_t>(n));
      continue;
    }
    files::write_replace(history_file_name(n), files::to_text_mode(history(n)), &result.history_problem);
    files::CreateResult made = files::create_new(name, as_text(bytes), &result.reason);
    if (made == files::CreateResult::created) {
      result.number = n;
      break;
    }
    if (made == files::CreateResult::failed) {
      files::remove(history_file_name(n));
      return result;
    }
    add_number(in_use, static_cast<std::int16_t>(n));
  }
  close();
  record = game;
  as_read_ = bytes;
  number_ = result.number;
  loaded_ = true;
  result.outcome = CreateOutcome::created;
  result.reason.clear();
  return result;
}

PurgeResult purge_game_if(int number, const std::function<bool(const GameRecord&)>& still_stale) {
  PurgeResult result;
  files::DirectoryLock lock;
  if (!lock.held()) {
    result.outcome = PurgeOutcome::failed;
    result.reason = lock.why();
    return result;
  }
  switch (read_game_file(number, result.latest, &result.reason)) {
    case ReadOutcome::missing:
      result.outcome = PurgeOutcome::gone;
      return result;
    case ReadOutcome::damaged:
      result.damaged = true;
      return result;
    case ReadOutcome::ok:
      break;
  }
  if (!still_stale(result.latest)) return result;
  if (!files::remove(game_file_name(number), &result.reason)) {
    result.outcome = PurgeOutcome::failed;
    return result;
  }
  files::remove(history_file_name(number), &result.reason);
  result.outcome = PurgeOutcome::deleted;
  return result;
}
