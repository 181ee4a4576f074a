// Files in folders the door shares with the BBS's mailer (its outbound and
// secure inbound) and in the league's own folders of the door directory.
//
// Paths are used as given (no matching of letter case). Nothing here follows
// a link at the last part of a path: a file read or written must be a plain
// file under its own name, so a link planted in an inbound or a spool cannot
// make the door read or write somewhere else. As in files.h, every operation
// that can fail hands back why when given `why`, and nothing prints.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spool {

// The names of the plain files (not links, folders or devices) in `dir`
// whose names end in `suffix` (letter case ignored), sorted.
std::vector<std::string> list_files(std::string_view dir, std::string_view suffix);
// The names of the folders in `dir` (not links), sorted.
std::vector<std::string> list_folders(std::string_view dir);
// The bytes of a plain file, when it holds at most `max` of them; a longer
// file is refused (`why` says so) without reading past `max`.
std::optional<std::string> read_file(std::string_view path, std::size_t max, std::string* why = nullptr);
// The folder and any folders above it that are missing (mode 0755 less the
// umask).
bool make_folders(std::string_view path, std::string* why = nullptr);
// Creates a file that must not exist yet, readable and writable by its owner
// only (mode 0600), with the bytes.
bool create_private(std::string_view path, std::string_view bytes, std::string* why = nullptr);
// The file's permission bits (such as 0600), or nothing when it is missing.
std::optional<unsigned> permissions(std::string_view path);
// Appends bytes as they are (no text mode) in one write; creates the file
// when missing.
bool append(std::string_view path, std::string_view bytes, std::string* why = nullptr);
// Removes a file's name; false (with `why` empty) when there is none.
bool remove(std::string_view path, std::string* why = nullptr);
bool exists(std::string_view path);
// A plain file's modification time in calendar seconds.
std::optional<std::int64_t> modified(std::string_view path);
// The path made absolute against the current directory.
std::string absolute(std::string_view path);

// A flag file that exists while this object holds it: made with exclusive
// create, so of two processes only one gets it, and removed when the object
// goes. A mailer's busy flag (NNNNnnnn.bsy) is taken this way.
class FlagFile {
 public:
  explicit FlagFile(std::string path);
  ~FlagFile();
  FlagFile(const FlagFile&) = delete;
  FlagFile& operator=(const FlagFile&) = delete;
  bool held() const { return held_; }
  const std::string& why() const { return why_; }

 private:
  std::string path_;
  bool held_ = false;
  std::string why_;
};

// An exclusive lock on a lock file (created when missing), tried every
// 50 ms for at most `give_up_ms`; released when the object goes.
class FileLock {
 public:
  FileLock(const std::string& path, int give_up_ms);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool held() const { return fd_ >= 0; }
  const std::string& why() const { return why_; }

 private:
  int fd_ = -1;
  std::string why_;
};

}  // namespace spool
