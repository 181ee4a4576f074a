// Other processes on the machine, as far as the sysop's checks of the door
// directory need them: whether a process still runs, and which processes
// hold a file's lock.
#pragma once

#include <string_view>
#include <vector>

namespace files {

// True while a process with this id exists (a zombie counts until reaped).
bool process_running(long pid);

// The processes the system names as holding a lock on the file (flock or
// fcntl), from /proc/locks; empty when nobody does or the system does not
// say. For a flock lock the process named is the one that took it, which
// may have ended while a process it started keeps the lock open.
std::vector<long> lock_holders(std::string_view path);

}  // namespace files
