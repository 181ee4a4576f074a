#include "league/league_games.h"

#include <algorithm>
#include <cstring>
#include <map>

#include <sodium.h>

#include "league/messages.h"
#include "league/moves.h"
#include "rules/bag.h"
#include "platform/files.h"
#include "store/game_store.h"
#include "store/league_files.h"
#include "store/text.h"

namespace {

// Home tags in names: a player of another board is NAME@TAG.
bool plays_at(const PlayerSlot& s, std::string_view tag) {
  const std::string_view name = text_of(s.name);
  return name.size() > tag.size() + 1 && name.substr(name.size() - tag.size()) == tag &&
         name[name.size() - tag.size() - 1] == '@';
}

std::string digest_of(std::string_view bytes) {
  unsigned char hash[crypto_generichash_BYTES];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr,
                     0);
  char hex[2 * sizeof hash + 1];
  sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
  return hex;
}

}  // namespace

namespace {

// Puts in `g` (a record whose hidden racks are emptied already) a bag of
// `total` tiles taken A to Z from the tiles its peer cannot see: the set
// less the board and the racks left in `g`. Those are the real bag and the
// hidden racks together, so the bag sent depends only on what the peer
// knows. A game that does not hold the whole set may have fewer unseen
// tiles than `total`; the rest is spread over the letters A to Z, so the
// total is kept all the same.
void fill_unseen_bag(GameRecord& g, int total) {
  int unseen[26];
  for (int i = 0; i < 26; ++i) unseen[i] = kNewBag[i];
  auto seen = [&](char c) {
    if (c >= 'A' && c <= 'Z') --unseen[c - 'A'];
  };
  for (int i = 0; i < kBoardCells; ++i) seen(g.board[i]);
  for (const PlayerSlot& s : g.slots) {
    if (!slot_present(s)) continue;
    for (int i = 0; i < 7; ++i) seen(s.rack[i]);
  }
  int left = total;
  for (int i = 0; i < 26; ++i) {
    const int take = std::clamp(unseen[i], 0, left);
    g.bag[i] = static_cast<std::int16_t>(take);
    left -= take;
  }
  for (int i = 0; i < 26 && left > 0; ++i) {
    const int more = std::min(left, kBagTiles - g.bag[i]);
    g.bag[i] = static_cast<std::int16_t>(g.bag[i] + more);
    left -= more;
  }
}

}  // namespace

GameRecord record_for_peer(const GameRecord& game, std::string_view tag) {
  GameRecord g = game;
  if (g.status == 'c') return g;
  for (PlayerSlot& s : g.slots) {
    if (!plays_at(s, tag)) set_text(s.rack, "0000000");
  }
  fill_unseen_bag(g, tiles_in_bag(game));
  return g;
}

namespace {

// Fills the empty rack positions of other boards' players from the bag.
void draw_for_other_boards(int number, const HomeContext& home, const std::function<void(const std::string&)>& problem) {
  CurrentGame game;
  if (game.open(number) != ReadOutcome::ok || game.record.status != 'i') return;
  bool drew = false;
  for (PlayerSlot& s : game.record.slots) {
    if (!slot_present(s) || text_of(s.name).find('@') == std::string_view::npos) continue;
    if (std::strchr(s.rack, '0') == nullptr || tiles_in_bag(game.record) == 0) continue;
    draw_tiles(game.record.bag, s.rack, home.random, home.seed);
    drew = true;
  }
  if (!drew) return;
  const StoreResult r = game.store();
  if (r.outcome == StoreOutcome::failed) problem(r.reason);  // changed elsewhere: drawn next run
}

}  // namespace

