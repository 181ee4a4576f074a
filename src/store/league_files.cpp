/*
 * Keeps a board's league state as files under one folder: counters for each peer, queued messages,
 * copies of other boards' games, digests and refused moves. Sending starts in queue_messages,
 * which stores the message files and then takes their numbers in the peer state; queued_messages
 * reads them back, and drop_acknowledged deletes them once the peer has confirmed them. A damaged
 * peer state is refused as a whole, while bad lines in the digest, refusal and number lists are
 * passed over. Only take_refused_moves takes LeagueLock itself, so a caller of the other functions
 * that change files must already hold it.
 */
#include "store/league_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "store/game_store.h"
#include "store/text.h"

namespace {

constexpr int kLockGiveUpMs = 10000;
// A peer's state file is a few short lines, and a note for each message of
// a run's batch (at most kMaxNotes, each line at most 80 bytes).
constexpr std::size_t kMaxNotes = kMaxPeerNotes;
constexpr std::size_t kMaxStateBytes = 4096 + kMaxNotes * 80;
// A digest line for each of at most 999 games and the list of them.
constexpr std::size_t kMaxDigestBytes = 1000 * 140;
constexpr std::size_t kMaxHistoryBytes = 64 * 1024;

std::string folder(std::string_view part) { return std::string(kLeagueFolder) + "/" + std::string(part); }
std::string peer_file(std::string_view tag) { return folder("PEERS/") + std::string(tag) + ".TXT"; }
std::string sent_file(std::string_view tag) { return folder("SENT/") + std::string(tag) + ".TXT"; }
std::string queue_folder(std::string_view tag) { return folder("OUT/") + std::string(tag); }
std::string copy_folder(std::string_view home) { return folder("COPIES/") + std::string(home); }
std::string copy_game(std::string_view home, int number) {
  char name[16];
  std::snprintf(name, sizeof name, "/GAME%03d.DAT", number % 1000);
  return copy_folder(home) + name;
}
std::string copy_history(std::string_view home, int number) {
  // Swaps the three letters of the extension, so the history sits beside its record: GAME004.DAT
  // gives GAME004.HIS.
  std::string name = copy_game(home, number);
  return name.replace(name.size() - 3, 3, "HIS");
}

std::string home_file(int number) {
  char name[24];
  std::snprintf(name, sizeof name, "HOME/GAME%03d.TXT", number % 1000);
  return folder(name);
}

bool ensure(const std::string& path, std::string* why) { return spool::make_folders(path, why); }

// A decimal number of 1 to 18 digits, after a '-' when `negative` may be.
bool read_number(std::string_view text, std::int64_t& out, bool negative = false) {
  const bool minus = negative && !text.empty() && text[0] == '-';
  if (minus) text.remove_prefix(1);
  // Eighteen digits are at most 999,999,999,999,999,999, which fits in 64 bits, so the sum below
  // cannot overflow. A lone '-' is empty by now and is refused.
  if (text.empty() || text.size() > 18) return false;
  std::int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = minus ? -v : v;
  return true;
}

// Seconds between two clocks of the years 1900 to 9999 are fewer.
constexpr std::int64_t kMaxClockAhead = 999'999'999'999;

// One numeric line of a peer's state file. A `min` below zero is also what lets the reader accept
// a '-' in front of the number.
struct Field {
  const char* name;
  std::int64_t min, max;
  bool optional;  // added later: a file without it is still whole
};
// The position here is the index into `values` in both read_peer_state and write_peer_state, and
// the writer also tests 9, 10 and 11 by number. The static_assert there compares only the counts,
// so a change of order has to be made in all three places. A field added later must be optional,
// or files written before it would be refused.
constexpr Field kFields[] = {{"packets_sent", 0, UINT32_MAX, false},  {"messages_queued", 0, UINT32_MAX, false},
                             {"messages_sent", 0, UINT32_MAX, false}, {"acked", 0, UINT32_MAX, false},
                             {"applied", 0, UINT32_MAX, false},       {"ack_sent", 0, UINT32_MAX, false},
                             {"packets_taken", 0, UINT32_MAX, false}, {"last_heard", 0, INT64_MAX, false},
                             {"last_heard_day", 0, UINT16_MAX, false}, {"clock_ahead", -kMaxClockAhead, kMaxClockAhead, true},
                             {"days_ahead", -INT16_MAX, INT16_MAX, true}, {"last_written", 0, INT64_MAX, true}};

}  // namespace

