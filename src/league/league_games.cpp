#include "league/league_games.h"

#include <algorithm>
#include <cstring>

#include "league/messages.h"
#include "store/league_files.h"

ApplyResult apply_league_message(const PeerSettings& from, const LeagueMessage& message) {
  ApplyResult r;
  switch (static_cast<MessageKind>(message.kind)) {
    case MessageKind::game: {
      auto game = decode_game_message(message.body);
      if (!game) {
        r.outcome = ApplyOutcome::refused;
        r.note = "a game message that is not a sound game";
        return r;
      }
      std::string why;
      if (!store_league_copy(from.tag, game->number, game->record, game->history, &why)) {
        r.outcome = ApplyOutcome::failed;
        r.note = why;
        return r;
      }
      r.note = std::string("game ") + std::to_string(game->number) + " of " + from.tag + " stored";
      return r;
    }
  }
  r.outcome = ApplyOutcome::refused;
  r.note = "a message of a kind this door does not know (" + std::to_string(message.kind) + ")";
  return r;
}

int drop_silent_copies(const LeagueSettings& league, std::int64_t now,
                       const std::function<void(const std::string& line)>& log) {
  int dropped = 0;
  constexpr std::int64_t kSilence = std::int64_t{kSilentDaysBeforeDrop} * 24 * 60 * 60;
  for (const LeagueCopy& copy : league_copies()) {
    const PeerSettings* peer = nullptr;
    for (int i = 0; i < league.peer_count; ++i) {
      if (copy.home == league.peers[i].tag) peer = &league.peers[i];
    }
    std::int64_t heard = copy.received;
    if (peer != nullptr) {
      if (auto state = read_peer_state(peer->tag)) heard = std::max(heard, state->last_heard);
    }
    const bool silent = now - heard > kSilence;
    if (!silent) continue;
    std::string why;
    if (!remove_league_copy(copy.home, copy.number, &why)) {
      if (log) log("problem: " + why);
      continue;
    }
    ++dropped;
    if (log) {
      log("copy of game " + std::to_string(copy.number) + " of " + copy.home + " dropped: " +
          "nothing heard from " + copy.home + " for more than " + std::to_string(kSilentDaysBeforeDrop) + " days");
    }
  }
  return dropped;
}
