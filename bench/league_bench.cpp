// league_bench: the CPU time of `vormsysop league` applying 1,000 move
// packets (one move each) in 25 league games, against the same 1,000 moves
// stored by the door's own check-on-write, both measured in this run.
//
// Each of the 25 games has four players of board BETA. On each of ten days
// every player passes (an exchange of no tile: a whole move through the
// rules and the store, and the cheapest one, so the league's own costs weigh
// the most): 100 packets a day, each signed by BETA and acknowledging what
// ALFA sent up to the day before, put in ALFA's secure inbound and taken by
// one exchange run on that day, which also sends BETA the new state of every
// game, as vormsysop league does. The door's side
// makes the same moves in a second copy of the same games: open, exchange,
// store with the check-on-write and the history line. Both copies must end
// byte for byte the same.
//
//   league_bench        prints both times and their ratio
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "league/exchange.h"
#include "league/keys.h"
#include "league/league_games.h"
#include "league/moves.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/spool.h"
#include "rules/rack.h"
#include "store/game_store.h"
#include "store/history_entries.h"
#include "store/league_files.h"
#include "store/league_moves.h"
#include "store/record.h"

namespace {

constexpr int kGames = 25;
constexpr int kDays = 10;
constexpr std::uint16_t kFirstDay = 46090;

double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

const char* kPlayers[4] = {"ANN", "BEN", "CAT", "DAN"};

void lay_out_games(const std::string& dir) {
  std::filesystem::create_directories(dir);
  if (::chdir(dir.c_str()) != 0) std::exit(1);
  for (int n = 1; n <= kGames; ++n) {
    GameRecord g = new_game_record(league_name(kPlayers[0], "BETA"), 'y', 4, 4, 1, kFirstDay - 1);
    for (int k = 0; k < 4; ++k) {
      set_text(g.slots[k].name, league_name(kPlayers[k], "BETA"));
      set_text(g.slots[k].rack, "AEIOUTS");
      for (char c : std::string("AEIOUTS")) --g.bag[c - 'A'];
      g.slots[k].played_day = kFirstDay - 1;
    }
    g.status = 'i';
    const RecordBytes bytes = encode_record(g);
    files::write_replace(game_file_name(n), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    files::write_replace(history_file_name(n), "ANN@BETA Created Game\r\n");
    mark_league_game(n, true);
  }
}

std::string games_of(const std::string& dir) {
  std::string all;
  for (int n = 1; n <= kGames; ++n) {
    all += *spool::read_file(dir + "/" + game_file_name(n), 4096);
    all += *spool::read_file(dir + "/" + history_file_name(n), 1 << 20);
  }
  return all;
}

}  // namespace

int main() {
  char base_template[] = "/tmp/vormelin-league-bench.XXXXXX";
  const char* made = ::mkdtemp(base_template);
  if (made == nullptr) return 1;
  const std::string base = made;
  const std::string league_dir = base + "/alfa", door_dir = base + "/door";

  std::string why;
  auto alfa_key = make_key_file(base + "/ALFA.KEY", &why);
  auto beta_key = make_key_file(base + "/BETA.KEY", &why);
  if (!alfa_key || !beta_key) {
    std::fprintf(stderr, "league_bench: %s\n", why.c_str());
    return 1;
  }
  LeagueSettings alfa;
  set_text(alfa.name, "VORMNET");
  set_text(alfa.board, "ALFA");
  set_text(alfa.address, "99:1/1");
  set_text(alfa.outbound, base + "/outb");
  set_text(alfa.inbound, base + "/in");
  set_text(alfa.key, base + "/ALFA.KEY");
  alfa.enabled = true;
  set_text(alfa.peers[0].tag, "BETA");
  set_text(alfa.peers[0].address, "99:1/2");
  std::memcpy(alfa.peers[0].public_key, beta_key->public_key, kPublicKeyBytes);
  alfa.peer_count = 1;
  spool::make_folders(base + "/in");
  DoorConfig config{};
  config.dictionary_count = 1;
  set_text(config.dictionaries[0].file_name, "WORDS.DIC");
  LcgRandom random;

  lay_out_games(door_dir);
  lay_out_games(league_dir);

  // The league's side.
  double league_cpu = 0, door_cpu = 0;
  std::uint32_t number = 0;
  int applied = 0;
  for (int day = 0; day < kDays; ++day) {
    const auto today = static_cast<std::uint16_t>(kFirstDay + day);
    for (int n = 1; n <= kGames; ++n) {
      for (int k = 0; k < 4; ++k) {
        MoveMessage m;
        m.number = n;
        m.player = kPlayers[k];
        m.what = MoveWhat::exchange;
        Packet p;
        p.league = "VORMNET";
        p.from = "BETA";
        p.from_address = "99:1/2";
        p.to = "ALFA";
        p.number = ++number;
        p.day = today;
        // BETA has taken every state ALFA sent up to the day before (the
        // first day's 25 games and the list of them, then 25 a day).
        p.ack = day == 0 ? 0 : static_cast<std::uint32_t>(26 + 25 * (day - 1));
        p.first = number;
        p.messages.push_back(LeagueMessage{kMoveKind, encode_move_message(m)});
        char name[32];
        std::snprintf(name, sizeof name, "/in/BETA-ALFA-%08u.VLP", number);
        spool::create_private(base + name, write_packet(p, *beta_key));
      }
    }
    HomeContext home{config, today, LocalTime{2026, 3, 14, 72, 6, 10, 0, 0}, random, 1};
    LeagueRunContext c{alfa,
                       *alfa_key,
                       today,
                       1798200000 + day * 86400,
                       [&](const PeerSettings& f, const LeagueMessage& m) {
                         ApplyResult r = apply_league_message(f, m, &home);
                         applied += r.note.find("exchanged") != std::string::npos;
                         return r;
                       },
                       {},
                       [&] { queue_home_games(alfa, {}, &home); }};
    note_league_messages(c, &home);
    if (::chdir(league_dir.c_str()) != 0) return 1;
    double start = cpu_seconds();
    run_league_exchange(c);
    league_cpu += cpu_seconds() - start;

    // The door's side, the same day: the same moves through the
    // check-on-write. Taking turns day by day, both sides see the same load
    // of a shared machine.
    if (::chdir(door_dir.c_str()) != 0) return 1;
    start = cpu_seconds();
    for (int n = 1; n <= kGames; ++n) {
      for (int k = 1; k <= 4; ++k) {
        CurrentGame game;
        game.open(n);
        char taken[8] = {};
        exchange_tiles_of(game.record, k, taken, 0, today);
        game.store(exchange_history_entry(league_name(kPlayers[k - 1], "BETA"), LocalTime{2026, 3, 14, 72, 6, 10, 0, 0}));
      }
    }
    door_cpu += cpu_seconds() - start;
  }

  const bool same = games_of(league_dir) == games_of(door_dir);
  std::printf("1000 moves in 25 games: vormsysop league %.3f s CPU (%d moves applied from %u packets), "
              "the door's check-on-write %.3f s CPU: %.2fx; both end the same: %s\n",
              league_cpu, applied, number, door_cpu, league_cpu / door_cpu, same ? "yes" : "NO");
  std::filesystem::remove_all(base);
  return same && applied == kGames * 4 * kDays ? 0 : 1;
}
