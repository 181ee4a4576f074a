#include "platform/terminal.h"

void Terminal::write(std::string_view bytes) {
  // Translate LF to CR LF in runs, so a screen goes out in few writes.
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16 + 8);
  for (char c : bytes) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  put_bytes(out);
}

ScriptedTerminal::ScriptedTerminal(std::string_view keys) { push_keys(keys); }

void ScriptedTerminal::push_keys(std::string_view keys) {
  for (char c : keys) keys_.push_back(static_cast<unsigned char>(c));
}

std::string ScriptedTerminal::take_output() {
  std::string out;
  out.swap(output_);
  return out;
}

int ScriptedTerminal::read_key() {
  if (keys_.empty()) throw EndVisit{EndReason::hang_up};
  int key = keys_.front();
  keys_.pop_front();
  return key;
}

bool ScriptedTerminal::key_waiting() {
  // A script that has run out is a caller who has gone: a loop that polls
  // for a key must not spin for ever in a test.
  if (keys_.empty()) throw EndVisit{EndReason::hang_up};
  return true;
}

void ScriptedTerminal::sleep_ms(int ms) { slept_ms_ += ms; }

void ScriptedTerminal::put_bytes(std::string_view bytes) { output_.append(bytes); }
