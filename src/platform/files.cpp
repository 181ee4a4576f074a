#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <utility>

#include "platform/file_io.h"
#include "platform/hangup.h"

namespace files {
namespace {

// How often a held lock is tried again.
constexpr int kLockStepMs = 50;

// say, say_errno, clear, write_all, fill_new_file.
using namespace file_io;

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

// Splits "dir/name" into its directory ("dir", or "." for none) and name.
void split(std::string_view path, std::string& dir, std::string& base) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) {
    dir.assign(1, '.');  // (not = ".": GCC 12 -O3 warns falsely, -Wrestrict)
    base = std::string(path);
  } else {
    dir = slash == 0 ? std::string("/") : std::string(path.substr(0, slash));
    base = std::string(path.substr(slash + 1));
  }
}

std::string join(const std::string& dir, const std::string& base, std::string_view original) {
  if (original.find('/') == std::string_view::npos) return base;
  return dir == "/" ? "/" + base : dir + "/" + base;
}

// True when the path names a plain file (following links); `st` gets its
// status. Something else found under the name (a directory, a device, a
// lookup that failed for another reason than no such name) is noted in
// `reason`, unless a reason was noted before.
bool is_regular(const std::string& path, struct stat& st, std::string* reason = nullptr) {
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISREG(st.st_mode)) return true;
    if (reason != nullptr && reason->empty()) *reason = path + ": not a plain file";
  } else if (errno != ENOENT && errno != ENOTDIR && reason != nullptr && reason->empty()) {
    say_errno(reason, path, "stat", errno);
  }
  return false;
}

// A file the door writes must be a plain file with one name: a symbolic
// link, a hard link (a second name of a file that may lie anywhere on the
// disk), a FIFO or a device in its place would take the write elsewhere.
// `st` comes from lstat() or from fstat() of the opened file.
bool own_plain_file(const struct stat& st, const std::string& name, std::string* why) {
  if (S_ISLNK(st.st_mode)) {
    say(why, name + ": a symbolic link, left alone");
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    say(why, name + ": not a plain file, left alone");
    return false;
  }
  if (st.st_nlink != 1) {
    say(why, name + ": a file with " + std::to_string(st.st_nlink) + " names (a hard link), left alone");
    return false;
  }
  return true;
}

// Opens a file the door writes in place (appends to, locks), creating it
// when missing. O_NOFOLLOW refuses a symbolic link, also one that leads
// nowhere yet (O_CREAT would make its target); O_NONBLOCK keeps a FIFO from
// holding the visit at the open; what was opened is checked before a byte
// is written. -1 when refused or failed.
int open_own(const std::string& name, int flags, std::string* why) {
  int fd = ::open(name.c_str(), flags | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0664);
  if (fd < 0) {
    if (errno == ELOOP) {
      say(why, name + ": a symbolic link, left alone");
    } else {
      say_errno(why, name, "open", errno);
    }
    return -1;
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0) {
    say_errno(why, name, "fstat", errno);
    ::close(fd);
    return -1;
  }
  if (!own_plain_file(st, name, why)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool matches(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    for (std::size_t skip = 0; skip <= name.size(); ++skip) {
      if (matches(pattern.substr(1), name.substr(skip))) return true;
    }
    return false;
  }
  if (name.empty()) return false;
  if (pattern[0] != '?' && upper(pattern[0]) != upper(name[0])) return false;
  return matches(pattern.substr(1), name.substr(1));
}

}  // namespace

namespace {

// Finds a file as named, then under the upper-case form the door creates its
// files with, and only then by a case-blind scan of its directory: the usual
// file costs one stat, and the scan is left for names no one has typed the
// way they are stored. `st` is the found file's status. When nothing is
// found, `why` gets what stood in the way (empty when there is simply no
// such file).
std::optional<std::string> locate(std::string_view path, struct stat& st, std::string* why = nullptr) {
  if (path.empty()) return std::nullopt;
  std::string reason;
  std::string exact(path);
  if (is_regular(exact, st, &reason)) return exact;
  std::string dir, base;
  split(path, dir, base);
  std::string upper_base = base;
  for (char& c : upper_base) c = upper(c);
  if (upper_base != base) {
    std::string upper_path = join(dir, upper_base, path);
    if (is_regular(upper_path, st, &reason)) return upper_path;
  }
  std::optional<std::string> found;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* entry = ::readdir(d)) {
      if (same_name(entry->d_name, base)) {
        std::string candidate = join(dir, entry->d_name, path);
        if (is_regular(candidate, st, &reason)) {
          found = candidate;
          break;
        }
      }
    }
    ::closedir(d);
  } else if (errno != ENOENT && errno != ENOTDIR && reason.empty()) {
    say_errno(&reason, dir, "opendir", errno);
  }
  if (!found && why != nullptr) *why = std::move(reason);
  return found;
}

