// Files in the door's directory, the way the door's data expects them.
//
// Names are matched without regard to case, as on the DOS file systems the
// sysop's files may come from (VORMEL.CFG, A.ANS and GAME007.DAT are found
// when asked for as vormel.cfg, a.ans or GAME007.dat). Only the last part of
// a path is matched that way. Files the door creates get the upper-case form
// (GAME007.DAT, GAME007.HIS) unless a file of that name already exists in
// another case, which is then used.
//
// Text mode, as the door's text files use it: reading drops every CR and stops
// at the first Ctrl-Z; writing stores every LF as CR LF.
//
// Nothing the door writes leaves its directory through a link: every file it
// creates, replaces or appends to (and the lock file) must be a plain file
// with one name. A symbolic link, a second name of a file elsewhere (a hard
// link), a FIFO or a device in its place is refused and left as it is.
// Reading follows links: a sysop may link a word list or art kept elsewhere,
// and a read changes nothing.
//
// Every operation that can fail hands back why when given `why`: the file's
// name, the step and the system's reason, as "GAME001.DAT: rename:
// Permission denied". `why` is emptied on success, and for a reader also when
// the file simply is not there, so a caller tells a missing file (empty)
// from one that is there but cannot be read (a reason). Nothing here prints
// or logs; the callers say it where the sysop sees it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace files {

// The real path of an existing file, or nothing. The name as given is tried
// first, then its upper-case form, then every name in its directory.
std::optional<std::string> find(std::string_view path);
// The path a new file of this name is created under.
std::string name_for_create(std::string_view path);

// The bytes of a file, at most `max` of them.
std::optional<std::string> read_all(std::string_view path, std::size_t max = SIZE_MAX,
                                    std::string* why = nullptr);
// A file read in text mode, at most `max` bytes after CRs are dropped.
std::optional<std::string> read_text(std::string_view path, std::size_t max = SIZE_MAX,
                                     std::string* why = nullptr);
// Text-mode reading of bytes already in memory.
std::string from_text_mode(std::string_view raw, std::size_t max = SIZE_MAX);
// Text-mode form of text to be written: every LF becomes CR LF.
std::string to_text_mode(std::string_view text);

// Replaces the file whole: a new copy is written and renamed over the old, so
// whatever moment the process dies at, the file holds the old or the new.
// A link in the file's place is refused.
bool write_replace(std::string_view path, std::string_view bytes, std::string* why = nullptr);

enum class CreateResult { created, exists, failed };
// Creates a file that must not exist yet; never replaces one. Any entry of
// that name (a link too, even one that leads nowhere) counts as existing.
// Call it under the DirectoryLock: on a file system without hard links the
// file is renamed into place, which only the lock keeps from racing another
// visit.
CreateResult create_new(std::string_view path, std::string_view bytes, std::string* why = nullptr);

// Appends text in text mode with one write, so entries from several nodes
// never interleave inside one entry. Creates the file when missing.
bool append_text(std::string_view path, std::string_view text, std::string* why = nullptr);

// Names of the plain files in the current directory that match a pattern of
// literal characters, `*` and `?`, without regard to case. Names come back in
// upper case, in the order the directory lists them.
std::vector<std::string> search(std::string_view pattern);

std::optional<std::int64_t> size(std::string_view path);
// Modification time in calendar seconds.
std::optional<std::int64_t> modified(std::string_view path);
// Removes the file's name (for a link, the link itself). False, with `why`
// empty, when there is no such file.
bool remove(std::string_view path, std::string* why = nullptr);

// A file opened for reading at offsets; closed when the object goes.
class ReadFile {
 public:
  ReadFile() = default;
  ~ReadFile();
  ReadFile(const ReadFile&) = delete;
  ReadFile& operator=(const ReadFile&) = delete;

  bool open(std::string_view path, std::string* why = nullptr);
  void close();
  bool is_open() const { return fd_ >= 0; }
  // Bytes read at the offset (0 at the end, -1 on error).
  long read_at(std::int64_t offset, char* buffer, std::size_t count);
  // The file's length as the file system gave it just before the open.
  std::int64_t size() const { return fd_ >= 0 ? size_ : -1; }

 private:
  int fd_ = -1;
  std::int64_t size_ = -1;
};

// Takes an exclusive lock (flock) on the open lock file `fd`, named `name`
// in a failure's reason: tried at once, then every 50 ms for at most
// `give_up_ms`, a hang-up ending the wait when `hangup_ends_wait`. Hands
// back `fd` when the lock is held; otherwise closes `fd`, sets *why and
// hands back -1.
int take_flock(int fd, const std::string& name, int give_up_ms, bool hangup_ends_wait, std::string* why);
// Releases a lock take_flock took and closes its file.
void release_flock(int fd);

// An exclusive lock over the game files of the door's directory, held only
// for the moment of a check-and-write (never across a wait for a key).
// Released when the object goes. Taken on the file VORMELIN.LCK.
//
// Another node holds it only for a moment, so it is tried every 50 ms; a
// lock still held after `give_up_ms` (a process stuck with it, or one that
// has nothing to do with the door) is given up, and a hang-up ends the wait
// at once. Either way the lock is not held and why() says why.
class DirectoryLock {
 public:
  static constexpr int kGiveUpMs = 5000;

  explicit DirectoryLock(int give_up_ms = kGiveUpMs);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  bool held() const { return fd_ >= 0; }
  // Why the lock is not held ("VORMELIN.LCK: held by another process for
  // 5 s"); empty when it is.
  const std::string& why() const { return why_; }

 private:
  int fd_ = -1;
  std::string why_;
};

}  // namespace files
