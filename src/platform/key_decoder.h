// Turns the bytes a caller's terminal program sends into the keys the game
// screens read: plain bytes, or a zero followed by a DOS extended code.
//
// What it understands, and why:
//   - cursor keys as ESC [ A..D (ANSI/VT100 normal mode: SyncTERM, NetRunner,
//     PuTTY, xterm) and ESC O A..D (application cursor mode: xterm, PuTTY,
//     Linux console) -> 0 'H' up, 0 'P' down, 0 'M' right, 0 'K' left; extra
//     parameters (ESC [ 1 ; 5 A for Ctrl-Up) give the same key;
//   - Home, End, Insert, Delete, Page Up, Page Down as ESC [ H / ESC [ F /
//     ESC O H / ESC O F (xterm, SyncTERM) and ESC [ 1~ .. ESC [ 8~ (PuTTY,
//     VT220, rxvt) -> 0 then 'G', 'O', 'R', 'S', 'I', 'Q';
//   - DEL (127), which many clients send for Backspace -> 8;
//   - CR LF (telnet in line mode, some Windows clients), CR NUL (telnet
//     clients following the NVT rule) and a lone LF (Unix clients) -> one
//     Enter, 13. The LF or NUL after a CR is swallowed even when it comes in
//     a later read;
//   - a lone ESC stays 27: the terminal waits a short moment (about 100 ms)
//     for a following byte and then calls next() with `wait_over` set;
//   - telnet commands (IAC ...; IAC SB ... IAC SE), which reach a door served
//     through socat or a bare telnet listener, are dropped; IAC IAC is a data
//     byte 255;
//   - any other escape sequence (function keys, mouse or status reports) is
//     dropped whole; the keys after it are kept.
// A NUL that does not follow a CR is dropped too (Ctrl-Space on some
// clients): passed on it would read as the start of an extended key and eat
// the caller's next key.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

class KeyDecoder {
 public:
  enum class Step { key, need_more, empty };

  // Bytes as they came from the line.
  void feed(std::string_view bytes);
  // Takes the next key into `key`. need_more: the bytes left begin a sequence
  // that is not complete; feed more, or call again with `wait_over` once the
  // short wait has passed without a byte (a lone ESC then gives 27 and an
  // unfinished sequence is dropped). empty: nothing left at all.
  Step next(int& key, bool wait_over = false);
  // True when next() would give a key without more bytes or a wait.
  bool key_ready();
  // True when bytes wait that begin an unfinished sequence.
  bool partial() const { return !pending_.empty(); }
  // The short wait passed without a byte: decide what is pending.
  void give_up_waiting() { decode(true); }
  // Bytes fed and not yet decoded, plus keys not yet taken.
  std::size_t buffered() const { return pending_.size() + keys_.size(); }

 private:
  // Decodes as far as the pending bytes go; leaves keys in keys_.
  void decode(bool wait_over);
  // Decodes one item at the front of pending_; returns the bytes used, 0 when
  // more bytes are needed.
  std::size_t decode_one(bool wait_over);
  std::size_t decode_csi(bool wait_over);
  std::size_t decode_ss3(bool wait_over);
  std::size_t decode_telnet(bool wait_over);
  void extended(char code);

  std::string pending_;
  std::deque<int> keys_;
  bool after_cr_ = false;
};
