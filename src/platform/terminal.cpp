#include "platform/terminal.h"

#include <algorithm>
#include <utility>

namespace {

// The colour sequences kept for putting the colour back stay short: past
// this the newest sequence alone is kept.
constexpr std::size_t kMaxColourBytes = 64;

// True for a colour sequence whose parameters begin with a full reset
// (ESC [ m, ESC [ 0 m, ESC [ 0 ; ... m): what came before it no longer counts.
bool resets_attributes(std::string_view params) {
  return params.empty() || params == "0" || params.substr(0, 2) == "0;";
}

}  // namespace

void Terminal::write(std::string_view bytes) {
  if (ended_) throw EndVisit{*ended_};
  track_colour(bytes);
  // The runs between line feeds go out as they are, each LF as CR LF.
  for (std::size_t lf; (lf = bytes.find('\n')) != std::string_view::npos;) {
    put_bytes(bytes.substr(0, lf));
    put_bytes("\r\n");
    bytes.remove_prefix(lf + 1);
  }
  put_bytes(bytes);
}

void Terminal::track_colour(std::string_view bytes) {
  for (std::size_t at = bytes.find('\x1b'); at != std::string_view::npos; at = bytes.find('\x1b', at + 1)) {
    if (at + 1 >= bytes.size() || bytes[at + 1] != '[') continue;
    std::size_t end = at + 2;
    while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) ++end;
    if (end >= bytes.size() || bytes[end] != 'm') continue;
    const std::string_view sequence = bytes.substr(at, end + 1 - at);
    if (resets_attributes(bytes.substr(at + 2, end - at - 2)) || colour_.size() + sequence.size() > kMaxColourBytes) {
      colour_.assign(sequence);
    } else {
      colour_.append(sequence);
    }
  }
}

void Terminal::set_idle_limit(WaitLimit limit) { start(idle_, std::move(limit)); }

void Terminal::set_time_left(WaitLimit limit) { start(time_left_, std::move(limit)); }

void Terminal::start(Watch& watch, WaitLimit limit) {
  watch.on = limit.ms > 0;
  watch.end = watch.on ? monotonic_ms() + limit.ms : 0;
  watch.warned = false;
  watch.limit = std::move(limit);
}

void Terminal::key_arrived() {
  if (!idle_.on) return;
  idle_.end = monotonic_ms() + idle_.limit.ms;
  idle_.warned = false;  // a caller who idles again is warned again
}

void Terminal::watch_limits() {
  if (ended_) throw EndVisit{*ended_};
  if (!idle_.on && !time_left_.on) return;
  const std::int64_t now = monotonic_ms();
  for (Watch* watch : {&time_left_, &idle_}) {
    if (watch->on && now >= watch->end) run_out(*watch, true);
  }
  for (Watch* watch : {&time_left_, &idle_}) {
    const WaitLimit& limit = watch->limit;
    if (watch->on && !watch->warned && limit.warn_before_ms > 0 && now >= watch->end - limit.warn_before_ms) {
      watch->warned = true;
      show_warning(limit.warning);
    }
  }
}

void Terminal::limit_ran_out() {
  if (ended_) throw EndVisit{*ended_};
  const std::int64_t now = (idle_.on || time_left_.on) ? monotonic_ms() : 0;
  for (Watch* watch : {&time_left_, &idle_}) {
    if (watch->on && now >= watch->end) run_out(*watch, false);
  }
}

int Terminal::until_next_limit(int ms) {
  if (!idle_.on && !time_left_.on) return ms;
  const std::int64_t now = monotonic_ms();
  std::int64_t wait = ms;
  for (const Watch* watch : {&time_left_, &idle_}) {
    if (!watch->on) continue;
    wait = std::min(wait, watch->end - now);
    if (!watch->warned && watch->limit.warn_before_ms > 0) {
      wait = std::min(wait, watch->end - watch->limit.warn_before_ms - now);
    }
  }
  return static_cast<int>(std::max<std::int64_t>(wait, 0));
}

void Terminal::show_warning(const std::string& text) {
  // Cursor saved, the bottom row in bright yellow, the rest of the row
  // erased, the cursor put back, then the colour the door was writing in.
  put_bytes("\x1b[s\x1b[24;1H\x1b[0;1;33m");
  put_bytes(text);
  put_bytes("\x1b[K\x1b[u\x1b[0m");
  put_bytes(colour_);
  send_now();
}

void Terminal::run_out(const Watch& watch, bool say_goodbye) {
  ended_ = watch.reason;
  if (say_goodbye && !watch.limit.goodbye.empty()) {
    put_bytes("\r\n");
    put_bytes(watch.limit.goodbye);
    put_bytes("\r\n");
    send_now();
  }
  throw EndVisit{watch.reason};
}

ScriptedTerminal::ScriptedTerminal(std::string_view keys) { push_keys(keys); }

void ScriptedTerminal::push_keys(std::string_view keys) {
  for (char c : keys) keys_.push_back(Step{static_cast<unsigned char>(c), 0});
}

void ScriptedTerminal::push_wait(std::int64_t ms) {
  if (ms > 0) keys_.push_back(Step{0, ms});
}

std::size_t ScriptedTerminal::keys_left() const {
  return static_cast<std::size_t>(
      std::count_if(keys_.begin(), keys_.end(), [](const Step& s) { return s.wait_ms == 0; }));
}

std::string ScriptedTerminal::take_output() {
  std::string out;
  out.swap(output_);
  return out;
}

void ScriptedTerminal::pass_time(std::int64_t ms) {
  const std::int64_t until = clock_ms_ + ms;
  for (;;) {
    watch_limits();
    if (clock_ms_ >= until) return;
    const std::int64_t left = std::min<std::int64_t>(until - clock_ms_, 1 << 30);
    clock_ms_ += until_next_limit(static_cast<int>(left));
  }
}

void ScriptedTerminal::pass_waits() {
  while (!keys_.empty() && keys_.front().wait_ms > 0) {
    const std::int64_t ms = keys_.front().wait_ms;
    keys_.pop_front();
    pass_time(ms);
  }
  watch_limits();
}

int ScriptedTerminal::read_key() {
  pass_waits();
  if (keys_.empty()) throw EndVisit{EndReason::hang_up};
  int key = keys_.front().key;
  keys_.pop_front();
  key_arrived();
  return key;
}

bool ScriptedTerminal::key_waiting() {
  pass_waits();
  // A script that has run out is a caller who has gone: a loop that polls
  // for a key must not spin for ever in a test.
  if (keys_.empty()) throw EndVisit{EndReason::hang_up};
  return true;
}

void ScriptedTerminal::sleep_ms(int ms) {
  slept_ms_ += ms;
  pass_time(ms > 0 ? ms : 0);
}

void ScriptedTerminal::put_bytes(std::string_view bytes) { output_.append(bytes); }
