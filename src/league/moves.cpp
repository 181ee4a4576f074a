/*
 * Judges a move message against this board's own game file, then stores the result or refuses the
 * move. apply_move builds a Judge for one message; its run opens the game and, by the status, goes
 * on to sign_up ('w') or move ('i'), which change the open record and end in stored or refuse. A
 * refusal is an answer and settles the message, while a failed outcome leaves it to be judged
 * again in a later run. note_move and move_stored work beside the Judge: one writes down the
 * player's seat before judging, the other compares that note with the file to tell whether the
 * move is already in it.
 */
#include "league/moves.h"

#include <cstring>
#include <optional>

#include "rules/bag.h"
#include "rules/days.h"
#include "rules/fame.h"
#include "rules/game_rules.h"
#include "rules/placement.h"
#include "rules/rack.h"
#include "store/dictionary.h"
#include "store/game_store.h"
#include "store/hall_of_fame.h"
#include "store/history_entries.h"
#include "store/league_files.h"
#include "store/text.h"

namespace {

// Serves one message and keeps references to its arguments, so it must not outlive them. Changes
// to game_.record are in memory only until game_.store or game_.remove succeeds, which is why a
// refusal halfway needs no undoing.
class Judge {
 public:
  Judge(const PeerSettings& from, const MoveMessage& m, const HomeContext& h)
      : from_(from), m_(m), h_(h), name_(league_name(m.player, from.tag)) {}
  ApplyResult run();

 private:
  // Refuses the move: the player's board is told why.
  ApplyResult refuse(const std::string& why);
  ApplyResult stored(const std::string& note, std::string_view history = {});
  // Slots count from 1, so 0 is free to mean that the player has no seat.
  int slot_of() const {
    int found = 0;
    for (int k = 1; k <= 4; ++k) {
      if (holds_caller(game_.record, k, name_)) found = k;
    }
    return found;
  }
  ApplyResult sign_up();
  ApplyResult move(int slot);

