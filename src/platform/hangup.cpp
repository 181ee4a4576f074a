#include "platform/hangup.h"

#include <signal.h>

namespace {

volatile sig_atomic_t g_hangup_signal = 0;

void on_hangup_signal(int sig) { g_hangup_signal = sig; }

}  // namespace

void install_hangup_handlers() {
  struct sigaction sa {};
  sa.sa_handler = on_hangup_signal;
  sigemptyset(&sa.sa_mask);
  // No SA_RESTART: a blocked wait returns EINTR and the flag is seen.
  sa.sa_flags = 0;
  sigaction(SIGHUP, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

bool hangup_requested() { return g_hangup_signal != 0; }
