#include "bulletin.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "commands.h"
#include "platform/files.h"
#include "screen/ansi.h"
#include "startup/settings.h"
#include "store/text.h"

namespace {

// One line of the bulletin in both forms, built from coloured pieces; the
// visible width is counted as it grows.
class Row {
 public:
  // Text in a colour, padded with blanks (or cut) to `width` when given.
  Row& put(const char* colour, std::string_view text, int width = -1) {
    std::string piece(text);
    if (width >= 0) piece.resize(static_cast<std::size_t>(width), ' ');
    // Blanks and colours wait for text after them, so a row ends without
    // any; each blank keeps the colour it was put in.
    pending_ += colour;
    for (char c : piece) {
      if (c == ' ') {
        pending_ += ' ';
        ++blanks_;
        continue;
      }
      if (columns_ + blanks_ >= kRowColumns) break;
      ans_ += pending_;
      asc_.append(static_cast<std::size_t>(blanks_), ' ');
      columns_ += blanks_ + 1;
      pending_.clear();
      blanks_ = 0;
      auto b = static_cast<unsigned char>(c);
      // Names are code page 437; control bytes (and 255) would move the
      // cursor or vanish, so they show as '?'. The ASCII form keeps 7 bits.
      const bool shows = b > 0x20 && b != 0x7F && b != 0xFF;
      ans_ += shows ? c : '?';
      asc_ += shows && b < 0x80 ? c : '?';
    }
    return *this;
  }
  // The colours still pending at the row's end are sent, its blanks not.
  std::string ans() const {
    std::string colours = pending_;
    colours.erase(std::remove(colours.begin(), colours.end(), ' '), colours.end());
    return ans_ + colours;
  }
  const std::string& asc() const { return asc_; }

 private:
  // A row of the full 80 columns would leave the cursor in the last column,
  // where many terminals wrap before the line end arrives and so show an
  // empty line after it: rows stop one column short.
  static constexpr int kRowColumns = kBulletinColumns - 1;

  std::string ans_;
  std::string asc_;
  std::string pending_;
  int columns_ = 0;
  int blanks_ = 0;
};

std::string us_date(const LocalTime& t) { return std::to_string(t.month) + "/" + std::to_string(t.day) + "/" + std::to_string(t.year); }

// 2026-03-10 (the hall of fame's form) as the door's 3/10/2026.
std::string us_date(const std::string& iso) {
  if (iso.size() != 10) return iso;
  auto part = [&](std::size_t at, std::size_t n) { return std::to_string(std::stoi(iso.substr(at, n))); };
  return part(5, 2) + "/" + part(8, 2) + "/" + iso.substr(0, 4);
}

std::string right(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%*d", width, value);
  return text;
}

struct Ranked {
  std::string name;
  int value = 0;
  std::string date;
};

bool unranked_name(const std::string& name, const std::vector<std::string>& unranked) {
  return std::any_of(unranked.begin(), unranked.end(), [&](const std::string& u) { return same_folding_case(name, u); });
}

// Players by wins, most first; equal counts by name.
std::vector<Ranked> most_wins(const std::vector<FameEntry>& fame, const std::vector<std::string>& unranked) {
  std::map<std::string, int> wins;
  for (const FameEntry& e : fame) {
    for (const std::string& w : e.winners) {
      if (!unranked_name(w, unranked)) ++wins[w];
    }
  }
  std::vector<Ranked> ranked;
  for (const auto& [name, count] : wins) ranked.push_back({name, count, {}});
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.value > b.value; });
  return ranked;
}

// Players by their best final score in one game; equal scores by the
// earlier game, then by name.
std::vector<Ranked> best_games(const std::vector<FameEntry>& fame, const std::vector<std::string>& unranked) {
  std::map<std::string, Ranked> best;
  for (const FameEntry& e : fame) {
    for (const FamePlayer& p : e.players) {
      if (unranked_name(p.name, unranked)) continue;
      auto it = best.find(p.name);
      if (it == best.end() || p.score > it->second.value) best[p.name] = {p.name, p.score, e.date};
    }
  }
  std::vector<Ranked> ranked;
  for (const auto& [name, r] : best) ranked.push_back(r);
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    return a.value != b.value ? a.value > b.value : a.date < b.date;
  });
  return ranked;
}

Row heading(const char* title, std::string_view more = {}) {
  Row row;
  row.put(ANSI_YELLOW, title);
  if (!more.empty()) row.put(ANSI_CYAN, more);
  return row;
}