// A blank parts a note's number from its facts and a line end closes the note, so neither may
// occur in the facts. The reader and the writer use this same test.
bool note_facts_fit(std::string_view facts) {
  if (facts.empty() || facts.size() > 64) return false;
  for (char c : facts) {
    const bool fits = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    if (!fits) return false;
  }
  return true;
}

LeagueLock::LeagueLock() {
  // The lock file lives in the league folder, so the folder has to exist first. When it cannot be
  // made, lock_ stays empty and held() is false; a caller must ask held() before changing
  // anything.
  if (!ensure(kLeagueFolder, &why_)) return;
  lock_.emplace(folder("LEAGUE.LCK"), kLockGiveUpMs);
}

std::string LeagueLock::why() const {
  if (!why_.empty()) return why_;
  return lock_ ? lock_->why() : std::string();
}

std::optional<PeerState> read_peer_state(std::string_view tag, std::string* why) {
  std::string reason;
  auto text = spool::read_file(peer_file(tag), kMaxStateBytes, &reason);
  if (!text) {
    // No text and no reason means the file is missing: a new peer, which starts at zero. With a
    // reason the file could not be read, and taking that for zeros would hand out used numbers
    // again.
    if (reason.empty()) return PeerState{};
    if (why) *why = reason;
    return std::nullopt;
  }
  std::int64_t values[std::size(kFields)] = {};
  bool seen[std::size(kFields)] = {};
  std::vector<PeerState::Note> notes;
  std::string_view rest(*text);
  while (!rest.empty()) {
    std::string_view line = take_line(rest);
    if (line.empty()) continue;
    const std::size_t blank = line.find(' ');
    const std::string_view name = line.substr(0, blank);
    // A line without a blank gets an empty value, which read_number refuses, so it counts as
    // damage and not as zero.
    const std::string_view value = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
    if (name == "note") {
      // "note NUMBER FACTS": numbers rising, so each message has one note.
      const std::size_t gap = value.find(' ');
      std::int64_t number = 0;
      const std::string_view facts = gap == std::string_view::npos ? std::string_view() : value.substr(gap + 1);
      // The order matters: `number` is set only by read_number, and the tests after it use the
      // result. Notes numbered 5, 7, 9 pass; 5, 7, 7 is damage.
      if (gap == std::string_view::npos || !read_number(value.substr(0, gap), number) || number == 0 ||
          number > UINT32_MAX || (!notes.empty() && number <= notes.back().number) || !note_facts_fit(facts) ||
          notes.size() == kMaxNotes) {
        if (why) *why = peer_file(tag) + ": damaged (" + safe_text(line) + ")";
        return std::nullopt;
      }
      notes.push_back(PeerState::Note{static_cast<std::uint32_t>(number), std::string(facts)});
      continue;
    }
    bool known = false;
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
      if (name != kFields[i].name) continue;
      known = true;
      // A name that comes twice is damage, since nothing tells which value holds. read_number
      // fills values[i], so it must run before the range tests.
      if (seen[i] || !read_number(value, values[i], kFields[i].min < 0) || values[i] < kFields[i].min ||
          values[i] > kFields[i].max) {
        if (why) *why = peer_file(tag) + ": damaged (" + safe_text(line) + ")";
        return std::nullopt;
      }
      seen[i] = true;
    }
    // An unknown name refuses the file; if it were ignored, the next write would lose the line, as
    // the writer knows only kFields and the notes.
    if (!known) {
      if (why) *why = peer_file(tag) + ": damaged (" + safe_text(line) + ")";
      return std::nullopt;
    }
  }
  for (std::size_t i = 0; i < std::size(kFields); ++i) {
    if (!seen[i] && !kFields[i].optional) {
      if (why) *why = peer_file(tag) + ": damaged (a number is missing)";
      return std::nullopt;
    }
  }
  PeerState s;
  // The casts from here on lose nothing: the ranges in kFields have already held each value to
  // what its member can store.
  s.packets_sent = static_cast<std::uint32_t>(values[0]);
  s.messages_queued = static_cast<std::uint32_t>(values[1]);
  s.messages_sent = static_cast<std::uint32_t>(values[2]);
  s.acked = static_cast<std::uint32_t>(values[3]);
  s.applied = static_cast<std::uint32_t>(values[4]);
  s.ack_sent = static_cast<std::uint32_t>(values[5]);
  s.packets_taken = static_cast<std::uint32_t>(values[6]);
  s.last_heard = values[7];
  s.last_heard_day = static_cast<std::uint16_t>(values[8]);
  // A difference of 0 is a real reading, so clock_ahead is set only when its line was there. The
  // other two optional numbers use 0 for unknown.
  if (seen[9]) s.clock_ahead = values[9];
  s.days_ahead = static_cast<std::int16_t>(values[10]);
  s.last_written = values[11];
  s.notes = std::move(notes);
  return s;
}

