#include "platform/file_snapshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/file_io.h"
#include "platform/files.h"

namespace {

using file_io::say_errno;

bool same_state(const struct stat& a, const struct stat& b) {
  return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ino == b.st_ino;
}

}  // namespace

std::optional<FileSnapshot> read_snapshot(std::string_view path, std::size_t max, std::string* why) {
  if (why != nullptr) why->clear();
  auto real = files::find(path);
  if (!real) return std::nullopt;
  // O_NONBLOCK: a FIFO put in the file's place must not hold the visit here.
  const int fd = ::open(real->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    say_errno(why, *real, "open", errno);
    return std::nullopt;
  }
  struct stat before{};
  if (::fstat(fd, &before) != 0) {
    say_errno(why, *real, "stat", errno);
    ::close(fd);
    return std::nullopt;
  }
  if (!S_ISREG(before.st_mode)) {
    if (why != nullptr) *why = *real + ": not a plain file";
    ::close(fd);
    return std::nullopt;
  }
  if (static_cast<std::uint64_t>(before.st_size) > max) {
    if (why != nullptr) *why = *real + ": longer than " + std::to_string(max) + " bytes";
    ::close(fd);
    return std::nullopt;
  }
  FileSnapshot snap;
  snap.path = std::move(*real);
  // Read to the end, however long the file is by then (one byte past `max`
  // shows a file that grew beyond it).
  snap.bytes.resize(static_cast<std::size_t>(before.st_size) + 1);
  std::size_t got = 0;
  for (;;) {
    if (got == snap.bytes.size()) {
      if (got > max) break;
      snap.bytes.resize(std::min(max + 1, 2 * got + 4096));
    }
    const ssize_t n = ::read(fd, snap.bytes.data() + got, snap.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      say_errno(why, snap.path, "read", errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > max) {
    if (why != nullptr) *why = snap.path + ": longer than " + std::to_string(max) + " bytes";
    ::close(fd);
    return std::nullopt;
  }
  snap.bytes.resize(got);
  struct stat after{};
  snap.changed_while_read = ::fstat(fd, &after) != 0 || !same_state(before, after) ||
                            got != static_cast<std::size_t>(before.st_size);
  ::close(fd);
  snap.modified = static_cast<std::int64_t>(before.st_mtime);
  // A symbolic link in the file's place is read through, but is no file
  // the door wrote and renamed there.
  struct stat entry{};
  const bool link = ::lstat(snap.path.c_str(), &entry) != 0 || S_ISLNK(entry.st_mode);
  snap.own_file = !link && before.st_nlink == 1 && before.st_uid == ::geteuid();
  return snap;
}