// Games in progress, one row each: the players by score, a red * before
// each who may move today.
Row game_row(const GameSummary& g) {
  Row row;
  row.put(ANSI_MAGENTA, "Game " + right(g.number, 3) + " ");
  std::vector<PlayerSummary> players = g.players;
  std::stable_sort(players.begin(), players.end(),
                   [](const PlayerSummary& a, const PlayerSummary& b) { return a.score > b.score; });
  for (const PlayerSummary& p : players) {
    row.put(ANSI_RED, p.may_move ? "*" : " ");
    row.put(ANSI_CYAN, p.name, 11);
    row.put(ANSI_YELLOW, right(p.score, 4) + "  ");
  }
  return row;
}

Row winner_row(const FameEntry& e) {
  Row row;
  row.put(ANSI_CYAN, us_date(e.date), 11);
  row.put(ANSI_MAGENTA, "Game " + right(e.game, 3) + "  ");
  std::string winners;
  int best = 0;
  for (const std::string& w : e.winners) winners += (winners.empty() ? "" : " & ") + w;
  for (const FamePlayer& p : e.players) {
    if (!e.winners.empty() && p.name == e.winners.front()) best = p.score;
  }
  if (winners.empty()) {
    row.put(ANSI_YELLOW, "no winner");
  } else {
    row.put(ANSI_YELLOW, winners);
    row.put(ANSI_GREEN, e.winners.size() > 1 ? " tied on " : " won with ");
    row.put(ANSI_YELLOW, std::to_string(best));
  }
  std::string others;
  for (const FamePlayer& p : e.players) {
    if (std::find(e.winners.begin(), e.winners.end(), p.name) != e.winners.end()) continue;
    others += (others.empty() ? "" : ", ") + p.name + " " + std::to_string(p.score);
  }
  if (!others.empty()) row.put(ANSI_GREEN, "  (" + others + ")");
  return row;
}

// The two hall-of-fame tables side by side, 40 columns each.
Row fame_row(int rank, const std::vector<Ranked>& wins, const std::vector<Ranked>& best) {
  Row row;
  auto half = [&](const std::vector<Ranked>& list, bool with_date) {
    if (rank >= static_cast<int>(list.size())) {
      row.put(ANSI_YELLOW, "", 40);
      return;
    }
    const Ranked& r = list[static_cast<std::size_t>(rank)];
    row.put(ANSI_MAGENTA, right(rank + 1, 2) + ". ");
    row.put(ANSI_CYAN, r.name, with_date ? 18 : 28);
    row.put(ANSI_YELLOW, right(r.value, 5), with_date ? 6 : 6);
    if (with_date) row.put(ANSI_GREEN, us_date(r.date), 11);
    row.put(ANSI_YELLOW, "", with_date ? 1 : 2);
  };
  half(wins, false);
  half(best, true);
  return row;
}

std::string crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

int screen_lines(const std::string& text) {
  int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  if (!text.empty() && text.back() != '\n') ++lines;
  return lines;
}

