// The catalogue of games: built once per visit from the game files of the
// door's directory, then kept up to date by the operations that change games.
//
// What the scan does with files that are not plain games of this door:
// - Only names of the form GAME + three digits + .DAT (any letter case) are
//   games. The game menu reaches a game only as GAMEnnn.DAT, so other names
//   that match game*.dat (GAME7.DAT, GAME1234.DAT, GAMEOLD.DAT) are foreign
//   files: never read, never purged, in no list. GAME000.DAT is skipped too:
//   0 marks an empty list entry and no game ever gets that number.
// - A damaged game file is left alone: it is not purged and not listed as
//   playable, but its number goes into all_games (so creation never picks
//   it) and it counts in game_count (it holds one of the 25 game files).
// - More than 25 games: every file is scanned and purged by the same rule
//   and counted; the lists keep the 25 lowest numbers, since games are
//   taken in ascending number order. A game beyond that is still reached by
//   its number from Select.
#include "lobby/catalogue.h"

#include "rules/days.h"
#include "rules/game_rules.h"
#include "store/catalogue.h"
#include "store/game_store.h"
#include "store/league_files.h"
#include "store/text.h"
#include "screen/ansi.h"
#include "screen/prompts.h"
#include "visit.h"

void scan_games(Visit& v) {
  GameCatalogue& cat = v.catalogue;
  cat = GameCatalogue{};
  const std::uint16_t today = v.today;
  const std::string_view caller = caller_name(v);

  for (int number : game_numbers()) {
    const auto n = static_cast<std::int16_t>(number);
    add_number(cat.all_games, n);

    GameRecord game;
    ReadOutcome read = read_game_file(number, game);
    if (read == ReadOutcome::missing) continue;  // deleted by another node just now
    bool listable = read == ReadOutcome::ok;
    if (listable && beyond_purge(game.last_activity, today)) {
      // More than a year idle: more likely a clock set years ahead than a
      // game nobody touched, so it is not deleted; the sysop is told.
      note_problem(v, game_file_name(number) + ": last played more than " + std::to_string(kMaxPurgeDays) +
                          " days before today (is the clock right?); not deleted");
    } else if (listable && is_stale(game.last_activity, today)) {
      // The first look said stale; another node may have written the game
      // since. Look again under the lock and delete only what is still stale.
      PurgeResult purge =
          purge_game_if(number, [today](const GameRecord& g) { return is_stale(g.last_activity, today); });
      note_problem(v, purge.reason);
      if (purge.outcome == PurgeOutcome::deleted) {
        log_event(v, "purged game " + std::to_string(number) + ": idle for " +
                         std::to_string(days_back(game.last_activity, today)) + " days");
        continue;
      }
      if (purge.outcome == PurgeOutcome::kept) {
        game = purge.latest;
        listable = !purge.damaged;
      } else if (purge.outcome == PurgeOutcome::gone) {
        listable = false;
      }
    }
    ++cat.game_count;
    if (!listable) continue;

    if (game.status == 'c') add_number(cat.completed, n);
    if (game.status == 'i') add_number(cat.in_progress, n);
    if (game.status == 'w') add_number(cat.need_players, n);
    for (int k = 1; k <= 4; ++k) {
      const PlayerSlot& slot = game.slots[k - 1];
      if (!holds_caller(game, k, caller)) continue;
      add_number(cat.involved, n);
      if (game.status == 'i' || game.status == 'w') ++cat.joined_count;
      if (game.status == 'i' && may_move(slot.played_day, today)) add_number(cat.your_turn, n);
      break;
    }
  }

  // Other boards' league games, under their local numbers: listed like the
  // board's own, counted for the caller's five, never in game_count and
  // never purged here (their home board's day rules apply, and the home's
  // day says whose turn it is).
  if (v.settings.league.enabled) {
    for (const LeagueCopy& copy : league_copies()) {
      const int local = local_number_of_copy(copy.home, copy.number);
      if (local <= 0 || listed_in(cat.all_games, local)) continue;
      CurrentGame shown;
      if (shown.open_copy(local, v.settings.league.board) != ReadOutcome::ok) continue;
      const GameRecord& game = shown.record;
      const auto n = static_cast<std::int16_t>(local);
      add_number(cat.all_games, n);
      if (game.status == 'c') add_number(cat.completed, n);
      if (game.status == 'i') add_number(cat.in_progress, n);
      if (game.status == 'w') add_number(cat.need_players, n);
      for (int k = 1; k <= 4; ++k) {
        if (!holds_caller(game, k, caller)) continue;
        add_number(cat.involved, n);
        if (game.status == 'i' || game.status == 'w') ++cat.joined_count;
        const auto home_today = static_cast<std::uint16_t>(today + shown.home_days_ahead());
        if (game.status == 'i' && may_move(game.slots[k - 1].played_day, home_today)) add_number(cat.your_turn, n);
        break;
      }
    }
  }

  sort_numbers(cat.your_turn);
  sort_numbers(cat.involved);
  sort_numbers(cat.in_progress);
  sort_numbers(cat.need_players);
  sort_numbers(cat.completed);
  sort_numbers(cat.all_games);
  v.game.close();
}

void tell_refused_moves(Visit& v) {
  if (!v.settings.league.enabled) return;
  for (const RefusedMove& m : take_refused_moves(caller_name(v))) {
    const int local = local_number_of_copy(m.home, m.number);
    send_raw(v.screen, ANSI_CLS);
    send_raw(v.screen, ANSI_YELLOW);
    print(v.screen, "\nYour Move In Game %i Was Refused By Its Home Board (%s):\n", local, m.home.c_str());
    send_raw(v.screen, safe_text(m.why));
    print(v.screen, "\nYou May Move Again In That Game Today. ");
    read_plain_key(v.screen);
    log_event(v, "told of a refused move in game " + std::to_string(local) + " of " + m.home + ": " + m.why);
  }
}
