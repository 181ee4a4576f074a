/*
 * Shared steps for reporting failures and writing files. The reason helpers accept a null pointer,
 * so callers need not test for it.
 */
#include "platform/file_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace file_io {

void say(std::string* why, std::string text) {
  if (why != nullptr) *why = std::move(text);
}

void say_errno(std::string* why, std::string_view name, std::string_view step, int err) {
  if (why != nullptr) *why = std::string(name) + ": " + std::string(step) + ": " + std::strerror(err);
}

void clear(std::string* why) {
  if (why != nullptr) why->clear();
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // After a short write of 60 bytes out of 100, the next turn sends the last 40.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

const char* fill_new_file(int fd, const std::string& path, std::string_view bytes, int& err) {
  const char* step = nullptr;
  if (!write_all(fd, bytes)) {
    step = "write";
    err = errno;
  } else if (::fsync(fd) != 0) {
    step = "sync";
    err = errno;
  }
  // Closes even after a failed step, but the first failure keeps its name and error number, saved
  // before close can change errno.
  if (::close(fd) != 0 && step == nullptr) {
    step = "close";
    err = errno;
  }
  if (step != nullptr) ::unlink(path.c_str());
  return step;
}

}  // namespace file_io