Bulletin make_bulletin(const std::vector<GameSummary>& games, const std::vector<FameEntry>& fame, const SysopRun& run,
                       const std::string& head_ans, const std::string& foot_ans, const std::string& head_asc,
                       const std::string& foot_asc, const std::vector<std::string>& unranked) {
  Bulletin out;
  std::vector<const GameSummary*> running;
  for (const GameSummary& g : games) {
    if (g.outcome == ReadOutcome::ok && g.record.status == 'i') running.push_back(&g);
  }
  const std::vector<Ranked> wins = most_wins(fame, unranked);
  const std::vector<Ranked> best = best_games(fame, unranked);
  const int fame_rows = std::min<int>(kFameRanks, static_cast<int>(std::max(wins.size(), best.size())));
  const int winner_rows = static_cast<int>(fame.size());

  // The title and three sections, each a heading and at least one row.
  constexpr int kLeast = 7;
  std::string head[2] = {head_ans, head_asc};
  std::string foot[2] = {foot_ans, foot_asc};
  int room = kBulletinLines - std::max(screen_lines(head_ans), screen_lines(head_asc)) -
             std::max(screen_lines(foot_ans), screen_lines(foot_asc));
  if (room < kLeast) {
    out.problem = "bullhead and bullfoot take " + std::to_string(kBulletinLines - room) + " of the " +
                  std::to_string(kBulletinLines) + " lines, leaving fewer than " + std::to_string(kLeast) +
                  "; they were left out";
    head[0] = head[1] = foot[0] = foot[1] = {};
    room = kBulletinLines;
  }
  // Rows beyond the first of each section, given in turn while any section
  // has more to show.
  int extra = room - kLeast;
  int show_games = 1, show_winners = 1, show_fame = 1;
  const int want_games = std::max<int>(1, static_cast<int>(running.size()));
  const int want_winners = std::max(1, std::min(winner_rows, 5));
  const int want_fame = std::max(1, fame_rows);
  while (extra > 0 && (show_games < want_games || show_winners < want_winners || show_fame < want_fame)) {
    if (extra > 0 && show_games < want_games) ++show_games, --extra;
    if (extra > 0 && show_fame < want_fame) ++show_fame, --extra;
    if (extra > 0 && show_winners < want_winners) ++show_winners, --extra;
  }

  std::vector<Row> rows;
  Row title;
  title.put(ANSI_TILE, " V O R M E L I N ");
  title.put(ANSI_PLAIN_BLACK, "");
  title.put(ANSI_YELLOW, "   Scores Of " + us_date(run.now));
  rows.push_back(title);

  const int n_running = static_cast<int>(running.size());
  rows.push_back(heading("Games In Progress ",
                         (n_running > show_games ? "(" + std::to_string(show_games) + " of " +
                                                       std::to_string(n_running) + " shown) "
                                                 : std::string()) +
                             "* may move today"));
  if (running.empty()) rows.push_back(Row().put(ANSI_CYAN, "  None right now: create one in the door!"));
  for (int i = 0; i < n_running && i < show_games; ++i) rows.push_back(game_row(*running[static_cast<std::size_t>(i)]));

  rows.push_back(heading("Latest Winners"));
  if (fame.empty()) rows.push_back(Row().put(ANSI_CYAN, "  No game has been completed yet."));
  for (int i = 0; i < winner_rows && i < show_winners; ++i) {
    rows.push_back(winner_row(fame[fame.size() - 1 - static_cast<std::size_t>(i)]));
  }

  rows.push_back(Row().put(ANSI_YELLOW, "Hall Of Fame: Most Wins", 40).put(ANSI_YELLOW, "Best Game Score"));
  if (fame_rows == 0) rows.push_back(Row().put(ANSI_CYAN, "  Waiting for the first completed game."));
  for (int i = 0; i < fame_rows && i < show_fame; ++i) rows.push_back(fame_row(i, wins, best));

  // The door's screens start from a cleared screen; a sysop's header
  // decides that itself.
  for (std::string& h : head) {
    if (!h.empty() && h.back() != '\n') h += '\n';
  }
  out.ans = head[0].empty() ? std::string(ANSI_CLS) : crlf(head[0]);
  out.asc = crlf(head[1]);
  for (const Row& r : rows) {
    out.ans += r.ans() + "\r\n";
    out.asc += r.asc() + "\r\n";
  }
  out.ans += crlf(foot[0]) + ANSI_RESET;
  out.asc += crlf(foot[1]);
  return out;
}

int bulletin_command(SysopRun& run, const std::string& out_dir) {
  const DoorConfigView cfg = load_config();
  const std::vector<GameSummary> games = summarize_games(cfg.config, run);
  const FameFile fame = read_fame();
  int status = 0;
  if (!fame.problem.empty()) {
    run.err << "vormsysop: " << fame.problem << "; the hall of fame is left empty\n";
    status = 1;
  }
  if (!fame.bad_lines.empty()) {
    run.err << "vormsysop: " << kFameFile << ": " << fame.bad_lines.size()
            << " lines are not hall-of-fame lines and were left out (vormsysop check names them)\n";
    status = 1;
  }
  // The sysop's own art around the scores, when present; art ends at a
  // Ctrl-Z (a SAUCE record after it is not shown).
  auto optional_text = [](const char* name) { return files::read_text(name).value_or(std::string()); };
  // [robot] hall_of_fame = no keeps the robots' names out of the rankings.
  const SettingsRead settings = read_settings();
  for (const std::string& note : settings.notes) run.err << "vormsysop: " << note << "\n";
  std::vector<std::string> unranked;
  if (!settings.settings.robot.hall_of_fame) {
    for (int i = 0; i < settings.settings.robot.name_count; ++i) {
      unranked.emplace_back(text_of(settings.settings.robot.names[i]));
    }
  }
  const Bulletin b = make_bulletin(games, fame.entries, run, optional_text("bullhead.ans"),
                                   optional_text("bullfoot.ans"), optional_text("bullhead.asc"),
                                   optional_text("bullfoot.asc"), unranked);
  if (!b.problem.empty()) {
    run.err << "vormsysop: " << b.problem << "\n";
    status = 1;
  }
  const std::string dir = out_dir.empty() ? std::string() : (out_dir.back() == '/' ? out_dir : out_dir + "/");
  for (const auto& [name, bytes] : {std::pair{"VORMELIN.ANS", &b.ans}, std::pair{"VORMELIN.ASC", &b.asc}}) {
    std::string why;
    // Whole under a temporary name, then renamed: a BBS showing the
    // bulletin meanwhile shows the old one or the new one.
    if (!files::write_replace(dir + name, *bytes, &why)) {
      run.err << "vormsysop: " << why << "\n";
      return 1;
    }
    run.out << "Wrote " << dir + name << "\n";
  }
  return status;
}
