#include "platform/key_decoder.h"

namespace {

constexpr unsigned char kEsc = 27;
constexpr unsigned char kIac = 255;
constexpr unsigned char kSb = 250;
constexpr unsigned char kSe = 240;
// Longer than any key a terminal sends; a run this long without its final
// byte is noise and is dropped.
constexpr std::size_t kMaxSequence = 32;
// Telnet subnegotiations (terminal type, window size) are short; one that
// never ends is dropped once it grows past this.
constexpr std::size_t kMaxSubnegotiation = 512;

// The DOS code of a cursor key by its ANSI final letter.
char arrow_code(unsigned char final) {
  switch (final) {
    case 'A': return 'H';
    case 'B': return 'P';
    case 'C': return 'M';
    case 'D': return 'K';
    case 'H': return 'G';  // Home
    case 'F': return 'O';  // End
    default: return 0;
  }
}

// The DOS code of an editing key by its VT220 number (ESC [ n ~).
char tilde_code(int n) {
  switch (n) {
    case 1: case 7: return 'G';  // Home
    case 2: return 'R';          // Insert
    case 3: return 'S';          // Delete
    case 4: case 8: return 'O';  // End
    case 5: return 'I';          // Page Up
    case 6: return 'Q';          // Page Down
    default: return 0;
  }
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes) { pending_.append(bytes); }

void KeyDecoder::extended(char code) {
  keys_.push_back(0);
  keys_.push_back(static_cast<unsigned char>(code));
}

KeyDecoder::Step KeyDecoder::next(int& key, bool wait_over) {
  decode(wait_over);
  if (!keys_.empty()) {
    key = keys_.front();
    keys_.pop_front();
    return Step::key;
  }
  return pending_.empty() ? Step::empty : Step::need_more;
}

bool KeyDecoder::key_ready() {
  decode(false);
  return !keys_.empty();
}

void KeyDecoder::decode(bool wait_over) {
  while (!pending_.empty()) {
    std::size_t used = decode_one(wait_over);
    if (used == 0) return;
    pending_.erase(0, used);
  }
}

std::size_t KeyDecoder::decode_one(bool wait_over) {
  const auto b = static_cast<unsigned char>(pending_[0]);
  if (b == kIac) return decode_telnet(wait_over);
  if (b == kEsc) {
    after_cr_ = false;
    if (pending_.size() < 2) {
      if (!wait_over) return 0;
      keys_.push_back(kEsc);
      return 1;
    }
    const auto b1 = static_cast<unsigned char>(pending_[1]);
    if (b1 == '[') return decode_csi(wait_over);
    if (b1 == 'O') return decode_ss3(wait_over);
    // ESC followed by an ordinary key: the caller pressed Escape, then the
    // key. Give the Escape and keep the key.
    keys_.push_back(kEsc);
    return 1;
  }
  const bool swallow = after_cr_;
  after_cr_ = false;
  switch (b) {
    case '\r':
      keys_.push_back(13);
      after_cr_ = true;
      return 1;
    case '\n':
      if (!swallow) keys_.push_back(13);
      return 1;
    case 0:
      return 1;
    case 127:
      keys_.push_back(8);
      return 1;
    default:
      keys_.push_back(b);
      return 1;
  }
}

std::size_t KeyDecoder::decode_csi(bool wait_over) {
  // ESC [ parameters (0x30-0x3F) intermediates (0x20-0x2F) final (0x40-0x7E)
  std::size_t i = 2;
  int first_number = -1;
  bool in_first = true;
  for (; i < pending_.size(); ++i) {
    const auto c = static_cast<unsigned char>(pending_[i]);
    if (c >= 0x40 && c <= 0x7E) {
      char code = 0;
      if (c == '~') {
        code = tilde_code(first_number);
      } else if (arrow_code(c) != 0) {
        code = arrow_code(c);
      }
      if (code != 0) extended(code);
      return i + 1;  // known or not, the whole sequence is used
    }
    if (c >= 0x20 && c <= 0x3F) {
      if (c >= '0' && c <= '9' && in_first) {
        first_number = (first_number < 0 ? 0 : first_number) * 10 + (c - '0');
        if (first_number > 9999) first_number = 9999;
      } else {
        in_first = false;
      }
      if (i + 1 >= kMaxSequence) return i + 1;
      continue;
    }
    // A byte that cannot be inside a sequence: what came before was a broken
    // sequence; drop it and keep this byte as a key of its own.
    return i;
  }
  // Unfinished. After the wait it is dropped.
  return wait_over ? pending_.size() : 0;
}

std::size_t KeyDecoder::decode_ss3(bool wait_over) {
  if (pending_.size() < 3) return wait_over ? pending_.size() : 0;
  const auto c = static_cast<unsigned char>(pending_[2]);
  if (c < 0x40 || c > 0x7E) return 2;  // broken: drop ESC O, keep the byte
  if (char code = arrow_code(c); code != 0) extended(code);
  return 3;  // F1 to F4 (ESC O P..S) and the like are dropped
}

std::size_t KeyDecoder::decode_telnet(bool wait_over) {
  if (pending_.size() < 2) return wait_over ? pending_.size() : 0;
  const auto cmd = static_cast<unsigned char>(pending_[1]);
  if (cmd == kIac) {  // an escaped data byte 255
    after_cr_ = false;
    keys_.push_back(kIac);
    return 2;
  }
  if (cmd >= 251 && cmd <= 254) {  // WILL, WONT, DO, DONT and an option
    if (pending_.size() < 3) return wait_over ? pending_.size() : 0;
    return 3;
  }
  if (cmd == kSb) {
    for (std::size_t i = 2; i + 1 < pending_.size(); ++i) {
      if (static_cast<unsigned char>(pending_[i]) == kIac) {
        if (static_cast<unsigned char>(pending_[i + 1]) == kSe) return i + 2;
        ++i;  // IAC IAC inside the subnegotiation
      }
    }
    if (wait_over || pending_.size() > kMaxSubnegotiation) return pending_.size();
    return 0;
  }
  // Other two-byte commands (NOP, GA, AYT, ...) and stray bytes after IAC.
  return cmd >= 240 ? 2 : 1;
}