// The file is replaced only after the whole text is built, so a refused note leaves the old state
// on disk.
bool write_peer_state(std::string_view tag, const PeerState& s, std::string* why) {
  if (!ensure(folder("PEERS"), why)) return false;
  const std::int64_t values[] = {s.packets_sent, s.messages_queued, s.messages_sent, s.acked,        s.applied,
                                 s.ack_sent,     s.packets_taken,   s.last_heard,    s.last_heard_day,
                                 s.clock_ahead.value_or(0), s.days_ahead, s.last_written};
  static_assert(std::size(values) == std::size(kFields));
  std::string text;
  for (std::size_t i = 0; i < std::size(kFields); ++i) {
    // Lines added later only once there is something to keep: the file is
    // otherwise as it was before they were kept.
    if ((i == 9 && !s.clock_ahead) || (i == 10 && s.days_ahead == 0) || (i == 11 && s.last_written == 0)) continue;
    text += std::string(kFields[i].name) + " " + std::to_string(values[i]) + "\n";
  }
  // Starting at 0 also refuses a note numbered 0, as the reader does.
  std::uint32_t last = 0;
  for (const PeerState::Note& n : s.notes) {
    // A note the reader would refuse would make the whole state unreadable.
    if (n.number <= last || !note_facts_fit(n.facts) || s.notes.size() > kMaxNotes) {
      if (why) *why = peer_file(tag) + ": a note that cannot be kept (message " + std::to_string(n.number) + ")";
      return false;
    }
    last = n.number;
    text += "note " + std::to_string(n.number) + " " + n.facts + "\n";
  }
  return files::write_replace(peer_file(tag), text, why);
}

bool queue_message(std::string_view tag, std::uint8_t kind, std::string_view body, std::string* why) {
  // The 0 is a filler: queue_messages numbers the messages itself.
  return queue_messages(tag, {QueuedMessage{0, kind, std::string(body)}}, why);
}

