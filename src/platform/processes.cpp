#include "platform/processes.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/files.h"

namespace files {

bool process_running(long pid) {
  if (pid <= 0) return false;
  // Signal 0 only asks: EPERM means it runs under another user.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::vector<long> lock_holders(std::string_view path) {
  std::vector<long> holders;
  auto real = find(path);
  struct stat st{};
  if (!real || ::stat(real->c_str(), &st) != 0) return holders;
  // A file of the kernel's that tells no size: read as a stream.
  std::ifstream table("/proc/locks");
  // Lines such as "1: FLOCK  ADVISORY  WRITE 28485 fe:00:10952788 0 EOF":
  // the holder's pid, then major:minor:inode of the file. Blocked waiters
  // ("1: -> FLOCK ...") hold nothing.
  for (std::string line; std::getline(table, line);) {
    char kind[16], mode[16], access[16];
    long pid = 0;
    unsigned major = 0, minor = 0;
    unsigned long long inode = 0;
    if (line.find("->") != std::string::npos) continue;
    if (std::sscanf(line.c_str(), "%*d: %15s %15s %15s %ld %x:%x:%llu", kind, mode, access, &pid, &major, &minor,
                    &inode) != 7) {
      continue;
    }
    if (inode == static_cast<unsigned long long>(st.st_ino) && major == ::major(st.st_dev) &&
        minor == ::minor(st.st_dev)) {
      holders.push_back(pid);
    }
  }
  return holders;
}

}  // namespace files