  const PeerSettings& from_;
  const MoveMessage& m_;
  const HomeContext& h_;
  const std::string name_;
  CurrentGame game_;
};

ApplyResult Judge::refuse(const std::string& why) {
  ApplyResult r;
  std::string problem;
  // The refusal is queued first: if that fails, the outcome is failed and the sent digest stays as
  // it was, so the whole message can be judged again.
  if (!queue_message(from_.tag, kRefusalKind, encode_refusal_message(RefusalMessage{m_.number, m_.player, why}),
                     &problem)) {
    r.outcome = ApplyOutcome::failed;
    r.note = problem;
    return r;
  }
  // The player's board shows the move until the home's next state: the
  // game as it stands here is sent again.
  set_sent_digest(m_.number, from_.tag, "-", &problem);
  r.queued = true;
  r.note = "game " + std::to_string(m_.number) + ": " + safe_text(name_) + "'s move refused: " + why;
  return r;
}

ApplyResult Judge::stored(const std::string& note, std::string_view history) {
  ApplyResult r;
  StoreResult s = game_.store(history);
  if (s.outcome == StoreOutcome::failed) {
    r.outcome = ApplyOutcome::failed;
    r.note = s.reason;
    return r;
  }
  if (s.outcome == StoreOutcome::changed_elsewhere) {
    // A caller here moved in the game meanwhile: the move is judged again
    // against that in the next run (the message is not taken yet).
    r.outcome = ApplyOutcome::failed;
    r.note = "game " + std::to_string(m_.number) + " changed while the move was judged";
    return r;
  }
  r.note = "game " + std::to_string(m_.number) + ": " + safe_text(name_) + " " + note;
  // A history problem only adds to the note. The game itself is stored by now, and a failed
  // outcome would have the same move judged a second time.
  if (!s.history_problem.empty()) r.note += " (" + s.history_problem + ")";
  return r;
}

// The cases only edit the record; the shared end below tests for the start, dates the game and
// stores it. A leave that empties the game returns early, as there is nothing left to store.
ApplyResult Judge::sign_up() {
  GameRecord& g = game_.record;
  const int slot = slot_of();
  switch (m_.what) {
    case MoveWhat::join: {
      if (slot != 0) return refuse("already signed up");
      const int free = join_slot(g);
      if (free == 0) return refuse("the game is full");
      set_text(g.slots[free - 1].name, name_);
      // Whoever takes slot 4, the last one, gets the vote 'y' whatever the message says; the
      // others get the vote they sent.
      g.slots[free - 1].vote = free == 4 ? 'y' : m_.vote;
      break;
    }
    case MoveWhat::vote:
      if (slot == 0) return refuse("not signed up");
      g.slots[slot - 1].vote = m_.vote;
      break;
    case MoveWhat::leave: {
      if (slot == 0) return refuse("not signed up");
      // The name is cleared before the count, so that the count shows who remains; at 0 the file
      // is removed instead of stored.
      set_text(g.slots[slot - 1].name, kNoPlayer);
      if (count_players(g, name_).players == 0) {
        StoreResult s = game_.remove();
        ApplyResult r;
        if (!s.stored()) {
          r.outcome = ApplyOutcome::failed;
          r.note = s.reason.empty() ? "game changed while the move was judged" : s.reason;
          return r;
        }
        r.note = "game " + std::to_string(m_.number) + ": " + safe_text(name_) + " left; the game is deleted";
        return r;
      }
      break;
    }
    default: return refuse("the game has not started");
  }
  const bool starts = game_starts(g);
  if (starts) {
    // With `today` 45000 each seat is dated 44999, so a start never looks like a move made today.
    // move_stored depends on this to recognise a play on the game's first day.
    for (PlayerSlot& s : g.slots) s.played_day = static_cast<std::uint16_t>(h_.today - 1);
    g.status = 'i';
  }
  g.last_activity = h_.today;
  const char* what = m_.what == MoveWhat::join ? "joined" : m_.what == MoveWhat::vote ? "voted" : "left";
  return stored(std::string(what) + (starts ? "; the game starts" : ""));
}

// Expects a slot of 1 to 4 in a game with status 'i', which run has checked. The one-move-a-day
// rule goes by this board's day, not the sender's.
ApplyResult Judge::move(int slot) {
  GameRecord& g = game_.record;
  PlayerSlot& p = g.slots[slot - 1];
  if (!may_move(p.played_day, h_.today)) return refuse("already moved today");
  // Decides between the two ways of not playing a word: an exchange needs a bag with tiles,
  // "cannot play" an empty one.
  const bool bag_empty = tiles_in_bag(g) == 0;
  switch (m_.what) {
    case MoveWhat::play: {
      const int d = g.dictionary;
      if (d < 1 || d > 5) return refuse("the game's dictionary is not configured here");
      const std::string list(text_of(h_.config.dictionaries[d - 1].file_name));
      const bool bisection = h_.config.search_mode == 'Y' || h_.config.search_mode == 'y';
      bool missing = false;
      // Passes look_up a zero-ended copy, so a word may have up to 31 letters; a longer one counts
      // as not found. judge_play sees only true or false, so an unreadable dictionary is
      // remembered in `missing` on the side.
      auto found = [&](std::string_view word) {
        char text[32] = {};
        if (word.size() >= sizeof text) return false;
        std::memcpy(text, word.data(), word.size());
        const LookupResult r = look_up(list, bisection, text);
        missing |= r.outcome == LookupOutcome::missing;
        return r.outcome == LookupOutcome::found;
      };
      const PlayVerdict v = judge_play(g.board, p.rack, m_.word, m_.column, m_.row, m_.direction, found);
      // Must come before the refusals: with an unreadable dictionary good words look unknown, and
      // refusing would settle the move for good. Failing keeps it for a later run.
      if (missing) {
        ApplyResult r;
        r.outcome = ApplyOutcome::failed;
        r.note = "dictionary " + std::to_string(d) + " (" + list + ") cannot be read";
        return r;
      }
      switch (v.play.refusal) {
        case Refusal::none: break;
        case Refusal::not_a_word: return refuse(m_.word + " is not in the dictionary here");
        case Refusal::cross_word_not_a_word:
          return refuse(std::string(v.refused_word()) + " is not in the dictionary here");
        case Refusal::wrong_letters: return refuse("the rack does not hold the letters of " + m_.word);
        default: return refuse(m_.word + " no longer fits the board");
      }
      // The score must be the one the player was shown, even when the new one is higher: a word
      // sent with 24 points that now makes 30 is refused.
      if (v.play.points != m_.points) {
        return refuse(m_.word + " now scores " + std::to_string(v.play.points) + ", not " +
                      std::to_string(m_.points));
      }
      std::memcpy(g.board, v.play.board_after, kBoardCells);
      g.board[kBoardCells] = '\0';
      set_text(p.last_word, m_.word);
      // The rack keeps only what the play left over; no tiles are drawn here, since
      // queue_home_games fills the racks of other boards' players before it sends the game out.
      std::memcpy(p.rack, v.play.rack_after, 7);
      p.rack[7] = '\0';
      p.played_day = h_.today;
      p.last_points = v.play.points;
      // The total is raised before the history entry is built, because the entry carries the new
      // total.
      p.total_score = static_cast<std::int16_t>(p.total_score + p.last_points);
      g.last_activity = h_.today;
      return stored("played " + m_.word + " for " + std::to_string(p.last_points) + " points",
                    play_history_entry(name_, m_.word, h_.date, p.last_points, p.total_score));
    }
    case MoveWhat::exchange: {
      if (bag_empty) return refuse("the bag is empty");
      char taken[8] = {};
      std::memcpy(taken, m_.tiles.data(), m_.tiles.size());
      exchange_tiles_of(g, slot, taken, static_cast<int>(m_.tiles.size()), h_.today);
      return stored("exchanged tiles", exchange_history_entry(name_, h_.date));
    }
    case MoveWhat::cannot_play: {
      if (!bag_empty) return refuse("the bag is not empty");
      // Marked before all_out is asked, so that the last player to give up completes the game. The
      // seat is not dated here, which is why move_stored looks at can_play for this kind of move.
      p.can_play = 'N';
      const bool completes = all_out(g, h_.today);
      if (completes) g.status = 'c';
      ApplyResult r = stored(completes ? "cannot play; the game is completed" : "cannot play");
      // The hall of fame is written only once the completed game is stored. After a failed store
      // the move is judged again, and an earlier entry would then be made twice. A problem with
      // the entry itself only adds to the note.
      if (completes && r.outcome == ApplyOutcome::applied) {
        std::string why;
        const std::string description(text_of(h_.config.dictionaries[(g.dictionary - 1) % 5].description));
        if (!append_fame(fame_entry(g, m_.number, description, h_.date), &why)) r.note += " (" + why + ")";
      }
      return r;
    }
    default: return refuse("the game has started");
  }
}

ApplyResult Judge::run() {
  if (!is_league_game(m_.number)) return refuse("no league game of that number");
  std::string why;
  const ReadOutcome read = game_.open(m_.number, &why);
  // A missing file is final and is refused, but any other read problem may pass, so it fails and
  // the message is tried again.
  if (read == ReadOutcome::missing) return refuse("the game is gone");
  if (read != ReadOutcome::ok) {
    ApplyResult r;
    r.outcome = ApplyOutcome::failed;
    r.note = why;
    return r;
  }
  GameRecord& g = game_.record;
  if (g.status == 'w') return sign_up();
  if (g.status != 'i') return refuse("the game is over");
  const int slot = slot_of();
  if (slot == 0) return refuse("not a player of the game");
  return move(slot);
}

}  // namespace