namespace {

// A queue file is named by the number of its first message. It holds one
// message as its kind byte and body, or (first byte 0, which no kind is)
// several, each as kind, body length (4 bytes, little-endian) and body.
constexpr std::size_t kMaxQueueFileBytes = 1 << 20;
constexpr std::size_t kMaxMessageBytes = 1 + (64 * 1024);

std::string queue_file(std::string_view tag, std::uint32_t first) {
  char name[24];
  std::snprintf(name, sizeof name, "/%08u.MSG", first);
  return queue_folder(tag) + name;
}

// The queue's files by the number of their first message, in order.
std::vector<std::pair<std::uint32_t, std::string>> queue_files(std::string_view tag) {
  std::vector<std::pair<std::uint32_t, std::string>> out;
  for (const std::string& name : spool::list_files(queue_folder(tag), ".MSG")) {
    std::int64_t number = 0;
    // A queue file's name is eight digits and .MSG, 12 characters. Files with other names are left
    // alone, also by the clean-up in queue_messages.
    if (name.size() != 12 || !read_number(std::string_view(name).substr(0, 8), number) || number == 0) continue;
    out.emplace_back(static_cast<std::uint32_t>(number), name);
  }
  // Pairs sort by their first number; queued_messages and drop_acknowledged both rely on that
  // order.
  std::sort(out.begin(), out.end());
  return out;
}

// The messages of one queue file; nothing when it is damaged.
std::optional<std::vector<QueuedMessage>> read_queue_file(std::string_view tag, std::uint32_t first,
                                                          const std::string& name) {
  // Batches are cut at kMaxQueueFileBytes without counting the leading 0 byte, so the reader has
  // to allow for more than that.
  auto bytes = spool::read_file(queue_folder(tag) + "/" + name, kMaxQueueFileBytes + kMaxMessageBytes);
  if (!bytes || bytes->empty()) return std::nullopt;
  std::vector<QueuedMessage> out;
  if ((*bytes)[0] != 0) {
    // A lone message has no length field: its body is the rest of the file.
    out.push_back(QueuedMessage{first, static_cast<std::uint8_t>((*bytes)[0]), bytes->substr(1)});
    return out;
  }
  std::string_view rest = std::string_view(*bytes).substr(1);
  while (!rest.empty()) {
    if (rest.size() < 5) return std::nullopt;
    std::uint32_t length = 0;
    // The length is stored low byte first, so it is read from the last byte back: 2C 01 00 00
    // gives 0x12C, or 300.
    for (int i = 4; i >= 1; --i) length = (length << 8) | static_cast<unsigned char>(rest[i]);
    // At least 5 bytes are left here, so the subtraction cannot wrap. A length past the end gives
    // up the whole file, with the messages already read from it.
    if (length > rest.size() - 5) return std::nullopt;
    // A message's number is not stored but follows from its place: the third message in
    // 00000007.MSG is number 9.
    out.push_back(QueuedMessage{first + static_cast<std::uint32_t>(out.size()), static_cast<std::uint8_t>(rest[0]),
                                std::string(rest.substr(5, length))});
    rest.remove_prefix(5 + length);
  }
  // A file of just the 0 byte holds no message. Refusing it means a result is never empty, which
  // drop_acknowledged needs for its back().
  if (out.empty()) return std::nullopt;
  return out;
}

}  // namespace

bool queue_messages(std::string_view tag, const std::vector<QueuedMessage>& messages, std::string* why) {
  // Without a known count there is no number to give, so an unreadable state stops the queueing
  // before any file is touched.
  auto state = read_peer_state(tag, why);
  if (!state) return false;
  if (!ensure(queue_folder(tag), why)) return false;
  // Files past the last number taken are what a queueing stopped before
  // taking its numbers left: they go first, so no number is ever held by
  // two files.
  for (const auto& [first, name] : queue_files(tag)) {
    std::string problem;
    // A remove that fails without giving a reason does not stop the queueing; only a stated
    // problem does.
    if (first > state->messages_queued && !spool::remove(queue_folder(tag) + "/" + name, &problem) &&
        !problem.empty()) {
      if (why) *why = problem;
      return false;
    }
  }
  // The messages are kept, in files of at most about 1 MB, before their
  // numbers are taken: a crash between the two leaves only such files.
  std::uint32_t number = state->messages_queued;
  // With 6 messages queued so far and three new ones in one file, the file is 00000007.MSG and the
  // count ends at 9.
  std::uint32_t first = number + 1;
  std::vector<const QueuedMessage*> file;
  std::size_t bytes = 0;
  // Writes the gathered messages as one file and begins the next, moving `first` on by the number
  // written. The list is cleared even when the write fails, so a caller must give up then, as both
  // do.
  auto write_file = [&]() {
    std::string out;
    if (file.size() == 1) {
      out.assign(1, static_cast<char>(file[0]->kind));
      out.append(file[0]->body);
    } else {
      out.assign(1, '\0');
      for (const QueuedMessage* m : file) {
        out.push_back(static_cast<char>(m->kind));
        const auto length = static_cast<std::uint32_t>(m->body.size());
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((length >> (8 * i)) & 0xff));
        out.append(m->body);
      }
    }
    const bool ok = files::write_replace(queue_file(tag, first), out, why);
    first += static_cast<std::uint32_t>(file.size());
    file.clear();
    bytes = 0;
    return ok;
  };
  for (const QueuedMessage& m : messages) {
    // The 5 bytes are a message's kind and length. A file is closed before the message that would
    // overfill it; the test for an empty list lets a message above the limit have a file of its
    // own instead of writing one with no messages.
    if (!file.empty() && bytes + m.body.size() + 5 > kMaxQueueFileBytes && !write_file()) return false;
    file.push_back(&m);
    bytes += m.body.size() + 5;
    ++number;
  }
  if (!file.empty() && !write_file()) return false;
  state->messages_queued = number;
  return write_peer_state(tag, *state, why);
}

