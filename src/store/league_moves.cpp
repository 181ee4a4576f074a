/*
 * Turns league moves and refusals into byte strings and back, and works out a move by comparing
 * two copies of a game record. The encoders append fields in a fixed order, and the decoders must
 * read them in that same order through Take, which remembers a failed read so that one ok() test
 * at the end covers them. move_shown() first finds the single slot that differs, then chooses the
 * kind of move from the game's status, the board, can_play, the day played and the rack, in that
 * order.
 */
#include "store/league_moves.h"

#include <algorithm>
#include <cstring>

#include "store/record.h"
#include "store/text.h"

namespace {

// The masks make a negative value travel as its two's complement: -5 goes out as the bytes FB FF.
void put16(std::string& out, int v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
// The length is a single byte and is not checked here, so the caller must pass at most 255 bytes.
void put_text(std::string& out, std::string_view t) {
  out.push_back(static_cast<char>(t.size()));
  out.append(t);
}

// A reader that eats its view from the front. Once ok_ is false it stays false, and a failed read
// gives 0 or an empty text, so a decoder can read on and ask ok() last. ok() also demands that
// nothing is left over, which refuses a message with extra bytes at its end. The bytes must
// outlive the reader, as it holds only a view.
class Take {
 public:
  explicit Take(std::string_view b) : rest_(b) {}
  bool ok() const { return ok_ && rest_.empty(); }
  int byte() {
    if (rest_.empty()) {
      ok_ = false;
      return 0;
    }
    const int v = static_cast<unsigned char>(rest_[0]);
    rest_.remove_prefix(1);
    return v;
  }
  int word() { return byte() | (byte() << 8); }
  // A text of at most `max` bytes that shows safely.
  std::string text(std::size_t max) {
    const std::size_t n = static_cast<std::size_t>(byte());
    // Both limits are tested before any byte is taken: the field's own maximum, and what the
    // message still holds.
    if (n > max || n > rest_.size()) {
      ok_ = false;
      return {};
    }
    std::string t(rest_.substr(0, n));
    rest_.remove_prefix(n);
    // A bad character only clears ok_; the text is still returned, so its content counts only once
    // ok() has been asked.
    for (char c : t) ok_ &= shows_safely(c);
    return t;
  }

 private:
  std::string_view rest_;
  bool ok_ = true;
};

// True for an empty text as well. An exchange relies on this for a pass, while a play has to test
// for an empty word separately.
bool capitals(std::string_view s) {
  for (char c : s) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

}  // namespace

// Nothing is validated here; the ranges are enforced by decode_move_message() on the receiving
// side.
std::string encode_move_message(const MoveMessage& m) {
  std::string out;
  put16(out, m.number);
  put_text(out, m.player);
  out.push_back(static_cast<char>(m.what));
  switch (m.what) {
    case MoveWhat::join:
    case MoveWhat::vote: out.push_back(m.vote); break;
    case MoveWhat::play:
      put_text(out, m.word);
      out.push_back(static_cast<char>(m.column));
      out.push_back(static_cast<char>(m.row));
      out.push_back(m.direction);
      put16(out, m.points);
      break;
    case MoveWhat::exchange: put_text(out, m.tiles); break;
    case MoveWhat::leave:
    case MoveWhat::cannot_play: break;
  }
  return out;
}

std::optional<MoveMessage> decode_move_message(std::string_view body) {
  Take in(body);
  MoveMessage m;
  m.number = in.word();
  m.player = in.text(30);
  // Kept as an int so that an unknown value ends in the default case before it is cast to
  // MoveWhat.
  const int what = in.byte();
  switch (what) {
    case static_cast<int>(MoveWhat::join):
    case static_cast<int>(MoveWhat::vote):
      m.vote = static_cast<char>(in.byte());
      // A message that ends before the vote is refused here too, since a missing byte reads as 0.
      if (m.vote != 'y' && m.vote != 'n') return std::nullopt;
      break;
    case static_cast<int>(MoveWhat::play):
      m.word = in.text(15);
      m.column = in.byte();
      m.row = in.byte();
      m.direction = static_cast<char>(in.byte());
      // word() gives an unsigned value, and the cast brings back the sign: 65531 becomes -5.
      m.points = static_cast<std::int16_t>(in.word());
      // byte() never gives a negative number, so column and row need only their upper limit.
      if (m.word.empty() || !capitals(m.word) || m.column > 14 || m.row > 14 ||
          (m.direction != 'A' && m.direction != 'D')) {
        return std::nullopt;
      }
      break;
    case static_cast<int>(MoveWhat::exchange):
      m.tiles = in.text(7);
      if (!capitals(m.tiles)) return std::nullopt;
      break;
    case static_cast<int>(MoveWhat::leave):
    case static_cast<int>(MoveWhat::cannot_play): break;
    default: return std::nullopt;
  }
  m.what = static_cast<MoveWhat>(what);
  // '@' marks a board's tag in a name: a player's own name holds none.
  if (!in.ok() || m.number < 1 || m.number > 999 || m.player.empty() ||
      m.player.find('@') != std::string::npos) {
    return std::nullopt;
  }
  return m;
}

std::string encode_refusal_message(const RefusalMessage& m) {
  std::string out;
  put16(out, m.number);
  put_text(out, m.player);
  // Cut to the 200 bytes that decode_refusal_message() accepts; a longer reason would make it
  // refuse the whole message.
  put_text(out, m.why.substr(0, 200));
  return out;
}

std::optional<RefusalMessage> decode_refusal_message(std::string_view body) {
  Take in(body);
  RefusalMessage m;
  m.number = in.word();
  m.player = in.text(30);
  m.why = in.text(200);
  if (!in.ok() || m.number < 1 || m.number > 999 || m.player.empty()) return std::nullopt;
  return m;
}

// The player's name is cut, never the tag, so that the result has at most 30 bytes and fits a
// slot's name with its terminator. A tag of 4 bytes leaves room for 25 of the name. The tag must
// be no longer than 29 bytes, because room is unsigned.
std::string league_name(std::string_view player, std::string_view tag) {
  const std::size_t room = 30 - 1 - tag.size();
  return std::string(player.substr(0, room)) + "@" + std::string(tag);
}


namespace {

bool is_letter(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

std::optional<MoveMessage> move_shown(const GameRecord& before, const GameRecord& after, int number,
                                      std::string* why) {
  auto fail = [&](const char* text) -> std::optional<MoveMessage> {
    if (why) *why = text;
    return std::nullopt;
  };
  MoveMessage m;
  m.number = number;
  // In a waiting game only names and votes are the players' (the start of
  // the game sets every slot's day); in a game in progress the whole slot.
  auto differs = [&](int k) {
    const PlayerSlot& b = before.slots[k];
    const PlayerSlot& a = after.slots[k];
    // Names are compared as texts, so bytes after the terminator do not count, and a vote counts
    // only if the slot holds a player afterwards.
    if (before.status == 'w') return text_of(a.name) != text_of(b.name) || (slot_present(a) && a.vote != b.vote);
    return std::memcmp(&b, &a, sizeof(PlayerSlot)) != 0;
  };
  // k keeps the last slot that differs, which is the only one once changed is known to be 1.
  int changed = 0, k = 0;
  for (int i = 0; i < 4; ++i) {
    if (differs(i)) {
      ++changed;
      k = i;
    }
  }
  if (changed == 0) {
    // Only the game's day or nothing at all: nothing to send.
    if (why) why->clear();
    return std::nullopt;
  }
  if (changed != 1) return fail("not the change of one player");
  const PlayerSlot& b = before.slots[k];
  const PlayerSlot& a = after.slots[k];
  // A player who left is no longer named in `after`, so the name comes from `before`.
  const std::string_view who = slot_present(a) ? text_of(a.name) : text_of(b.name);
  if (who.find('@') != std::string_view::npos) return fail("a name holding '@' cannot play in another board's game");
  const bool board_changed = std::memcmp(before.board, after.board, kBoardCells) != 0;

  if (before.status == 'w') {
    if (board_changed) return fail("the board changed in a waiting game");
    // An empty slot that fills is a join, a filled one that empties is a leave, and the same name
    // on both sides is a vote. One player's name replaced by another's is none of these and is
    // refused.
    if (!slot_present(b) && slot_present(a)) {
      m.what = MoveWhat::join;
      m.player = std::string(text_of(a.name));
      m.vote = a.vote;
    } else if (slot_present(b) && !slot_present(a)) {
      m.what = MoveWhat::leave;
      m.player = std::string(text_of(b.name));
    } else if (slot_present(b) && text_of(a.name) == text_of(b.name)) {
      m.what = MoveWhat::vote;
      m.player = std::string(text_of(a.name));
      m.vote = a.vote;
    } else {
      return fail("not a sign-up");
    }
    // A leave passes this test because m.vote still has its default 'y'.
    if (m.vote != 'y' && m.vote != 'n') return fail("a vote that is neither yes nor no");
    return m;
  }
  if (before.status != 'i' || text_of(a.name) != text_of(b.name) || !slot_present(a)) {
    return fail("not a move in a game in progress");
  }
  m.player = std::string(text_of(a.name));
  if (board_changed) {
    // The new tiles lie in one line; the word is the whole run of letters
    // through them in that line, which the slot's last word must be.
    int first = -1, last = -1, count = 0;
    for (int cell = 0; cell < kBoardCells; ++cell) {
      if (before.board[cell] == after.board[cell]) continue;
      // A play may only put letters on cells without one; replacing or removing a letter is
      // refused.
      if (is_letter(before.board[cell]) || !is_letter(after.board[cell])) return fail("a tile on the board changed");
      if (first < 0) first = cell;
      last = cell;
      ++count;
    }
    const int r0 = first / 15, c0 = first % 15, r1 = last / 15, c1 = last % 15;
    char direction;
    if (r0 == r1 && c0 == c1) {
      // A lone tile shows no direction, so a letter beside it in its row decides for across. The
      // column tests keep the neighbour from being a cell of the next or previous row.
      const bool across = (c0 > 0 && is_letter(after.board[first - 1])) || (c0 < 14 && is_letter(after.board[first + 1]));
      direction = across ? 'A' : 'D';
    } else if (r0 == r1) {
      direction = 'A';
    } else if (c0 == c1) {
      direction = 'D';
    } else {
      return fail("the new tiles are not in one line");
    }
    const int step = direction == 'A' ? 1 : 15;
    auto in_line = [&](int cell) { return direction == 'A' ? cell / 15 == r0 : cell >= 0 && cell < kBoardCells; };
    // Older letters before the first new tile belong to the word. With new tiles at 113 and 114
    // and an old letter at 112, start goes back to 112, which is column 7, row 7. The test for a
    // negative cell is needed in row 0, because -1 / 15 is 0 and in_line() would accept it.
    int start = first;
    while (in_line(start - step) && start - step >= 0 && is_letter(after.board[start - step])) start -= step;
    std::string word;
    for (int cell = start; in_line(cell) && cell < kBoardCells && is_letter(after.board[cell]); cell += step) {
      word.push_back(after.board[cell]);
    }
    if (word.size() > 15 || word != text_of(a.last_word) || (direction == 'A' ? last / 15 != r0 : false)) {
      return fail("the board does not show the slot's last word");
    }
    (void)count;
    m.what = MoveWhat::play;
    m.word = word;
    m.column = start % 15;
    m.row = start / 15;
    m.direction = direction;
    m.points = a.last_points;
    return m;
  }
  // Tested after the board and before the day, so a slot whose can_play and played_day both
  // changed is sent as cannot_play.
  if (b.can_play == 'Y' && a.can_play == 'N') {
    m.what = MoveWhat::cannot_play;
    return m;
  }
  if (a.played_day != b.played_day) {
    // An exchange: the rack positions it emptied hold the tiles given back.
    m.what = MoveWhat::exchange;
    // An unchanged rack leaves m.tiles empty, which is how a pass is sent. A changed position must
    // have gone from a letter to '0'; a new letter there is refused.
    for (int i = 0; i < 7; ++i) {
      if (b.rack[i] != a.rack[i]) {
        if (a.rack[i] != '0' || !is_letter(b.rack[i])) return fail("the rack changed otherwise");
        m.tiles.push_back(b.rack[i]);
      }
    }
    return m;
  }
  // Tiles put in another order: the home keeps its own order; nothing to send.
  std::string rb(b.rack, 7), ra(a.rack, 7);
  // Sorting makes the comparison ignore order: "CAB0000" and "ABC0000" both become "0000ABC".
  std::sort(rb.begin(), rb.end());
  std::sort(ra.begin(), ra.end());
  if (rb == ra) {
    if (why) why->clear();
    return std::nullopt;
  }
  return fail("no move");
}
