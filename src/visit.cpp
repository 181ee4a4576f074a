/*
 * Holds the steps the screens share around one Visit: clearing it, naming the caller and their
 * place, reporting to the sysop, and storing or deleting the current game. Log lines go through
 * log_event(), which stamps them from the visit's own clock. write_game() and delete_game() return
 * only on success; otherwise not_stored() throws GameChanged, so code after either call may count
 * on the change.
 */
#include "visit.h"

#include "store/sysop_log.h"

#include "screen/ansi.h"
#include "screen/game_screen.h"
#include "screen/prompts.h"
#include "screen/status_box.h"

namespace {

const char kGameChangedMessage[] = "This Game Was Changed On Another Node, Please Select It Again ";
const char kGameSaveFailedMessage[] = "Unable To Save The Game, Please Tell The Sysop ";

// Tells the caller why their change was not stored, and unwinds.
[[noreturn]] void not_stored(Visit& v, const StoreResult& result) {
  // A clash gets its own wording in the log; other failures go through note_problem(), which stays
  // silent when the reason is empty.
  if (result.outcome == StoreOutcome::changed_elsewhere) {
    v.console->note(result.reason);
    log_event(v, "clash: " + result.reason + "; this visit's change was not stored");
  } else {
    note_problem(v, result.reason);
  }
  erase_line(v.screen, 1, 1);
  send_raw(v.screen, ANSI_YELLOW);
  print(v.screen, "%s",
        result.outcome == StoreOutcome::changed_elsewhere ? kGameChangedMessage : kGameSaveFailedMessage);
  // Waiting for a key lets the caller read the message before the throw ends this screen.
  read_plain_key(v.screen);
  throw GameChanged{};
}

}  // namespace

void Visit::reset() {
  // The terminal pointer sits inside Screen, so replacing screen below would lose it.
  Terminal* term = screen.term;
  LocalConsole* keep_console = console;
  Clock* keep_clock = clock;
  Random* keep_random = random;
  std::string keep_path = program_path;
  screen = Screen{};
  screen.term = term;
  console = keep_console;
  clock = keep_clock;
  random = keep_random;
  program_path = keep_path;
  drop_kind = 0;
  today = 0;
  config = DoorConfig{};
  settings = Settings{};
  caller = CallerInfo{};
  catalogue = GameCatalogue{};
  game.close();
  turn = Turn{};
}

std::uint16_t game_today(const Visit& v) { return static_cast<std::uint16_t>(v.today + v.game.home_days_ahead()); }

std::string_view caller_name(const Visit& v) { return text_of(v.caller.name); }

std::string caller_place(const Visit& v) {
  if (v.caller.node > 0) return "node " + std::to_string(v.caller.node);
  const std::string_view port = text_of(v.caller.port);
  return port.empty() ? std::string("local") : std::string(port);
}

void log_event(Visit& v, std::string_view event) {
  const LocalTime now = v.clock->local(v.clock->now());
  append_sysop_log(sysop_log_line(now, caller_place(v), caller_name(v), event));
}

void note_problem(Visit& v, const std::string& reason) {
  if (reason.empty()) return;
  v.console->note(reason);
  log_event(v, "problem: " + reason);
}

void show_game_screen(Visit& v, int player) {
  draw_game_screen(v.screen, v.game.record, player);
  show_status_box(*v.console, v.caller, v.drop_kind);
}

void write_game(Visit& v, std::string_view history_entry) {
  StoreResult result = v.game.store(history_entry);
  // This comes before the outcome check because not_stored() throws, and the history is reported
  // apart from the game's own outcome.
  note_problem(v, result.history_problem);
  if (!result.stored()) not_stored(v, result);
}

void delete_game(Visit& v) {
  StoreResult result = v.game.remove();
  note_problem(v, result.history_problem);
  if (!result.stored()) not_stored(v, result);
}
