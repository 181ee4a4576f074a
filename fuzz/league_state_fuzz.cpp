// The league's own state files as any bytes a damaged disk or a sysop's
// editor may leave: a peer's numbers are read whole or not at all, and what
// is read (its notes too) is written back and read again the same; a
// refused move is only ever a whole line with a game number of 1 to 999,
// a sent digest a word for a game number of 0 to 999, and a queue file's
// messages numbered on from its name's number, each inside the file.
#include <map>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "store/league_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzDoor door;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  spool::make_folders("LEAGUE/PEERS");
  fuzz::write_file("LEAGUE/PEERS/BETA.TXT", bytes);
  std::string why;
  if (const auto state = read_peer_state("BETA", &why)) {
    fuzz::check(why.empty(), "a peer state read with a reason");
    fuzz::check(write_peer_state("BETA", *state, &why), "a peer state that cannot be written back");
    const auto again = read_peer_state("BETA");
    fuzz::check(again.has_value(), "a peer state written back is not read");
    fuzz::check(again->packets_sent == state->packets_sent && again->messages_queued == state->messages_queued &&
                    again->messages_sent == state->messages_sent && again->acked == state->acked &&
                    again->applied == state->applied && again->ack_sent == state->ack_sent &&
                    again->packets_taken == state->packets_taken && again->last_heard == state->last_heard &&
                    again->last_heard_day == state->last_heard_day && again->clock_ahead == state->clock_ahead &&
                    again->days_ahead == state->days_ahead && again->last_written == state->last_written &&
                    again->notes.size() == state->notes.size(),
                "a peer state written back reads back different");
    for (std::size_t i = 0; i < state->notes.size(); ++i) {
      fuzz::check(note_facts_fit(state->notes[i].facts), "a note read with facts that do not fit");
      fuzz::check(again->notes[i].number == state->notes[i].number && again->notes[i].facts == state->notes[i].facts,
                  "a note written back reads back different");
    }
  } else {
    fuzz::check(!why.empty(), "a peer state refused without a reason");
  }
  spool::make_folders("LEAGUE/SENT");
  fuzz::write_file("LEAGUE/SENT/BETA.TXT", bytes);
  const std::map<int, std::string> digests = sent_digests("BETA");
  for (const auto& [number, digest] : digests) {
    fuzz::check(number >= 0 && number <= 999, "a digest of an impossible game number");
    fuzz::check(!digest.empty() && digest.find_first_of(" \n") == std::string::npos, "a digest that is not one word");
  }
  fuzz::check(set_sent_digests("BETA", digests, &why), "digests that cannot be written back");
  fuzz::check(sent_digests("BETA") == digests, "digests written back read back different");
  spool::make_folders("LEAGUE/OUT/BETA");
  fuzz::write_file("LEAGUE/OUT/BETA/00000001.MSG", bytes);
  std::uint32_t expected = 1;
  const std::vector<QueuedMessage> queued = queued_messages("BETA");
  for (const QueuedMessage& m : queued) {
    fuzz::check(m.number == expected++, "queued messages not numbered on from their file's first");
    fuzz::check(m.body.size() < bytes.size(), "a queued message longer than its file");
  }
  drop_acknowledged("BETA", static_cast<std::uint32_t>(queued.size()));
  fuzz::check(queued_messages("BETA").empty(), "a queue file kept once all its messages are acknowledged");
  fuzz::write_file("LEAGUE/REFUSED.TXT", bytes);
  for (const RefusedMove& m : refused_moves()) {
    fuzz::check(m.number >= 1 && m.number <= 999, "a refused move with an impossible game number");
    fuzz::check(m.home.find('\n') == std::string::npos && m.player.find('\t') == std::string::npos &&
                    m.why.find('\n') == std::string::npos,
                "a refused move that is not one line");
  }
  return 0;
}