ApplyResult apply_move(const PeerSettings& from, const MoveMessage& move, const HomeContext& home) {
  return Judge(from, move, home).run();
}

namespace {

// The player's seat in the home's game: its slot (0: not there), read
// without the lock (a note and its check are made under LeagueLock, and only
// the league's run changes the seats of other boards' players).
struct Seat {
  ReadOutcome read = ReadOutcome::missing;
  GameRecord game{};
  int slot = 0;
};

Seat seat_of(const PeerSettings& from, const MoveMessage& move) {
  Seat s;
  // Leaves `read` at missing, so a number that is no league game looks the same as a game whose
  // file is gone.
  if (!is_league_game(move.number)) return s;
  s.read = read_game_file(move.number, s.game);
  if (s.read != ReadOutcome::ok) return s;
  const std::string name = league_name(move.player, from.tag);
  for (int k = 1; k <= 4; ++k) {
    if (holds_caller(s.game, k, name)) s.slot = k;
  }
  return s;
}

// Facts as "TODAY.SEAT.PLAYED_DAY.CAN_PLAY": SEAT 'P' (the player is in
// the game) or 'A'; CAN_PLAY 'N' or 'Y'. "none" when the game could not be
// read.
struct SeatFacts {
  unsigned today = 0;
  bool present = false;
  unsigned played_day = 0;
  bool cannot_play = false;
};

// "45000.P.44999.Y" gives today 45000, present, last move on day 44999, still able to play. Text
// of any other form gives nothing, "none" included.
std::optional<SeatFacts> read_facts(std::string_view text) {
  std::string_view part[4];
  for (int i = 0; i < 4; ++i) {
    const std::size_t dot = text.find('.');
    // True when one of the first three parts lacks its dot or the fourth still has one, so exactly
    // four parts get through.
    if ((i < 3) == (dot == std::string_view::npos)) return std::nullopt;
    part[i] = text.substr(0, dot);
    text.remove_prefix(i < 3 ? dot + 1 : text.size());
  }
  auto day = [](std::string_view t, unsigned& out) {
    // Five digits at most keep v below 100000, so the sum cannot overflow before the test against
    // 65535, the largest 16-bit day.
    if (t.empty() || t.size() > 5) return false;
    unsigned v = 0;
    for (char c : t) {
      if (c < '0' || c > '9') return false;
      v = v * 10 + static_cast<unsigned>(c - '0');
    }
    out = v;
    return v <= 65535;
  };
  SeatFacts f;
  if (!day(part[0], f.today) || !day(part[2], f.played_day) || (part[1] != "P" && part[1] != "A") ||
      (part[3] != "N" && part[3] != "Y")) {
    return std::nullopt;
  }
  f.present = part[1] == "P";
  f.cannot_play = part[3] == "N";
  return f;
}

}  // namespace

