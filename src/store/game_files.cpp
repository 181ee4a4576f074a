#include "store/game_files.h"

#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "screen/ansi.h"
#include "visit.h"

const char kGameChangedMessage[] = "This Game Was Changed On Another Node, Please Select It Again ";
const char kGameSaveFailedMessage[] = "Unable To Save The Game, Please Tell The Sysop ";

namespace {

bool same_as_read(const Visit& v, const std::string& name) {
  auto bytes = files::read_all(name, kRecordSize + 1);
  if (!bytes || bytes->size() < kRecordSize) return false;
  return std::memcmp(bytes->data(), v.game_as_read.data(), kRecordSize) == 0;
}

}  // namespace

GameRead read_game(Visit& v, const std::string& name) {
  v.game = GameRecord{};
  v.game_as_read = RecordBytes{};
  v.game_loaded = false;
  auto bytes = files::read_all(name, kRecordSize);
  if (!bytes) return GameRead::missing;
  if (!decode_record(*bytes, v.game)) return GameRead::damaged;
  std::memcpy(v.game_as_read.data(), bytes->data(), kRecordSize);
  v.game_loaded = true;
  return GameRead::ok;
}

std::string game_file_name(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "GAME%03d.DAT", number % 1000);
  return name;
}

int game_number_of(std::string_view name) {
  if (name.size() < 5) return -1;
  int n = 0;
  std::size_t i = 4;
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
    n = n * 10 + (name[i] - '0');
    if (n > 32767) return -1;
  }
  return i == 4 ? -1 : n;
}

std::string history_name(std::string_view game_name) {
  std::string name(game_name);
  if (name.size() >= 11) name.replace(8, 3, "HIS");
  return name;
}

StoreResult store_game(Visit& v, const std::string& name, std::string_view history_entry) {
  RecordBytes bytes = encode_record(v.game);
  // A record this visit has not changed since it read or last wrote it has
  // nothing to store: writing it again could only be refused because another
  // node moved on meanwhile, which would tell the caller of a conflict that
  // costs nothing (the second write at the end of an exchange's turn).
  if (v.game_loaded && history_entry.empty() && bytes == v.game_as_read) {
    return StoreResult::written;
  }
  files::DirectoryLock lock;
  if (!lock.held()) return StoreResult::failed;
  if (!v.game_loaded || !same_as_read(v, name)) return StoreResult::changed_elsewhere;
  std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!files::write_replace(name, data)) return StoreResult::failed;
  v.game_as_read = bytes;
  if (!history_entry.empty()) files::append_text(history_name(name), history_entry);
  return StoreResult::written;
}

void report_game_changed(Visit& v, const char* message) {
  erase_line(v, 1, 1);
  send_raw(v, ANSI_YELLOW);
  print(v, "%s", message);
  // A cursor key is one key press: its second code must not reach the main
  // menu as a choice.
  if (read_key(v) == 0) read_key(v);
  throw GameChanged{};
}

void write_game(Visit& v, const std::string& name, std::string_view history_entry) {
  switch (store_game(v, name, history_entry)) {
    case StoreResult::written:
      return;
    case StoreResult::changed_elsewhere:
      report_game_changed(v, kGameChangedMessage);
    case StoreResult::failed:
      report_game_changed(v, kGameSaveFailedMessage);
  }
}

void delete_game(Visit& v, const std::string& name) {
  {
    files::DirectoryLock lock;
    if (lock.held() && v.game_loaded && same_as_read(v, name)) {
      files::remove(name);
      files::remove(history_name(name));
      v.game_loaded = false;
      return;
    }
  }
  report_game_changed(v, kGameChangedMessage);
}