int queue_home_games(const LeagueSettings& league, const std::function<void(const std::string& line)>& log,
                     const HomeContext* home) {
  if (sodium_init() < 0) return 0;
  int queued = 0;
  auto problem = [&](const std::string& why) {
    if (log) log("problem: " + why);
  };
  if (home != nullptr) {
    for (int n : league_game_numbers()) draw_for_other_boards(n, *home, problem);
  }
  struct Home {
    int number;
    GameRecord record;
    std::string history;
  };
  std::vector<Home> games;
  std::vector<int> numbers;
  for (int n : league_game_numbers()) {
    Home h{n, {}, {}};
    std::string why;
    const ReadOutcome read = read_game_file(n, h.record, &why);
    if (read == ReadOutcome::missing) {
      if (!mark_league_game(n, false, &why)) problem(why);
      continue;
    }
    if (read != ReadOutcome::ok) {
      problem(why);
      numbers.push_back(n);  // still there; sent again once it reads
      continue;
    }
    h.history = files::read_all(history_file_name(n), kMaxHistoryInMessage * 2).value_or("");
    numbers.push_back(n);
    games.push_back(std::move(h));
  }
  const std::string census = encode_census_message(numbers);
  const std::string census_digest = digest_of(census);
  // Each peer's news is queued in one go, then the digests of what was
  // queued are written once: a crash before that only has the same states
  // queued again by the next run, which the peer stores again.
  for (int i = 0; i < league.peer_count; ++i) {
    const char* tag = league.peers[i].tag;
    std::string why;
    std::map<int, std::string> sent = sent_digests(tag);
    std::map<int, std::string> digests;
    std::vector<QueuedMessage> news;
    for (const Home& h : games) {
      std::string body = encode_game_message(GameMessage{h.number, record_for_peer(h.record, tag), h.history});
      std::string digest = digest_of(body);
      const auto was = sent.find(h.number);
      if (was != sent.end() && was->second == digest) continue;
      news.push_back(QueuedMessage{0, static_cast<std::uint8_t>(MessageKind::game), std::move(body)});
      digests[h.number] = std::move(digest);
    }
    // An empty list is news only to a peer that was sent a longer one.
    const std::string sent_census = sent.count(0) ? sent[0] : std::string();
    if (sent_census != census_digest && !(numbers.empty() && sent_census.empty())) {
      news.push_back(QueuedMessage{0, static_cast<std::uint8_t>(MessageKind::census), census});
      digests[0] = census_digest;
    }
    if (news.empty()) continue;
    if (!queue_messages(tag, news, &why)) {
      problem(why);
      continue;
    }
    queued += static_cast<int>(news.size());
    for (auto& [number, digest] : digests) sent[number] = std::move(digest);
    // Games no longer league games are forgotten.
    std::erase_if(sent, [&](const auto& d) {
      return d.first != 0 && std::find(numbers.begin(), numbers.end(), d.first) == numbers.end();
    });
    if (!set_sent_digests(tag, sent, &why)) problem(why);
  }
  return queued;
}

namespace {

// A message's result that is not a plain success: refused or failed, and why.
ApplyResult settled(ApplyOutcome outcome, std::string note) {
  ApplyResult r;
  r.outcome = outcome;
  r.note = std::move(note);
  return r;
}

}  // namespace

ApplyResult apply_league_message(const PeerSettings& from, const LeagueMessage& message, const HomeContext* home) {
  ApplyResult r;
  switch (static_cast<MessageKind>(message.kind)) {
    case MessageKind::game: {
      auto game = decode_game_message(message.body);
      if (!game) return settled(ApplyOutcome::refused, "a game message that is not a sound game");
      std::string why;
      if (!store_league_copy(from.tag, game->number, game->record, game->history, &why) ||
          local_number_for_copy(from.tag, game->number, &why) == 0) {
        return settled(ApplyOutcome::failed, why);
      }
      r.note = std::string("game ") + std::to_string(game->number) + " of " + from.tag + " stored";
      return r;
    }
    case MessageKind::census: {
      auto numbers = decode_census_message(message.body);
      if (!numbers) return settled(ApplyOutcome::refused, "a list of games that is damaged");
      int dropped = 0;
      for (const LeagueCopy& copy : league_copies()) {
        if (copy.home != from.tag || std::find(numbers->begin(), numbers->end(), copy.number) != numbers->end()) {
          continue;
        }
        std::string why;
        if (!remove_league_copy(copy.home, copy.number, &why)) return settled(ApplyOutcome::failed, why);
        ++dropped;
      }
      r.note = std::string(from.tag) + " has " + std::to_string(numbers->size()) + " league games";
      if (dropped > 0) r.note += "; " + std::to_string(dropped) + " copies of games it no longer has dropped";
      return r;
    }
  }
  if (message.kind == kMoveKind) {
    auto move = decode_move_message(message.body);
    if (!move) return settled(ApplyOutcome::refused, "a move that is damaged");
    if (home == nullptr) return settled(ApplyOutcome::refused, "a move, but this board judges none");
    return apply_move(from, *move, *home);
  }
  if (message.kind == kRefusalKind) {
    auto refusal = decode_refusal_message(message.body);
    if (!refusal) return settled(ApplyOutcome::refused, "a refusal that is damaged");
    std::string why;
    if (!add_refused_move(refusal->player, from.tag, refusal->number, refusal->why, &why)) {
      return settled(ApplyOutcome::failed, why);
    }
    r.note = "game " + std::to_string(refusal->number) + " of " + from.tag + ": " + safe_text(refusal->player) +
             "'s move was refused: " + safe_text(refusal->why);
    return r;
  }
  return settled(ApplyOutcome::refused,
                 "a message of a kind this door does not know (" + std::to_string(message.kind) + ")");
}

void note_league_messages(LeagueRunContext& context, const HomeContext* home) {
  context.note = [home](const PeerSettings& from, const LeagueMessage& message) -> std::optional<MessageNote> {
    if (message.kind == kRefusalKind) return std::nullopt;
    if (message.kind != kMoveKind || home == nullptr) return MessageNote{};  // refused without an answer
    auto move = decode_move_message(message.body);
    if (!move) return MessageNote{};
    return note_move(from, *move, *home);
  };
  context.applied_already = [](const PeerSettings& from, const LeagueMessage& message, std::string_view facts) {
    if (message.kind != kMoveKind) return false;
    auto move = decode_move_message(message.body);
    return move && move_stored(from, *move, facts);
  };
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