MessageNote note_move(const PeerSettings& from, const MoveMessage& move, const HomeContext& home) {
  MessageNote note;
  note.key = std::to_string(move.number) + " " + league_name(move.player, from.tag);
  const Seat s = seat_of(from, move);
  if (s.read != ReadOutcome::ok) {
    note.facts = "none";
    return note;
  }
  // A player without a seat is noted with day 0 and 'Y', as in "45000.A.0.Y".
  const PlayerSlot* p = s.slot ? &s.game.slots[s.slot - 1] : nullptr;
  note.facts = std::to_string(home.today) + "." + (p ? "P" : "A") + "." + std::to_string(p ? p->played_day : 0) +
               "." + (p && p->can_play == 'N' ? "N" : "Y");
  return note;
}

bool move_stored(const PeerSettings& from, const MoveMessage& move, std::string_view facts) {
  const std::optional<SeatFacts> before = read_facts(facts);
  // Without usable facts the answer is no, and the move is judged afresh.
  if (!before) return false;
  const Seat now = seat_of(from, move);
  const PlayerSlot* p = now.slot ? &now.game.slots[now.slot - 1] : nullptr;
  switch (move.what) {
    case MoveWhat::join: return !before->present && p != nullptr;
    // A missing file counts as left, because the last player's leave deletes the game; a file that
    // exists but cannot be read proves nothing.
    case MoveWhat::leave: return before->present && (now.read == ReadOutcome::missing || (now.read == ReadOutcome::ok && p == nullptr));
    case MoveWhat::vote: return p != nullptr && p->vote == move.vote;
    case MoveWhat::play:
    case MoveWhat::exchange:
      // Compares with the noted day, not the current one, so it still holds when the message
      // returns after midnight. Noted on day 45000 with a last move on 44990, the move is stored
      // if the seat now says 45000. A seat already dated 45000 in the note would prove nothing.
      return before->present && before->played_day != before->today && p != nullptr && p->played_day == before->today;
    case MoveWhat::cannot_play: return before->present && !before->cannot_play && p != nullptr && p->can_play == 'N';
  }
  return false;
}
