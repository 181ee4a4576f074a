/*
 * Lists, reads, creates, appends to and removes files, makes folders, and holds flag files and
 * locks for as long as an object lives. The functions share no state: a failure shows in the
 * return value, with the reason in `why` where one is taken. Both listings run through
 * list_entries() with their own test of kind and name. read_file() and append() pass the
 * descriptor they open to plain_file(), which closes it on refusal, so they return without closing
 * it again. FlagFile and FileLock make their attempt in the constructor, so held() must be asked
 * before relying on either.
 */
#include "platform/spool.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/file_io.h"
#include "platform/files.h"

namespace spool {

namespace {

// say, say_errno, clear, write_all, fill_new_file.
using namespace file_io;

bool ends_with_folded(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  // Only the tail is compared: "AB.TXT" with ".txt" drops 6 - 4 = 2 characters and compares
  // ".TXT". Folding covers A to Z alone, and an empty suffix matches every name.
  name.remove_prefix(name.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(name[i]) != lower(suffix[i])) return false;
  }
  return true;
}

// True when the open file `fd` is a plain file (`st` its status); otherwise
// closes `fd` and says so.
bool plain_file(int fd, const std::string& p, struct stat& st, std::string* why) {
  // The open descriptor is asked, not the path, so the answer holds for the very file that is read
  // or written next, even if the name is replaced meanwhile.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return true;
  ::close(fd);
  say(why, p + ": not a plain file");
  return false;
}

// Closes `fd` of a file longer than a reader takes and says so.
void refuse_long(int fd, const std::string& p, std::size_t max, std::string* why) {
  ::close(fd);
  say(why, p + ": longer than " + std::to_string(max) + " bytes");
}

// The names in a folder, sorted, of the entries (links not followed) whose
// kind and name `keep` accepts.
template <typename Keep>
std::vector<std::string> list_entries(std::string_view dir, Keep keep) {
  std::vector<std::string> names;
  const std::string folder(dir.empty() ? "." : dir);
  DIR* d = ::opendir(folder.c_str());
  // A folder that cannot be opened gives the same empty list as one without matches.
  if (d == nullptr) return names;
  while (dirent* e = ::readdir(d)) {
    std::string_view name(e->d_name);
    if (name == "." || name == "..") continue;
    struct stat st;
    // An entry removed since readdir() named it fails lstat() and is left out.
    if (::lstat((folder + "/" + std::string(name)).c_str(), &st) != 0 || !keep(st, name)) continue;
    names.emplace_back(name);
  }
  ::closedir(d);
  // readdir() promises no order; this one is by byte value, so "B" comes before "a".
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::vector<std::string> list_files(std::string_view dir, std::string_view suffix) {
  return list_entries(dir, [&](const struct stat& st, std::string_view name) {
    return S_ISREG(st.st_mode) && ends_with_folded(name, suffix);
  });
}

std::vector<std::string> list_folders(std::string_view dir) {
  return list_entries(dir, [](const struct stat& st, std::string_view) { return S_ISDIR(st.st_mode); });
}

std::optional<std::string> read_file(std::string_view path, std::size_t max, std::string* why) {
  const std::string p(path);
  // O_NONBLOCK keeps the open from waiting for a writer when the name is a FIFO, which
  // plain_file() then refuses.
  int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // A missing file gives no value and an empty `why`, which lets the caller tell it from a
    // failure.
    if (errno == ENOENT) {
      clear(why);
    } else {
      say_errno(why, p, "open", errno);
    }
    return std::nullopt;
  }
  struct stat st;
  if (!plain_file(fd, p, st, why)) return std::nullopt;
  if (static_cast<std::uint64_t>(st.st_size) > max) {
    refuse_long(fd, p, max, why);
    return std::nullopt;
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      say_errno(why, p, "read", errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    // The file can grow after fstat(), so the total is checked again after each chunk.
    if (bytes.size() > max) {
      refuse_long(fd, p, max, why);
      return std::nullopt;
    }
  }
  ::close(fd);
  clear(why);
  return bytes;
}

bool make_folders(std::string_view path, std::string* why) {
  const std::string p(path);
  struct stat existing;
  if (::stat(p.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
    clear(why);
    return true;
  }
  // Each prefix that ends before a slash or at the end of the path is made in turn: "a/b" makes
  // "a", then "a/b". Starting at 1 keeps a leading slash from giving an empty name.
  for (std::size_t at = 1; at <= p.size(); ++at) {
    if (at != p.size() && p[at] != '/') continue;
    const std::string part = p.substr(0, at);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
      say_errno(why, part, "mkdir", errno);
      return false;
    }
  }
  // EEXIST was accepted above, and a plain file of that name gives it too, so only this check
  // proves that a folder is there.
  struct stat st;
  if (::stat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    say(why, p + ": not a folder");
    return false;
  }
  clear(why);
  return true;
}

bool create_private(std::string_view path, std::string_view bytes, std::string* why) {
  const std::string p(path);
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    say_errno(why, p, "create", errno);
    return false;
  }
  // The mode is set again in case the umask took bits the file needs.
  int err = 0;
  // fchmod() is not cut by the umask. Its errno is kept before close() and unlink() can change it.
  if (::fchmod(fd, 0600) != 0) {
    err = errno;
    ::close(fd);
    ::unlink(p.c_str());
  } else if (fill_new_file(fd, p, bytes, err) == nullptr) {
    clear(why);
    return true;
  }
  say_errno(why, p, "write", err);
  return false;
}

std::optional<unsigned> permissions(std::string_view path) {
  struct stat st;
  if (::stat(std::string(path).c_str(), &st) != 0) return std::nullopt;
  // The mask drops the file type bits: a plain file's 0100600 becomes 0600.
  return static_cast<unsigned>(st.st_mode & 07777);
}

bool append(std::string_view path, std::string_view bytes, std::string* why) {
  const std::string p(path);
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    say_errno(why, p, "open", errno);
    return false;
  }
  struct stat st;
  if (!plain_file(fd, p, st, why)) return false;
  // One write, so a line never mixes with another writer's.
  ssize_t n;
  // Only an interrupted write that took nothing is repeated. A short one is not continued, since
  // another writer's bytes could land between the two parts.
  do {
    n = ::write(fd, bytes.data(), bytes.size());
  } while (n < 0 && errno == EINTR);
  const int err = errno;
  ::close(fd);
  if (n != static_cast<ssize_t>(bytes.size())) {
    // A short write sets no errno, so EIO is reported for it: 3 of 10 bytes gives n = 3 and a
    // failure, though those 3 stay in the file.
    say_errno(why, p, "write", n < 0 ? err : EIO);
    return false;
  }
  clear(why);
  return true;
}

