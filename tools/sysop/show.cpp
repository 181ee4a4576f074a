// vormsysop show N: a game as text, or as the caller's game screen.
#include <cstdio>
#include <string>

#include "commands.h"
#include "platform/files.h"
#include "screen/art.h"
#include "screen/game_screen.h"
#include "screen/screen.h"
#include "store/text.h"

namespace {

// A history file is a few kilobytes; this is far beyond any.
constexpr std::size_t kMaxHistoryBytes = 4 << 20;

// An empty square shows its premium; a plain one a dot.
char square_text(char cell) { return cell == '0' ? '.' : cell; }

void print_board(std::ostream& out, const GameRecord& r) {
  out << "    A B C D E F G H I J K L M N O\n";
  for (int row = 0; row < 15; ++row) {
    char label[8];
    std::snprintf(label, sizeof label, "%2d ", row + 1);
    std::string line = label;
    for (int column = 0; column < 15; ++column) {
      line += ' ';
      line += square_text(r.board[row * 15 + column]);
    }
    out << line << "\n";
  }
  out << "Squares: . plain, 2 double letter, 3 triple letter, 4 double word, 5 triple word;"
         " capitals are tiles.\n";
}

std::string rack_text(const char* rack) {
  std::string text;
  for (int i = 0; i < 7; ++i) {
    if (i) text += ' ';
    text += rack[i] == '0' ? '-' : rack[i];
  }
  return text;
}

void print_players(std::ostream& out, const GameSummary& g) {
  const GameRecord& r = g.record;
  for (const PlayerSummary& p : g.players) {
    const PlayerSlot& s = r.slots[p.slot - 1];
    out << "\nPlayer " << p.slot << ": " << p.name << "   total " << s.total_score;
    if (!text_of(s.last_word).empty()) out << ", last play " << text_of(s.last_word) << " for " << s.last_points;
    out << "\n  rack " << rack_text(s.rack) << "   (- an empty place)\n";
    if (p.moved) {
      out << "  last move " << iso_date(p.last_move.date) << " (" << days_from_today_text(p.last_move.days_from_today)
          << ")";
    } else {
      out << "  has not moved yet";
    }
    out << (p.may_move ? ", may move today" : "")
        << (s.can_play == 'N' ? ", has said no word can be played" : "") << "\n";
  }
}

// The history as text for the sysop's terminal, or with `ansi` for a code
// page 437 terminal as callers see it: letters as they are, control bytes
// as '?'.
void print_history(const SysopRun& run, int number, bool ansi) {
  std::ostream& out = ansi ? run.raw_out() : run.out;
  const std::string name = history_file_name(number);
  std::string why;
  auto text = files::read_text(name, kMaxHistoryBytes, &why);
  if (!text) {
    out << "\nNo history file (" << name << (why.empty() ? "" : ": " + why) << ").\n";
    return;
  }
  out << "\nHistory (" << name << "):\n" << (ansi ? safe_text(*text, true) : *text);
  if (text->empty() || text->back() != '\n') out << "\n";
}

}  // namespace

int show_command(SysopRun& run, int number, bool ansi) {
  const DoorConfigView cfg = load_config();
  const GameSummary g = summarize_game(number, cfg.config, run);
  if (g.outcome == ReadOutcome::missing) {
    run.err << "vormsysop: there is no game " << number << " (" << game_file_name(number) << ")\n";
    return 1;
  }
  if (g.outcome == ReadOutcome::damaged) {
    run.out << "Game " << number << " (" << game_file_name(number) << "): damaged: " << g.damage << "\n";
    print_history(run, number, false);
    return 1;
  }
  const GameRecord& r = g.record;
  if (ansi) {
    CaptureTerminal term;
    Screen screen;
    screen.term = &term;
    for (const std::string& note : load_art_files(screen.art)) run.err << "vormsysop: " << note << "\n";
    draw_game_screen(screen, r, 0);
    // Below the game screen, in plain colours, for the history.
    // The caller's screen as it stands, asked for by --ansi: raw bytes.
    run.raw_out() << term.bytes() << "\x1b[0m\x1b[24;1H";
  } else {
    run.out << "Game " << number << " (" << game_file_name(number) << "): " << g.status_text() << ", "
            << g.players.size() << " players (" << r.min_players << " to " << r.max_players << "), dictionary "
            << r.dictionary << ": " << g.dictionary << "\n";
    run.out << "Last activity " << iso_date(g.last_activity.date) << " ("
            << days_from_today_text(g.last_activity.days_from_today) << "); the start-up clean-up deletes it on "
            << iso_date(g.purge.date) << " (" << days_from_today_text(g.purge.days_from_today) << ").\n";
    run.out << "Tiles in the bag: " << tiles_in_bag(r) << "\n\n";
    print_board(run.out, r);
    print_players(run.out, g);
  }
  print_history(run, number, ansi);
  return 0;
}
