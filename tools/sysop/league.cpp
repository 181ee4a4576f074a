/*
 * Runs the three league commands on the settings of vormelin.ini and turns the outcome into an
 * exit status. Each command starts with league_settings(), which prints the notes and gives a null
 * pointer when league play is off, and only then goes to the key, the peers and the games. The
 * status command reports what the stores hold. The exchange command loads the key and the door's
 * configuration, binds them into callbacks for run_league_exchange(), and afterwards drops silent
 * copies and prints the totals.
 */
#include <cstdio>
#include <ostream>
#include <vector>

#include "commands.h"
#include "league/exchange.h"
#include "league/keys.h"
#include "league/league_games.h"
#include "league/moves.h"
#include "platform/clock.h"
#include "platform/spool.h"
#include "startup/settings.h"
#include "store/game_store.h"
#include "store/league_files.h"
#include "store/record.h"
#include "store/sysop_log.h"
#include "store/text.h"

namespace {

// The league settings, with the notes on vormelin.ini on the way; nothing
// (and a line saying why) when league play is off.
const LeagueSettings* league_settings(SysopRun& run, SettingsRead& settings) {
  settings = read_settings();
  // The notes go out before the enabled test, so the sysop sees them even when league play turns
  // out to be off.
  for (const std::string& note : settings.notes) run.err << "vormsysop: " << note << "\n";
  if (!settings.settings.league.enabled) {
    run.out << "League play is off: give name, board, address, outbound, inbound and key in the [league] "
               "section of vormelin.ini to turn it on.\n";
    return nullptr;
  }
  // Points into the caller's `settings`, which must therefore outlive every use of the result;
  // each command keeps both as locals side by side.
  return &settings.settings.league;
}

// Local date and time to the minute, as in 2026-03-14 09:05.
std::string day_text(std::int64_t seconds) {
  SystemClock clock;
  const LocalTime t = clock.local(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
  return text;
}

}  // namespace

// On success only the [peers] line goes to run.out and the rest to run.err, so redirected output
// holds just the line to pass on. League play being off counts as failure here, since no key was
// made; the other two commands return 0 for it.
int league_keygen_command(SysopRun& run) {
  SettingsRead settings;
  const LeagueSettings* league = league_settings(run, settings);
  if (league == nullptr) return 1;
  std::string why;
  auto key = make_key_file(league->key, &why);
  if (!key) {
    run.err << "vormsysop: " << why << "\n";
    // Making the key can fail for other reasons too, so the advice on replacing a key appears only
    // when something already exists at that path.
    if (spool::exists(league->key)) {
      run.err << "vormsysop: a key file is never replaced; remove it first only if this board leaves its old key "
                 "(every peer must then take the new line)\n";
    }
    return 1;
  }
  run.err << "vormsysop: the secret key is in " << league->key
          << " (mode 0600); give every peer's sysop this line for their [peers]:\n";
  run.out << league->board << " = " << league->address << " " << public_key_text(key->public_key) << "\n";
  return 0;
}

int league_status_command(SysopRun& run) {
  SettingsRead settings;
  const LeagueSettings* league = league_settings(run, settings);
  if (league == nullptr) return 0;
  // Counts an unreadable key and each unreadable peer state. Damaged games and refused moves are
  // listed below but leave the exit status at 0.
  int problems = 0;
  run.out << "League " << league->name << ", this board " << league->board << " at " << league->address << "\n";
  std::string why;
  if (auto key = read_key_file(league->key, &why)) {
    run.out << "  [peers] line for the others: " << league->board << " = " << league->address << " "
            << public_key_text(key->public_key) << "\n";
  } else {
    ++problems;
    run.out << "  key: " << why << "\n";
  }
  run.out << "Peers:\n";
  if (league->peer_count == 0) run.out << "  none in [peers]\n";
  for (int i = 0; i < league->peer_count; ++i) {
    const PeerSettings& p = league->peers[i];
    run.out << "  " << p.tag << " " << p.address << ": ";
    // A state that can't be read ends this peer's line with the reason, and the listing goes on
    // with the next peer.
    auto state = read_peer_state(p.tag, &why);
    if (!state) {
      ++problems;
      run.out << why << "\n";
      continue;
    }
    if (state->packets_taken == 0) {
      run.out << "nothing heard yet";
    } else {
      run.out << "last packet " << state->packets_taken << " taken " << day_text(state->last_heard);
    }
    // Its games' day rules count by its day, so a calendar a day off shows.
    if (state->days_ahead != 0) {
      // The sign picks the wording and the number is shown without it: -1 gives "1 day behind this
      // board's", 2 gives "2 days ahead of this board's".
      const int days = state->days_ahead > 0 ? state->days_ahead : -state->days_ahead;
      run.out << "; its calendar is " << days << (days == 1 ? " day " : " days ")
              << (state->days_ahead > 0 ? "ahead of" : "behind") << " this board's";
    }
    const std::size_t spooled = spooled_packets(league->board, p.tag).size();
    // Messages and packets are counted apart: with 12 queued and 9 acknowledged this shows 3,
    // however many packets are spooled.
    run.out << "; " << state->messages_queued - state->acked << " messages not yet acknowledged, " << spooled
            << " packets waiting for the mailer\n";
  }
  run.out << "This board's league games:\n";
  const std::vector<int> own = league_game_numbers();
  if (own.empty()) run.out << "  none\n";
  for (int n : own) {
    GameRecord g;
    // The number comes from a list read earlier, so the file may have gone or be unreadable by
    // now; the game gets a line and is passed over.
    if (read_game_file(n, g) != ReadOutcome::ok) {
      run.out << "  game " << n << ": gone or damaged (left out of the list at the next run)\n";
      continue;
    }
    run.out << "  game " << n << ": "
            << (g.status == 'w' ? "waiting" : g.status == 'i' ? "in progress" : "completed") << ",";
    for (const PlayerSlot& s : g.slots) {
      if (slot_present(s)) run.out << " " << safe_text(text_of(s.name)) << " " << s.total_score;
    }
    run.out << "\n";
  }
  run.out << "Copies of other boards' games:\n";
  const auto copies = league_copies();
  if (copies.empty()) run.out << "  none\n";
  for (const LeagueCopy& c : copies) {
    const char status = c.record.status;
    run.out << "  " << c.home << " game " << c.number << ": "
            << (status == 'w' ? "waiting" : status == 'i' ? "in progress" : "completed") << ",";
    for (const PlayerSlot& s : c.record.slots) {
      if (slot_present(s)) run.out << " " << safe_text(text_of(s.name)) << " " << s.total_score;
    }
    run.out << "; copy of " << day_text(c.received) << "\n";
  }
  const auto refused = refused_moves();
  if (!refused.empty()) run.out << "Moves of this board's callers refused by a game's home board:\n";
  for (const RefusedMove& m : refused) {
    run.out << "  " << m.home << " game " << m.number << ", " << m.player << ": " << m.why << "\n";
  }
  return problems > 0 ? 1 : 0;
}

int league_command(SysopRun& run) {
  SettingsRead settings;
  const LeagueSettings* league = league_settings(run, settings);
  if (league == nullptr) return 0;
  std::string why;
  auto key = read_key_file(league->key, &why);
  if (!key) {
    run.err << "vormsysop: " << why << "\n";
    return 1;
  }
  SystemClock clock;
  const std::int64_t now = clock.now();
  // Hands each line both to the sysop's output and to the sysop log; the exchange, the queueing of
  // home games and the dropping of copies all share it.
  auto log = [&](const std::string& line) {
    run.out << line << "\n";
    append_sysop_log(sysop_log_line(run.now, "league", "", line));
  };
  // Moves in this board's games are judged with its own dictionaries.
  const DoorConfigView config = load_config();
  for (const std::string& note : config.notes) run.err << "vormsysop: " << note << "\n";
  LcgRandom random;
  const HomeContext home{config.config, run.today, run.now, random, static_cast<std::uint32_t>(now)};
  // Null without vormel.cfg. The exchange still runs then, and each callee that takes `judge` must
  // cope with the null pointer.
  const HomeContext* judge = config.found ? &home : nullptr;
  if (!config.found) run.err << "vormsysop: vormel.cfg is missing: moves in this board's games are refused\n";
  // The callbacks capture locals of this function by reference, so the context must not be kept
  // beyond this call.
  LeagueRunContext context{*league,
                           *key,
                           run.today,
                           now,
                           [&](const PeerSettings& from, const LeagueMessage& m) {
                             return apply_league_message(from, m, judge);
                           },
                           log,
                           [&] { queue_home_games(*league, log, judge); }};
  note_league_messages(context, judge);
  context.clock = packet_clock(run.now);
  const LeagueRunReport report = run_league_exchange(context);
  // Comes after the exchange, so packets taken in this run have been handled before copies are
  // judged silent, by the same `now`.
  const int dropped = drop_silent_copies(*league, now, log);
  run.out << report.taken << " packets taken, " << report.refused << " refused, " << report.written
          << " written";
  if (dropped > 0) run.out << ", " << dropped << " silent copies dropped";
  if (report.problems > 0) run.out << ", " << report.problems << " problems";
  run.out << "\n";
  // Only report.problems decides the status; the refused and dropped counts are not looked at
  // here.
  return report.problems > 0 ? 1 : 0;
}
