#include "door.h"

#include "platform/file_facts.h"
#include "platform/files.h"
#include "rules/days.h"
#include "store/upkeep.h"
#include "startup/config.h"
#include "visit.h"

DoorConfigView load_config() {
  DoorConfigView view;
  // The door's reader tells a caller of a missing file and waits for a key;
  // the tool asks first.
  if (!files::find("vormel.cfg")) return view;
  CaptureTerminal term;
  Visit v;
  v.screen.term = &term;
  try {
    view.notes = read_config(v);
    view.found = true;
    view.config = v.config;
  } catch (const EndVisit&) {
    // Gone between the look and the read: as if missing.
  }
  return view;
}

std::string dictionary_text(const DoorConfig& config, int number) {
  if (number >= 1 && number <= config.dictionary_count) {
    return std::string(text_of(config.dictionaries[number - 1].description));
  }
  return "dictionary " + std::to_string(number) + " (not in vormel.cfg)";
}

std::string GameSummary::status_text() const {
  if (outcome == ReadOutcome::damaged) return "damaged";
  if (outcome == ReadOutcome::missing) return "missing";
  switch (record.status) {
    case 'w': return "waiting";
    case 'i': return "in progress";
    default: return "completed";
  }
}

namespace {

// A history file is a few kilobytes; this is far beyond any.
constexpr std::size_t kMaxHistoryBytes = 4 << 20;

// A seat's player has moved when the seat shows a word or points, or the
// history holds a play or an exchange of that name.
bool has_moved(const PlayerSlot& slot, const std::string& history) {
  if (!text_of(slot.last_word).empty() || slot.total_score != 0 || slot.last_points != 0) return true;
  const std::string name(text_of(slot.name));
  return history.find("\n" + name + " Played ") != std::string::npos ||
         history.find("\n" + name + " Exchanged Tiles ") != std::string::npos;
}

}  // namespace

GameSummary summarize_game(int number, const DoorConfig& config, const SysopRun& run) {
  GameSummary g;
  g.number = number;
  g.outcome = read_game_file(number, g.record);
  if (g.outcome == ReadOutcome::damaged) {
    g.damage = game_file_damage(number);
    // A directory, FIFO or device under the game's name: say which.
    const auto e = files::entry(game_file_name(number));
    if (e && e->kind != files::EntryKind::file && e->kind != files::EntryKind::symbolic_link) {
      g.damage = files::kind_text(e->kind) + ", not a game file";
    }
  }
  if (g.outcome != ReadOutcome::ok) return g;
  const GameRecord& r = g.record;
  const std::string history =
      r.status == 'w' ? std::string() : files::read_text(history_file_name(number), kMaxHistoryBytes).value_or("");
  for (int k = 1; k <= 4; ++k) {
    const PlayerSlot& slot = r.slots[k - 1];
    if (!slot_present(slot)) continue;
    PlayerSummary p;
    p.slot = k;
    p.name = text_of(slot.name);
    p.score = slot.total_score;
    p.played_day = slot.played_day;
    p.last_move = date_of_day(slot.played_day, run.now);
    p.may_move = r.status == 'i' && may_move(slot.played_day, run.today);
    p.moved = r.status != 'w' && has_moved(slot, history);
    g.players.push_back(p);
  }
  g.last_activity = date_of_day(r.last_activity, run.now);
  g.days_idle = static_cast<std::int16_t>(static_cast<std::uint16_t>(run.today - r.last_activity));
  // The clean-up runs at the start of every visit: the first day from today
  // on which the door's rule calls the game stale.
  for (std::uint32_t ahead = 0; ahead <= 0xFFFF; ++ahead) {
    const auto day = static_cast<std::uint16_t>(run.today + ahead);
    if (is_stale(r.last_activity, day)) {
      g.purge_day = day;
      break;
    }
  }
  g.purge = date_of_day(g.purge_day, run.now);
  g.dictionary = dictionary_text(config, r.dictionary);
  return g;
}

std::vector<GameSummary> summarize_games(const DoorConfig& config, const SysopRun& run) {
  std::vector<GameSummary> games;
  for (int n : game_numbers()) games.push_back(summarize_game(n, config, run));
  return games;
}

bool game_number_ok(int number) { return number >= 1 && number <= kMaxGameNumber; }
