// The league's files in the door directory, all under LEAGUE/:
//
//   LEAGUE/LEAGUE.LCK          the lock every change below is made under
//   LEAGUE/PEERS/BETA.TXT      what this board knows of peer BETA: packet and
//                              message numbers sent, acknowledged, applied,
//                              when the peer was last heard from and the
//                              last packet to it was written, how far
//                              its clock is from this board's, and notes
//                              on messages a run is applying (below)
//   LEAGUE/OUT/BETA/00000007.MSG   message 7 for BETA (and the ones after
//                              it queued at the same time), kept until BETA
//                              acknowledges them
//   LEAGUE/SPOOL/ALFA-BETA-00000003.VLP   packets waiting for the mailer,
//                              which deletes each once it has sent it
//   LEAGUE/COPIES/BETA/GAME004.DAT, .HIS  the copy of BETA's game 4
//   LEAGUE/HOME/GAME007.TXT    game 7 of this board is a league game
//   LEAGUE/SENT/BETA.TXT       the digest of the last state of each league
//                              game sent to BETA ("7 3f9a..."), and of the
//                              list of league games (number 0)
//
// Copies of other boards' games are kept apart from the board's own games:
// the door's scan, its 25-game limit and its day rules never see them.
//
// Concurrency: `vormsysop league` and a door that queues a message both
// change these files only while they hold LeagueLock, so message and packet
// numbers are handed out once. Files are replaced whole (a new copy renamed
// over the old), so a crash leaves the old state or the new. The store
// prints nothing; failures come back with the reason.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/spool.h"
#include "store/record.h"

inline constexpr char kLeagueFolder[] = "LEAGUE";

// Held while the league's files are read and changed.
class LeagueLock {
 public:
  LeagueLock();
  bool held() const { return lock_ && lock_->held(); }
  std::string why() const;

 private:
  std::optional<spool::FileLock> lock_;
  std::string why_;
};

struct PeerState {
  std::uint32_t packets_sent = 0;       // the number of the last packet written to the peer
  std::uint32_t messages_queued = 0;    // the number of the last message queued for it
  std::uint32_t messages_sent = 0;      // the highest message number put in a packet
  std::uint32_t acked = 0;              // the peer has applied our messages up to this
  std::uint32_t applied = 0;            // we have applied the peer's messages up to this
  std::uint32_t ack_sent = 0;           // the ack in our last packet to the peer
  std::uint32_t packets_taken = 0;      // the number of the last packet taken from it
  std::int64_t last_heard = 0;          // calendar seconds of that packet (0: never)
  std::int64_t last_written = 0;        // calendar seconds the last packet to it was written (0: never)
  std::uint16_t last_heard_day = 0;     // the peer's own day number in it
  // This board's clock when it took the peer's last packet that had one,
  // less that packet's clock (league/packet.h), in seconds: what the peer
  // is told it saw of the clocks. Nothing until such a packet came.
  std::optional<std::int64_t> clock_ahead;
  // How many days the peer's calendar is ahead of this board's (negative:
  // behind), as the peer last saw it, to the nearest day; 0 until it has
  // said. The peer's games are judged here by its day: this board's today
  // plus these days (CurrentGame::home_days_ahead).
  std::int16_t days_ahead = 0;
  // Messages past `applied` that a run noted before applying them: what the
  // game looked like first, so that after a crash a message already stored
  // is told from one not yet applied (league/exchange.h). Lines
  // "note NUMBER FACTS", numbers rising, facts 1 to 64 of the characters
  // A-Z, a-z, 0-9, '.' and '-'.
  struct Note {
    std::uint32_t number = 0;
    std::string facts;
  };
  std::vector<Note> notes;
};

// The most notes a peer's state holds.
inline constexpr std::size_t kMaxPeerNotes = 1000;
// Facts a note may hold (see PeerState::notes).
bool note_facts_fit(std::string_view facts);

// The peer's state; all zero when the file is missing. Nothing when the file
// is there but damaged (`why` says how): the numbers are then unknown, and
// guessing them could apply a message twice. A file written before the
// clocks were kept reads as nothing seen of them.
std::optional<PeerState> read_peer_state(std::string_view tag, std::string* why = nullptr);
bool write_peer_state(std::string_view tag, const PeerState& state, std::string* why = nullptr);

