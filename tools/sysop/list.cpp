// vormsysop list: one line per game file, or one JSON document.
#include <nlohmann/json.hpp>

#include "commands.h"

namespace {

std::string day_text(const CalendarDay& day) { return iso_date(day.date) + ", " + days_from_today_text(day.days_from_today); }

std::string game_line(const GameSummary& g) {
  std::string line = game_file_name(g.number) + "  " + g.status_text();
  if (g.outcome == ReadOutcome::damaged) {
    return line + " (" + g.damage + "): the door leaves it alone; vormsysop show " + std::to_string(g.number) +
           " tells more, vormsysop delete " + std::to_string(g.number) + " removes it";
  }
  line += "  ";
  for (std::size_t i = 0; i < g.players.size(); ++i) {
    const PlayerSummary& p = g.players[i];
    line += (i ? ", " : "") + p.name;
    // A waiting game has had no moves yet.
    if (g.record.status != 'w') {
      line += " " + std::to_string(p.score) + " (moved " + day_text(p.last_move) + (p.may_move ? ", may move" : "") + ")";
    }
  }
  if (g.players.empty()) line += "no players";
  line += "  idle " + days_text(g.days_idle) + ", deleted on " + iso_date(g.purge.date) + " (" +
          days_from_today_text(g.purge.days_from_today) + ")  " + g.dictionary;
  return line;
}

nlohmann::json day_json(std::uint16_t number, const CalendarDay& day) {
  return {{"day_number", number}, {"date", iso_date(day.date)}, {"days_from_today", day.days_from_today}};
}

nlohmann::json game_json(const GameSummary& g) {
  nlohmann::json j = {{"number", g.number}, {"file", game_file_name(g.number)}, {"status", g.status_text()}};
  if (g.outcome == ReadOutcome::damaged) {
    j["damage"] = g.damage;
    return j;
  }
  const GameRecord& r = g.record;
  j["dictionary"] = {{"number", r.dictionary}, {"description", g.dictionary}};
  j["last_activity"] = day_json(r.last_activity, g.last_activity);
  j["days_idle"] = g.days_idle;
  j["deleted_on"] = day_json(g.purge_day, g.purge);
  j["min_players"] = r.min_players;
  j["max_players"] = r.max_players;
  j["tiles_in_bag"] = tiles_in_bag(r);
  nlohmann::json players = nlohmann::json::array();
  for (const PlayerSummary& p : g.players) {
    players.push_back({{"slot", p.slot},
                       {"name", p.name},
                       {"score", p.score},
                       {"last_move", day_json(p.played_day, p.last_move)},
                       {"may_move", p.may_move}});
  }
  j["players"] = players;
  return j;
}

}  // namespace

int list_command(SysopRun& run, bool json) {
  const DoorConfigView cfg = load_config();
  const std::vector<GameSummary> games = summarize_games(cfg.config, run);
  bool damaged = false;
  for (const GameSummary& g : games) damaged = damaged || g.outcome == ReadOutcome::damaged;
  if (json) {
    nlohmann::json doc = {{"today", {{"day_number", run.today}, {"date", iso_date(run.now)}}}};
    doc["games"] = nlohmann::json::array();
    for (const GameSummary& g : games) doc["games"].push_back(game_json(g));
    // Names are the drop files' bytes (code page 437 on most BBSes); JSON
    // must be UTF-8, so a byte that is not is shown as U+FFFD.
    run.out << doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  } else {
    run.out << games.size() << (games.size() == 1 ? " game file" : " game files") << ", today is "
            << iso_date(run.now) << " (day number " << run.today << ")\n";
    for (const GameSummary& g : games) run.out << game_line(g) << "\n";
  }
  return damaged ? 1 : 0;
}