std::vector<QueuedMessage> queued_messages(std::string_view tag) {
  std::vector<QueuedMessage> out;
  for (const auto& [first, name] : queue_files(tag)) {
    auto messages = read_queue_file(tag, first, name);
    // A damaged file is passed over, so the numbers returned may have a gap and a caller must not
    // count on them being consecutive.
    if (!messages) continue;
    for (QueuedMessage& m : *messages) {
      // Each number once (files never overlap; a damaged disk aside).
      if (!out.empty() && m.number <= out.back().number) continue;
      out.push_back(std::move(m));
    }
  }
  return out;
}

void drop_acknowledged(std::string_view tag, std::uint32_t acked) {
  // A file goes once all its messages are acknowledged: when the next
  // file's first number is past the ack plus one, or, for the last file,
  // when its own last message is.
  const auto all = queue_files(tag);
  // With files starting at 5 and 8 and `acked` at 7, the first goes without being read, because 8
  // is no more than 7 + 1. With `acked` at 6 it is read and stays, since its message 7 is still
  // waiting.
  for (std::size_t i = 0; i < all.size() && all[i].first <= acked; ++i) {
    bool done = i + 1 < all.size() && all[i + 1].first <= acked + 1;
    if (!done) {
      auto messages = read_queue_file(tag, all[i].first, all[i].second);
      // An unreadable file whose first number is acknowledged goes too; queued_messages could
      // return nothing from it.
      done = !messages || messages->back().number <= acked;
    }
    if (done) spool::remove(queue_folder(tag) + "/" + all[i].second);
  }
}

std::string league_spool_folder() { return folder("SPOOL"); }

std::string packet_file_name(std::string_view from, std::string_view to, std::uint32_t number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%08u", number);
  return std::string(from) + "-" + std::string(to) + "-" + digits + ".VLP";
}

std::vector<std::string> spooled_packets(std::string_view from, std::string_view to) {
  std::vector<std::string> out;
  // The dash at the end keeps a tag that only begins like another apart from it: packets for BET
  // do not match those for BETA.
  const std::string prefix = std::string(from) + "-" + std::string(to) + "-";
  for (const std::string& name : spool::list_files(league_spool_folder(), ".VLP")) {
    if (name.compare(0, prefix.size(), prefix) == 0) out.push_back(name);
  }
  return out;
}

// The proposal lies beside the copy under another extension, so league_copies, which lists only
// .DAT files, does not take it for a copy.
std::string proposal_file(std::string_view home, int number) {
  std::string name = copy_game(home, number);
  return name.replace(name.size() - 3, 3, "NEW");
}

bool store_league_copy(std::string_view home, int number, const GameRecord& record, std::string_view history,
                       std::string* why) {
  if (!ensure(copy_folder(home), why)) return false;
  spool::remove(proposal_file(home, number));
  const RecordBytes bytes = encode_record(record);
  // The history first: a reader that finds the new record finds its history.
  if (!files::write_replace(copy_history(home, number), history, why)) return false;
  return files::write_replace(copy_game(home, number),
                              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), why);
}

