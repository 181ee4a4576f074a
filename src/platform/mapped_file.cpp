/*
 * Finds a file by name, opens it, checks it through the descriptor and maps it privately for
 * reading. The fields are set only after every step has worked, so a failed open() leaves the
 * object closed. Each mapping has one owner: a move hands it over and empties the source, and
 * close() unmaps it.
 */
#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/files.h"

namespace {

void say(std::string* why, const std::string& path, const char* step, int err) {
  if (why != nullptr) *why = path + ": " + step + ": " + std::strerror(err);
}

}  // namespace

MappedFile::~MappedFile() { close(); }

// The fields start at their defaults, so the close() inside the assignment finds nothing to unmap.
MappedFile::MappedFile(MappedFile&& other) noexcept { *this = std::move(other); }

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    close();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    modified_ = std::exchange(other.modified_, 0);
    open_ = std::exchange(other.open_, false);
    path_ = std::move(other.path_);
  }
  return *this;
}

bool MappedFile::open(std::string_view path, std::string* why) {
  close();
  if (why != nullptr) why->clear();
  auto real = files::find(path);
  if (!real) return false;
  // O_NONBLOCK: a FIFO put in the file's place must not hold the visit here.
  const int fd = ::open(real->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    say(why, *real, "open", errno);
    return false;
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0) {
    say(why, *real, "stat", errno);
    ::close(fd);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    if (why != nullptr) *why = *real + ": not a plain file";
    ::close(fd);
    return false;
  }
  const std::size_t size = static_cast<std::size_t>(st.st_size);
  const char* data = nullptr;
  // mmap refuses a length of zero, so an empty file keeps a null data_, and open_ tells it from a
  // closed object.
  if (size > 0) {
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED) {
      say(why, *real, "mmap", errno);
      ::close(fd);
      return false;
    }
    data = static_cast<const char*>(mapped);
  }
  // The mapping keeps the bytes reachable without the descriptor.
  ::close(fd);
  data_ = data;
  size_ = size;
  modified_ = static_cast<std::int64_t>(st.st_mtime);
  open_ = true;
  path_ = std::move(*real);
  return true;
}

void MappedFile::close() {
  // Views taken from bytes() are invalid once this has run.
  if (data_ != nullptr) ::munmap(const_cast<char*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
  modified_ = 0;
  open_ = false;
  path_.clear();
}
