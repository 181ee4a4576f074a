// vormsysop list: one line per game file, or one JSON document.
#include <nlohmann/json.hpp>

#include <algorithm>

#include "commands.h"
#include "store/text.h"

namespace {

// The widest line of the list: a line of the full 80 columns leaves the
// cursor in the last column, where many terminals wrap before the line end.
constexpr std::size_t kLineColumns = 79;
// A name is cut no shorter than this before the days since the last moves
// are left out to make room.
constexpr std::size_t kLeastNameColumns = 6;

std::string day_text(const CalendarDay& day) { return iso_date(day.date) + ", " + days_from_today_text(day.days_from_today); }

std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string fitted(std::string line) {
  if (line.size() > kLineColumns) line.resize(kLineColumns);
  return line;
}

std::string wide_line(const GameSummary& g) {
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
      line += " " + std::to_string(p.score) + " (" + (p.moved ? "moved " + day_text(p.last_move) : "not moved yet") +
              (p.may_move ? ", may move" : "") + ")";
    }
  }
  if (g.players.empty()) line += "no players";
  line += "  idle " + days_text(g.days_idle) + ", deleted on " + iso_date(g.purge.date) + " (" +
          days_from_today_text(g.purge.days_from_today) + ")  " + g.dictionary;
  return line;
}

// The short form's columns: number, status, days idle, when the clean-up
// deletes it, then the players in what room is left.
constexpr std::size_t kNumberColumns = 3, kStatusColumns = 7, kIdleColumns = 4, kPurgeColumns = 7;

std::string short_status(const GameSummary& g) {
  if (g.outcome != ReadOutcome::ok) return g.status_text();
  return g.record.status == 'w' ? "waiting" : g.record.status == 'i' ? "playing" : "done";
}

std::string days_short(int days) {
  if (days == 0) return "today";
  return days > 0 ? "in " + std::to_string(days) + "d" : std::to_string(-days) + "d ago";
}

// The players in `room` columns, one blank apart: "*alice 24 2d" (may move today, score,
// days since the last move or "new" before the first), names cut to share
// the room; with four long names the days are left out before a name is
// cut below a few letters.
std::string players_short(const GameSummary& g, std::size_t room) {
  if (g.players.empty()) return "no players";
  const bool waiting = g.record.status == 'w';
  const std::size_t n = g.players.size();
  // Scores part the players of a game under way; a waiting game's names,
  // which may hold blanks, take commas.
  const std::string separator = waiting ? ", " : " ";
  const std::size_t separators = separator.size() * (n - 1);
  for (const bool with_days : {true, false}) {
    std::vector<std::string> tails;
    std::size_t tail_columns = 0;
    std::size_t longest = 0;
    for (const PlayerSummary& p : g.players) {
      std::string tail;
      if (!waiting) {
        tail = " " + std::to_string(p.score);
        if (with_days) tail += " " + (p.moved ? std::to_string(-p.last_move.days_from_today) + "d" : std::string("new"));
      }
      tail_columns += tail.size() + 1;  // and the mark for may move
      tails.push_back(tail);
      longest = std::max(longest, p.name.size());
    }
    const std::size_t left = room > separators + tail_columns ? room - separators - tail_columns : 0;
    const std::size_t name_columns = std::min(longest, left / n);
    if (with_days && !waiting && name_columns < std::min(longest, kLeastNameColumns)) continue;
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
      const PlayerSummary& p = g.players[i];
      text += (i ? separator : "") + std::string(p.may_move ? "*" : waiting ? "" : " ") +
              p.name.substr(0, std::max<std::size_t>(name_columns, 1)) + tails[i];
    }
    return text;
  }
  return {};
}

std::string short_line(const GameSummary& g) {
  std::string line = padded(std::to_string(g.number), kNumberColumns) + " " + padded(short_status(g), kStatusColumns) + " ";
  if (g.outcome == ReadOutcome::damaged) {
    return fitted(line + g.damage + " (vormsysop show " + std::to_string(g.number) + ")");
  }
  line += padded(std::to_string(g.days_idle) + "d", kIdleColumns) + " " +
          padded(days_short(g.purge.days_from_today), kPurgeColumns) + " ";
  return fitted(line + players_short(g, kLineColumns - line.size()));
}

std::string short_heading() {
  return padded("#", kNumberColumns) + " " + padded("status", kStatusColumns) + " " + padded("idle", kIdleColumns) +
         " " + padded("deleted", kPurgeColumns) + " players, scores, days since the last move";
}

nlohmann::json day_json(std::uint16_t number, const CalendarDay& day) {
  return {{"day_number", number}, {"date", iso_date(day.date)}, {"days_from_today", day.days_from_today}};
}

// A text of the door's files as a JSON string: code page 437 decoded.
std::string json_text(std::string_view text) { return utf8_from_cp437(text); }

// The document as text: JSON escapes the control bytes below 0x20 itself;
// DEL, which it may leave as it is, is escaped too, so the document can be
// shown on a terminal as it stands.
std::string json_document(const nlohmann::json& doc) {
  const std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string out;
  for (char c : text) {
    if (c == '\x7f') {
      out += "\\u007f";  // only ever inside a string
    } else {
      out += c;
    }
  }
  return out;
}

nlohmann::json game_json(const GameSummary& g) {
  nlohmann::json j = {{"number", g.number}, {"file", game_file_name(g.number)}, {"status", g.status_text()}};
  if (g.outcome == ReadOutcome::damaged) {
    j["damage"] = json_text(g.damage);
    return j;
  }
  const GameRecord& r = g.record;
  j["dictionary"] = {{"number", r.dictionary}, {"description", json_text(g.dictionary)}};
  j["last_activity"] = day_json(r.last_activity, g.last_activity);
  j["days_idle"] = g.days_idle;
  j["deleted_on"] = day_json(g.purge_day, g.purge);
  j["min_players"] = r.min_players;
  j["max_players"] = r.max_players;
  j["tiles_in_bag"] = tiles_in_bag(r);
  nlohmann::json players = nlohmann::json::array();
  for (const PlayerSummary& p : g.players) {
    players.push_back({{"slot", p.slot},
                       {"name", json_text(p.name)},
                       {"score", p.score},
                       {"last_move", day_json(p.played_day, p.last_move)},
                       {"moved", p.moved},
                       {"may_move", p.may_move}});
  }
  j["players"] = players;
  return j;
}

}  // namespace

int list_command(SysopRun& run, ListForm form) {
  const DoorConfigView cfg = load_config();
  const std::vector<GameSummary> games = summarize_games(cfg.config, run);
  bool damaged = false;
  for (const GameSummary& g : games) damaged = damaged || g.outcome == ReadOutcome::damaged;
  if (form == ListForm::json) {
    nlohmann::json doc = {{"today", {{"day_number", run.today}, {"date", iso_date(run.now)}}}};
    doc["games"] = nlohmann::json::array();
    for (const GameSummary& g : games) doc["games"].push_back(game_json(g));
    run.raw_out() << json_document(doc) << "\n";
  } else {
    run.out << games.size() << (games.size() == 1 ? " game file" : " game files") << ", today is "
            << iso_date(run.now) << " (day number " << run.today << ")\n";
    if (form == ListForm::wide) {
      for (const GameSummary& g : games) run.out << wide_line(g) << "\n";
    } else if (!games.empty()) {
      run.out << short_heading() << "\n";
      for (const GameSummary& g : games) run.out << short_line(g) << "\n";
      run.out << "* may move today; new: has not moved yet; list --wide gives whole lines\n";
    }
  }
  return damaged ? 1 : 0;
}
