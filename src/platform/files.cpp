#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace files {
namespace {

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

// True when the path names a plain file (following links); `st` gets its status.
bool is_regular(const std::string& path, struct stat& st) {
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool write_all(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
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
// way they are stored. `st` is the found file's status.
std::optional<std::string> locate(std::string_view path, struct stat& st) {
  if (path.empty()) return std::nullopt;
  std::string exact(path);
  if (is_regular(exact, st)) return exact;
  std::string dir, base;
  split(path, dir, base);
  std::string upper_base = base;
  for (char& c : upper_base) c = upper(c);
  if (upper_base != base) {
    std::string upper_path = join(dir, upper_base, path);
    if (is_regular(upper_path, st)) return upper_path;
  }
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* entry = ::readdir(d)) {
    if (same_name(entry->d_name, base)) {
      std::string candidate = join(dir, entry->d_name, path);
      if (is_regular(candidate, st)) {
        found = candidate;
        break;
      }
    }
  }
  ::closedir(d);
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
bool read_found(std::string_view path, Keep keep) {
  struct stat st{};
  auto real = locate(path, st);
  if (!real) return false;
  int fd = open_found(*real);
  if (fd < 0) return false;
  const std::int64_t size = st.st_size;
  std::int64_t got = 0;
  char buf[8192];
  while (got < size) {
    std::int64_t want = size - got;
    if (want > static_cast<std::int64_t>(sizeof buf)) want = sizeof buf;
    ssize_t n = ::read(fd, buf, static_cast<std::size_t>(want));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += n;
    if (!keep(buf, static_cast<std::size_t>(n))) break;
  }
  ::close(fd);
  return true;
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

std::optional<std::string> read_all(std::string_view path, std::size_t max) {
  std::string out;
  bool found = read_found(path, [&](const char* bytes, std::size_t n) {
    if (n > max - out.size()) n = max - out.size();
    out.append(bytes, n);
    return out.size() < max;
  });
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

std::optional<std::string> read_text(std::string_view path, std::size_t max) {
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
  });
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

bool write_replace(std::string_view path, std::string_view bytes) {
  std::string target = name_for_create(path);
  std::string dir, base;
  split(target, dir, base);
  std::string temp = join(dir, "." + base + ".new" + std::to_string(::getpid()), target);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0664);
  if (fd < 0) return false;
  bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temp.c_str(), target.c_str()) == 0) return true;
  ::unlink(temp.c_str());
  return false;
}

CreateResult create_new(std::string_view path, std::string_view bytes) {
  if (find(path)) return CreateResult::exists;
  // The whole file is written under a hidden name first and then linked in
  // under its own name, which fails when the name is taken: a visit killed
  // at any moment leaves either no file or the whole one, never an empty or
  // half-written game another node would read.
  std::string target = name_for_create(path);
  std::string dir, base;
  split(target, dir, base);
  std::string temp = join(dir, "." + base + ".new" + std::to_string(::getpid()), target);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0664);
  if (fd < 0) return CreateResult::failed;
  bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  CreateResult result = CreateResult::failed;
  if (ok) {
    if (::link(temp.c_str(), target.c_str()) == 0) {
      result = CreateResult::created;
    } else if (errno == EEXIST) {
      result = CreateResult::exists;
    } else if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) {
      // A file system without hard links: rename the copy in instead. The
      // caller holds the directory lock, so no other visit takes the name
      // in between.
      if (find(path)) {
        result = CreateResult::exists;
      } else if (::rename(temp.c_str(), target.c_str()) == 0) {
        return CreateResult::created;
      }
    }
  }
  ::unlink(temp.c_str());
  return result;
}

bool append_text(std::string_view path, std::string_view text) {
  std::string target = name_for_create(path);
  int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0664);
  if (fd < 0) return false;
  // One write of the whole entry: O_APPEND makes it land in one piece even
  // when several nodes append to the same file at once.
  bool ok = write_all(fd, to_text_mode(text));
  ok = (::close(fd) == 0) && ok;
  return ok;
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

bool remove(std::string_view path) {
  auto real = find(path);
  if (!real) return false;
  return ::unlink(real->c_str()) == 0;
}

ReadFile::~ReadFile() { close(); }

bool ReadFile::open(std::string_view path) {
  close();
  struct stat st{};
  auto real = locate(path, st);
  if (!real) return false;
  fd_ = open_found(*real);
  size_ = static_cast<std::int64_t>(st.st_size);
  return fd_ >= 0;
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

DirectoryLock::DirectoryLock() {
  std::string name = name_for_create("VORMELIN.LCK");
  fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0664);
  if (fd_ < 0) return;
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
  }
}

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
}

}  // namespace files
