// The hang-up flag: set by the signal handlers when the caller's line goes
// (SIGHUP, SIGTERM or SIGINT) and read by every wait in the platform layer,
// the terminal's and the directory lock's, so that each ends within its
// short step however it waits.
#pragma once

// Installs the hang-up signal handlers (they only set the flag) and ignores
// SIGPIPE, so a write to a closed line fails with EPIPE instead of killing
// the door. Call once, before the terminal is made.
void install_hangup_handlers();

// True once a hang-up signal has arrived; it stays so for the process.
bool hangup_requested();