std::vector<LeagueCopy> league_copies() {
  std::vector<LeagueCopy> out;
  const std::string base = folder("COPIES");
  // Each home's folder is named by its tag; only tags are looked at.
  for (const std::string& home : spool::list_folders(base)) {
    for (const std::string& name : spool::list_files(base + "/" + home, ".DAT")) {
      const int number = number_of_game_file(name);
      if (number <= 0) continue;
      auto bytes = spool::read_file(base + "/" + home + "/" + name, kRecordSize);
      LeagueCopy copy;
      copy.home = home;
      copy.number = number;
      // A copy that cannot be read or decoded is left out, so one bad file does not hide the
      // others.
      if (!bytes || !decode_record(*bytes, copy.record)) continue;
      copy.received = spool::modified(base + "/" + home + "/" + name).value_or(0);
      out.push_back(std::move(copy));
    }
  }
  return out;
}

std::optional<std::string> league_copy_history(std::string_view home, int number) {
  return spool::read_file(copy_history(home, number), kMaxHistoryBytes);
}

bool remove_league_copy(std::string_view home, int number, std::string* why) {
  // The record goes last. league_copies finds copies by their .DAT file, so a removal that stops
  // halfway leaves the copy listed and it can be removed again.
  spool::remove(copy_history(home, number));
  spool::remove(proposal_file(home, number));
  return spool::remove(copy_game(home, number), why);
}

bool mark_league_game(int number, bool league, std::string* why) {
  if (!league) {
    // The result is judged by whether a reason was given, so a `why` passed in must be empty to
    // begin with.
    spool::remove(home_file(number), why);
    return why == nullptr || why->empty();
  }
  if (!ensure(folder("HOME"), why)) return false;
  // The existence of the file is the mark; is_league_game does not look at its content.
  return files::write_replace(home_file(number), "", why);
}

bool is_league_game(int number) { return spool::exists(home_file(number)); }

std::vector<int> league_game_numbers() {
  std::vector<int> out;
  for (const std::string& name : spool::list_files(folder("HOME"), ".TXT")) {
    int n = 0;
    // GAME007.TXT is 11 characters, with its three digits at positions 4 to 6.
    if (name.size() != 11 || name.compare(0, 4, "GAME") != 0) continue;
    bool digits = true;
    for (int i = 4; i < 7; ++i) {
      digits &= name[i] >= '0' && name[i] <= '9';
      n = n * 10 + (name[i] - '0');
    }
    // With a character that is no digit, `n` is meaningless, so it counts only when `digits` still
    // holds.
    if (digits && n > 0) out.push_back(n);
  }
  return out;
}

std::map<int, std::string> sent_digests(std::string_view tag) {
  std::map<int, std::string> out;
  auto text = spool::read_file(sent_file(tag), kMaxDigestBytes);
  if (!text) return out;
  std::string_view rest(*text);
  while (!rest.empty()) {
    std::string_view line = take_line(rest);
    // "NUMBER DIGEST": a line that is not one is passed over.
    const std::size_t blank = line.find(' ');
    std::int64_t number = 0;
    // Unlike in the other lists, 0 is a valid number here: it is the entry for the list of games.
    if (blank == std::string_view::npos || !read_number(line.substr(0, blank), number) || number > kMaxGameNumber) {
      continue;
    }
    const std::string_view digest = line.substr(blank + 1);
    // With a digest of 128 characters, a three-digit number, the blank and the line end come to
    // 133 bytes, within the 140 a line that kMaxDigestBytes allows.
    if (digest.empty() || digest.size() > 128 || digest.find(' ') != std::string_view::npos) continue;
    // When a number comes twice, the later line wins.
    out[static_cast<int>(number)] = std::string(digest);
  }
  return out;
}

bool set_sent_digests(std::string_view tag, const std::map<int, std::string>& digests, std::string* why) {
  if (!ensure(folder("SENT"), why)) return false;
  std::string text;
  // Digests are written as given: each must be 1 to 128 characters without a blank, or
  // sent_digests will pass its line over.
  for (const auto& [number, digest] : digests) text += std::to_string(number) + " " + digest + "\n";
  return files::write_replace(sent_file(tag), text, why);
}

