#include "platform/terminal.h"

void Terminal::write(std::string_view bytes) {
  // The runs between line feeds go out as they are, each LF as CR LF.
  for (std::size_t lf; (lf = bytes.find('\n')) != std::string_view::npos;) {
    put_bytes(bytes.substr(0, lf));
    put_bytes("\r\n");
    bytes.remove_prefix(lf + 1);
  }
  put_bytes(bytes);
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