bool remove(std::string_view path, std::string* why) {
  const std::string p(path);
  if (::unlink(p.c_str()) == 0) {
    clear(why);
    return true;
  }
  if (errno == ENOENT) {
    clear(why);
  } else {
    say_errno(why, p, "unlink", errno);
  }
  return false;
}

bool exists(std::string_view path) {
  struct stat st;
  // lstat() looks at the name itself, so a link whose target is missing still exists here.
  return ::lstat(std::string(path).c_str(), &st) == 0;
}

std::optional<std::int64_t> modified(std::string_view path) {
  struct stat st;
  if (::lstat(std::string(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::int64_t>(st.st_mtime);
}

std::string absolute(std::string_view path) {
  if (!path.empty() && path.front() == '/') return std::string(path);
  char buffer[4096];
  // When the current directory cannot be told, or does not fit the buffer, the path comes back
  // unchanged.
  if (::getcwd(buffer, sizeof buffer) == nullptr) return std::string(path);
  std::string base(buffer);
  if (path.empty() || path == ".") return base;
  if (path.substr(0, 2) == "./") path.remove_prefix(2);
  // The join is textual: in "/d", "./x" gives "/d/x", but "../x" stays "/d/../x".
  return base + "/" + std::string(path);
}

FlagFile::FlagFile(std::string path) : path_(std::move(path)) {
  int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    // held_ stays false here, which keeps the destructor from removing the other process's flag.
    if (errno == EEXIST) {
      why_ = path_ + ": held by another process";
    } else {
      say_errno(&why_, path_, "create", errno);
    }
    return;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  write_all(fd, pid);
  ::close(fd);
  held_ = true;
}

FlagFile::~FlagFile() {
  if (held_) ::unlink(path_.c_str());
}

FileLock::FileLock(const std::string& path, int give_up_ms) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    say_errno(&why_, path, "open", errno);
    return;
  }
  // The result is kept as fd_, so a negative one means not held and leaves the destructor nothing
  // to release.
  fd_ = files::take_flock(fd, path, give_up_ms, false, &why_);
}

FileLock::~FileLock() {
  if (fd_ >= 0) files::release_flock(fd_);
}

}  // namespace spool