std::string sent_digest(int number, std::string_view tag) {
  const std::map<int, std::string> all = sent_digests(tag);
  const auto it = all.find(number);
  return it == all.end() ? std::string() : it->second;
}

// Reads all of the peer's digests and writes them all back to change one, so without the lock two
// writers could lose each other's change. For several games, set_sent_digests writes the file
// once.
bool set_sent_digest(int number, std::string_view tag, std::string_view digest, std::string* why) {
  std::map<int, std::string> all = sent_digests(tag);
  all[number] = std::string(digest);
  return set_sent_digests(tag, all, why);
}

bool add_refused_move(std::string_view player, std::string_view home, int number, std::string_view why,
                      std::string* out_why) {
  if (!ensure(kLeagueFolder, out_why)) return false;
  // Tabs part the fields of the line, so one inside a name or a reason would shift what follows
  // it.
  auto clean = [](std::string_view t) {
    std::string s = safe_text(t);
    for (char& c : s) {
      if (c == '\t') c = ' ';
    }
    return s;
  };
  const std::string line =
      clean(home) + "\t" + std::to_string(number) + "\t" + clean(player) + "\t" + clean(why) + "\n";
  return spool::append(folder("REFUSED.TXT"), line, out_why);
}

std::vector<RefusedMove> refused_moves() {
  std::vector<RefusedMove> out;
  auto text = spool::read_file(folder("REFUSED.TXT"), 256 * 1024);
  if (!text) return out;
  std::string_view rest(*text);
  while (!rest.empty()) {
    std::string_view line = take_line(rest);
    std::string_view parts[4];
    int n = 0;
    // Only the first three tabs split the line; what is left is the reason. A line with fewer tabs
    // is passed over.
    while (n < 3) {
      const std::size_t tab = line.find('\t');
      if (tab == std::string_view::npos) break;
      parts[n++] = line.substr(0, tab);
      line.remove_prefix(tab + 1);
    }
    if (n != 3) continue;
    parts[3] = line;
    std::int64_t number = 0;
    if (!read_number(parts[1], number) || number < 1 || number > 999) continue;
    out.push_back(RefusedMove{std::string(parts[0]), static_cast<int>(number), std::string(parts[2]),
                              std::string(parts[3])});
  }
  return out;
}

namespace {

// One line of NUMBERS.TXT: "999 BETA 4" means that BETA's game 4 is known here as 999.
struct NumberLine {
  int local;
  std::string home;
  int number;
};

std::vector<NumberLine> number_lines() {
  std::vector<NumberLine> out;
  auto text = spool::read_file(folder("NUMBERS.TXT"), 64 * 1024);
  if (!text) return out;
  std::string_view rest(*text);
  while (!rest.empty()) {
    std::string_view line = take_line(rest);
    const std::size_t a = line.find(' ');
    // Without a first blank, `b` becomes npos as well, so the one test below covers either blank
    // missing.
    const std::size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
    if (b == std::string_view::npos) continue;
    std::int64_t local = 0, number = 0;
    const std::string_view home = line.substr(a + 1, b - a - 1);
    if (!read_number(line.substr(0, a), local) || !read_number(line.substr(b + 1), number) || local < 1 ||
        local > 999 || number < 1 || number > 999 || home.empty() || home.size() > 4) {
      continue;
    }
    out.push_back(NumberLine{static_cast<int>(local), std::string(home), static_cast<int>(number)});
  }
  return out;
}

}  // namespace

int local_number_of_copy(std::string_view home, int number) {
  for (const NumberLine& l : number_lines()) {
    if (l.home == home && l.number == number) return l.local;
  }
  return 0;
}

std::optional<CopyName> copy_of_local_number(int local) {
  for (const NumberLine& l : number_lines()) {
    if (l.local == local) return CopyName{l.home, l.number};
  }
  return std::nullopt;
}