// Opens a found file for reading. O_NONBLOCK: a FIFO put in the file's
// place must not hold the visit at the open.
int open_found(const std::string& real) {
  return ::open(real.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

// Reads the file whole, in slices, as far as `keep` says to go on: up to the
// size the lookup found, so a file is read with one read when it fits.
template <class Keep>
bool read_found(std::string_view path, Keep keep, std::string* why) {
  clear(why);
  struct stat st{};
  auto real = locate(path, st, why);
  if (!real) return false;
  int fd = open_found(*real);
  if (fd < 0) {
    say_errno(why, *real, "open", errno);
    return false;
  }
  const std::int64_t size = st.st_size;
  std::int64_t got = 0;
  char buf[8192];
  while (got < size) {
    std::int64_t want = size - got;
    if (want > static_cast<std::int64_t>(sizeof buf)) want = sizeof buf;
    ssize_t n = ::read(fd, buf, static_cast<std::size_t>(want));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // A file that cannot be read to its end is not handed out in part.
      say_errno(why, *real, "read", errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;  // it got shorter since the lookup
    got += n;
    if (!keep(buf, static_cast<std::size_t>(n))) break;
  }
  ::close(fd);
  return true;
}

// The hidden name a new copy of `target` is written under before it takes
// the target's name: .GAME001.DAT.new<pid>.
std::string copy_name(const std::string& target) {
  std::string dir, base;
  split(target, dir, base);
  return join(dir, "." + base + ".new" + std::to_string(::getpid()), target);
}

// Writes the whole copy under its hidden name, made new: O_EXCL never opens
// what is already there (a link in particular). A copy of the same name left
// by an earlier process with this number (a crash) is removed first. The
// copy is gone again when anything fails.
bool write_copy(const std::string& copy, std::string_view bytes, const std::string& target,
                std::string* why) {
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(copy.c_str(), flags, 0664);
  if (fd < 0 && errno == EEXIST && ::unlink(copy.c_str()) == 0) fd = ::open(copy.c_str(), flags, 0664);
  if (fd < 0) {
    say_errno(why, target, "create copy", errno);
    return false;
  }
  int err = 0;
  const char* step = fill_new_file(fd, copy, bytes, err);
  if (step == nullptr) return true;
  say_errno(why, target, std::string(step) + " copy", err);
  return false;
}

}  // namespace

std::optional<std::string> find(std::string_view path) {
  struct stat st{};
  return locate(path, st);
}

std::string name_for_create(std::string_view path) {
  if (auto existing = find(path)) return *existing;
  std::string dir, base;
  split(path, dir, base);
  for (char& c : base) c = upper(c);
  return join(dir, base, path);
}

std::optional<std::string> read_all(std::string_view path, std::size_t max, std::string* why) {
  std::string out;
  bool found = read_found(path, [&](const char* bytes, std::size_t n) {
    if (n > max - out.size()) n = max - out.size();
    out.append(bytes, n);
    return out.size() < max;
  }, why);
  if (!found) return std::nullopt;
  return out;
}

std::string from_text_mode(std::string_view raw, std::size_t max) {
  std::string out;
  for (char c : raw) {
    if (c == '\x1a') break;
    if (c == '\r') continue;
    if (out.size() >= max) break;
    out.push_back(c);
  }
  return out;
}

std::optional<std::string> read_text(std::string_view path, std::size_t max, std::string* why) {
  std::string out;
  bool found = read_found(path, [&](const char* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      char c = bytes[i];
      if (c == '\x1a') return false;
      if (c == '\r') continue;
      if (out.size() >= max) return false;
      out.push_back(c);
    }
    return true;
  }, why);
  if (!found) return std::nullopt;
  return out;
}

std::string to_text_mode(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

bool write_replace(std::string_view path, std::string_view bytes, std::string* why) {
  clear(why);
  const std::string target = name_for_create(path);
  // rename() replaces the name itself, never what a link leads to; a link
  // in the file's place is refused all the same, as for every file written.
  struct stat st{};
  if (::lstat(target.c_str(), &st) == 0) {
    if (!own_plain_file(st, target, why)) return false;
  } else if (errno != ENOENT) {
    say_errno(why, target, "lstat", errno);
    return false;
  }
  const std::string copy = copy_name(target);
  if (!write_copy(copy, bytes, target, why)) return false;
  if (::rename(copy.c_str(), target.c_str()) == 0) return true;
  say_errno(why, target, "rename", errno);
  ::unlink(copy.c_str());
  return false;
}

CreateResult create_new(std::string_view path, std::string_view bytes, std::string* why) {
  clear(why);
  if (auto existing = find(path)) {
    say(why, *existing + ": exists");
    return CreateResult::exists;
  }
  // The whole file is written under a hidden name first and then linked in
  // under its own name, which fails when the name is taken (by anything,
  // a link too): a visit killed at any moment leaves either no file or the
  // whole one, never an empty or half-written game another node would read.
  const std::string target = name_for_create(path);
  const std::string copy = copy_name(target);
  if (!write_copy(copy, bytes, target, why)) return CreateResult::failed;
  CreateResult result = CreateResult::failed;
  if (::link(copy.c_str(), target.c_str()) == 0) {
    result = CreateResult::created;
  } else if (errno == EEXIST) {
    say(why, target + ": exists");
    result = CreateResult::exists;
  } else if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) {
    // A file system without hard links: rename the copy in instead. The
    // caller holds the directory lock, so no other visit takes the name in
    // between.
    struct stat st{};
    if (find(path) || ::lstat(target.c_str(), &st) == 0) {
      say(why, target + ": exists");
      result = CreateResult::exists;
    } else if (::rename(copy.c_str(), target.c_str()) == 0) {
      return CreateResult::created;
    } else {
      say_errno(why, target, "rename", errno);
    }
  } else {
    say_errno(why, target, "link", errno);
  }
  ::unlink(copy.c_str());
  return result;
}

bool append_text(std::string_view path, std::string_view text, std::string* why) {
  clear(why);
  const std::string target = name_for_create(path);
  int fd = open_own(target, O_WRONLY | O_APPEND, why);
  if (fd < 0) return false;
  // One write of the whole entry: O_APPEND makes it land in one piece even
  // when several nodes append to the same file at once.
  if (!write_all(fd, to_text_mode(text))) {
    say_errno(why, target, "write", errno);
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    say_errno(why, target, "close", errno);
    return false;
  }
  return true;
}

std::vector<std::string> search(std::string_view pattern) {
  std::vector<std::string> names;
  DIR* d = ::opendir(".");
  if (d == nullptr) return names;
  while (dirent* entry = ::readdir(d)) {
    std::string_view name = entry->d_name;
    struct stat st{};
    if (!matches(pattern, name)) continue;
    if (!is_regular(std::string(name), st)) continue;
    std::string up(name);
    for (char& c : up) c = upper(c);
    names.push_back(up);
  }
  ::closedir(d);
  return names;
}

std::optional<std::int64_t> size(std::string_view path) {
  struct stat st{};
  if (!locate(path, st)) return std::nullopt;
  return static_cast<std::int64_t>(st.st_size);
}

std::optional<std::int64_t> modified(std::string_view path) {
  struct stat st{};
  if (!locate(path, st)) return std::nullopt;
  return static_cast<std::int64_t>(st.st_mtime);
}

bool remove(std::string_view path, std::string* why) {
  clear(why);
  auto real = find(path);
  if (!real) return false;
  if (::unlink(real->c_str()) == 0) return true;
  say_errno(why, *real, "remove", errno);
  return false;
}

ReadFile::~ReadFile() { close(); }

bool ReadFile::open(std::string_view path, std::string* why) {
  close();
  clear(why);
  struct stat st{};
  auto real = locate(path, st, why);
  if (!real) return false;
  fd_ = open_found(*real);
  if (fd_ < 0) {
    say_errno(why, *real, "open", errno);
    return false;
  }
  size_ = static_cast<std::int64_t>(st.st_size);
  return true;
}

void ReadFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

long ReadFile::read_at(std::int64_t offset, char* buffer, std::size_t count) {
  if (fd_ < 0 || offset < 0) return -1;
  for (;;) {
    ssize_t n = ::pread(fd_, buffer, count, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    return static_cast<long>(n);
  }
}

namespace {

// "5 s", "0.2 s".
std::string seconds(int ms) {
  char text[32];
  if (ms % 1000 == 0) {
    std::snprintf(text, sizeof text, "%d s", ms / 1000);
  } else {
    std::snprintf(text, sizeof text, "%.1f s", ms / 1000.0);
  }
  return text;
}

}  // namespace

int take_flock(int fd, const std::string& name, int give_up_ms, bool hangup_ends_wait, std::string* why) {
  // Tried without waiting, then again every step: neither a process that
  // keeps the lock nor (where asked) a caller who hangs up meanwhile holds
  // the wait. A lock that is free is taken even after a hang-up, so a move
  // the caller confirmed before the line went is still stored.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point give_up = Clock::now() + std::chrono::milliseconds(give_up_ms);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    if (errno != EWOULDBLOCK && errno != EINTR) {
      say_errno(why, name, "flock", errno);
      break;
    }
    if (hangup_ends_wait && hangup_requested()) {
      if (why) *why = name + ": the wait for it ended by a hang-up";
      break;
    }
    if (Clock::now() >= give_up) {
      if (why) *why = name + ": held by another process for " + seconds(give_up_ms);
      break;
    }
    ::poll(nullptr, 0, kLockStepMs);  // a hang-up signal ends the step early
  }
  ::close(fd);
  return -1;
}

DirectoryLock::DirectoryLock(int give_up_ms) {
  const std::string name = name_for_create("VORMELIN.LCK");
  const int fd = open_own(name, O_RDWR, &why_);
  if (fd < 0) return;
  fd_ = take_flock(fd, name, give_up_ms, true, &why_);
}

void release_flock(int fd) {
  ::flock(fd, LOCK_UN);
  ::close(fd);
}

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) release_flock(fd_);
}

}  // namespace files