struct QueuedMessage {
  std::uint32_t number = 0;
  std::uint8_t kind = 0;
  std::string body;
};
// Gives the message the peer's next number and keeps it until acknowledged.
// Call under LeagueLock; `state` is read and written here.
bool queue_message(std::string_view tag, std::uint8_t kind, std::string_view body, std::string* why = nullptr);
// The same for several messages (their `number` is not looked at), given
// the peer's next numbers in order: they are kept in one file (or a few,
// for more than about 1 MB), then the peer's count of queued messages is
// taken once for all of them. A crash before that leaves files past the
// count, which are never sent and are removed by the next queueing.
bool queue_messages(std::string_view tag, const std::vector<QueuedMessage>& messages,
                    std::string* why = nullptr);
// The peer's messages not yet acknowledged, in number order.
std::vector<QueuedMessage> queued_messages(std::string_view tag);
// Forgets the messages numbered up to `acked`.
void drop_acknowledged(std::string_view tag, std::uint32_t acked);

// The spool of packets for the mailer.
std::string league_spool_folder();
// The packets to the peer still in the spool (the mailer has not sent them).
std::vector<std::string> spooled_packets(std::string_view from, std::string_view to);
std::string packet_file_name(std::string_view from, std::string_view to, std::uint32_t number);

// This board's own league games. Creation marks a game as a league game or
// not (a number used again for a local game loses its old mark).
bool mark_league_game(int number, bool league, std::string* why = nullptr);
bool is_league_game(int number);
std::vector<int> league_game_numbers();
// What was last sent to a peer about each game (by number) or, for 0, about
// the list of league games. A digest lost (a crash before it is written, a
// damaged line, which is passed over) only has that state sent again.
std::map<int, std::string> sent_digests(std::string_view tag);
// Replaces the peer's digests with these (the file is written whole once).
bool set_sent_digests(std::string_view tag, const std::map<int, std::string>& digests, std::string* why = nullptr);
std::string sent_digest(int number, std::string_view tag);
bool set_sent_digest(int number, std::string_view tag, std::string_view digest, std::string* why = nullptr);

// Moves of this board's callers that a home board refused, kept for the
// caller's next visit in LEAGUE/REFUSED.TXT, one line each:
// "home<TAB>number<TAB>player<TAB>why".
bool add_refused_move(std::string_view player, std::string_view home, int number, std::string_view why,
                      std::string* out_why = nullptr);
struct RefusedMove {
  std::string home;
  int number = 0;
  std::string player;
  std::string why;
};
std::vector<RefusedMove> refused_moves();
// The refused moves of this caller, taken out of the file (under LeagueLock).
std::vector<RefusedMove> take_refused_moves(std::string_view player);

// Copies of other boards' games, by home tag and the home's game number.
struct LeagueCopy {
  std::string home;
  int number = 0;
  GameRecord record{};
  std::int64_t received = 0;  // calendar seconds the copy was last written
};
// Stores the home's latest state; any proposal of this board's own (below)
// is dropped with it, since the home's state supersedes it.
bool store_league_copy(std::string_view home, int number, const GameRecord& record, std::string_view history,
                       std::string* why = nullptr);
std::vector<LeagueCopy> league_copies();
std::optional<std::string> league_copy_history(std::string_view home, int number);
bool remove_league_copy(std::string_view home, int number, std::string* why = nullptr);

// Copies are listed and selected in the lobby under local numbers of their
// own, handed out from 999 down (local games take numbers from 1 up), kept
// in LEAGUE/NUMBERS.TXT ("local TAG number" lines). Giving one out is done
// under LeagueLock.
int local_number_for_copy(std::string_view home, int number, std::string* why = nullptr);
struct CopyName {
  std::string home;
  int number = 0;
};
std::optional<CopyName> copy_of_local_number(int local);
int local_number_of_copy(std::string_view home, int number);  // 0 when it has none

// The copy as this board's callers see it: players of this board by their
// own names, the home's players as NAME@HOME, the others as the home has
// them (NAME@TAG).
GameRecord copy_for_board(const GameRecord& copy, std::string_view home, std::string_view board);
// A move this board's caller made in a copy waits for the home's answer in
// LEAGUE/COPIES/HOME/GAMEnnn.NEW, the record as the caller left it (in this
// board's names), shown instead of the copy until the home's next state.
bool store_proposal(std::string_view home, int number, const GameRecord& record, std::string* why = nullptr);
std::optional<GameRecord> proposal(std::string_view home, int number);