// Gives back the number the copy already has, without writing, or picks a free one and saves it. 0
// means failure: no number is free or the file could not be written.
int local_number_for_copy(std::string_view home, int number, std::string* why) {
  const std::vector<NumberLine> lines = number_lines();
  for (const NumberLine& l : lines) {
    if (l.home == home && l.number == number) return l.local;
  }
  // Numbers of copies that are gone are given out again.
  std::string text;
  std::vector<int> taken;
  for (const NumberLine& l : lines) {
    // A line whose copy has no record on disk is left out of the new text. A copy should therefore
    // be stored before it is given a number, or the next number given out drops its line.
    if (!spool::exists(copy_game(l.home, l.number))) continue;
    taken.push_back(l.local);
    text += std::to_string(l.local) + " " + l.home + " " + std::to_string(l.number) + "\n";
  }
  for (int local = kMaxGameNumber; local >= 1; --local) {
    // A number must be free on both sides: not held by another copy and not the number of a game
    // file of this board. With 999 held by a copy and 998 by an own game, 997 is next.
    if (std::find(taken.begin(), taken.end(), local) != taken.end() || files::find(game_file_name(local))) continue;
    text += std::to_string(local) + " " + std::string(home) + " " + std::to_string(number) + "\n";
    if (!files::write_replace(folder("NUMBERS.TXT"), text, why)) return 0;
    return local;
  }
  if (why) *why = "no game number is free for a copy";
  return 0;
}

// Works on a copy of the record and changes only names. Seen on ALFA, in a game from BETA,
// JAN@ALFA becomes JAN, JAN becomes JAN@BETA, and JAN@GAMA stays as it is.
GameRecord copy_for_board(const GameRecord& copy, std::string_view home, std::string_view board) {
  GameRecord g = copy;
  const std::string own = "@" + std::string(board);
  for (PlayerSlot& s : g.slots) {
    if (!slot_present(s)) continue;
    const std::string name(text_of(s.name));
    // The name must be longer than the suffix, so a name that is nothing but "@ALFA" is not made
    // empty.
    if (name.size() > own.size() && name.compare(name.size() - own.size(), own.size(), own) == 0) {
      set_text(s.name, name.substr(0, name.size() - own.size()));
    } else if (name.find('@') == std::string::npos) {
      // The name is cut so that it fits in 30 characters with its suffix: for BETA, 25 characters
      // of the name, the '@' and the four letters of the tag.
      set_text(s.name, name.substr(0, 30 - 1 - home.size()) + "@" + std::string(home));
    }
  }
  return g;
}

bool store_proposal(std::string_view home, int number, const GameRecord& record, std::string* why) {
  if (!ensure(copy_folder(home), why)) return false;
  const RecordBytes bytes = encode_record(record);
  return files::write_replace(proposal_file(home, number),
                              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), why);
}

// A missing proposal and one that cannot be decoded both come back as nothing.
std::optional<GameRecord> proposal(std::string_view home, int number) {
  auto bytes = spool::read_file(proposal_file(home, number), kRecordSize);
  GameRecord g;
  if (!bytes || !decode_record(*bytes, g)) return std::nullopt;
  return g;
}

std::vector<RefusedMove> take_refused_moves(std::string_view player) {
  std::vector<RefusedMove> mine;
  // Looked at before the lock is taken, so a call with no refusals on file does not wait for it.
  if (!spool::exists(folder("REFUSED.TXT"))) return mine;
  LeagueLock lock;
  // Without the lock nothing is taken, and the moves stay in the file for a later call.
  if (!lock.held()) return mine;
  std::string kept;
  for (const RefusedMove& m : refused_moves()) {
    if (m.player == player) {
      mine.push_back(m);
    } else {
      // The fields were cleaned of tabs when the move was added, so they can be written back as
      // they are.
      kept += m.home + "\t" + std::to_string(m.number) + "\t" + m.player + "\t" + m.why + "\n";
    }
  }
  // The file is rewritten only when something was taken from it; lines that refused_moves could
  // not parse are dropped by that.
  if (!mine.empty()) files::write_replace(folder("REFUSED.TXT"), kept);
  return mine;
}
