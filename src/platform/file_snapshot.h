// A file's bytes read whole into memory, with what the file system says of
// the file, for data the door hashes and then searches (the robot's word
// graph cache, the word list it is checked against). The name is found as
// every file of the door is found, without regard to case (files::find).
//
// Read, not mapped: a sysop rewrites a list in place (`cp new.dic
// english.dic`, `vormdict make ... > english.dic`) while other nodes use it,
// and a mapping of a file that shrinks under it faults (SIGBUS) on the first
// page past the new end. Bytes in memory cannot change or vanish: what was
// checked is what is used. A file that changed while it was read (its size
// or time differ after the read from before it) is marked so, and its
// bytes are a mixture the caller must not keep as the file's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct FileSnapshot {
  std::string bytes;
  // The file's modification time in calendar seconds, as it was before the
  // read.
  std::int64_t modified = 0;
  // The file's size or time changed during the read.
  bool changed_while_read = false;
  // A plain file with one name, owned by the user running the door: the
  // kind of file the door's own write-and-rename leaves (files::write_replace).
  bool own_file = false;
  // The path the file was found under.
  std::string path;
};

// Reads the plain file `path` whole, up to `max` bytes. Nothing when there
// is no such file (`why` empty), or it cannot be read, is no plain file or
// is longer than `max` (`why` says which). An empty file gives no bytes.
std::optional<FileSnapshot> read_snapshot(std::string_view path, std::size_t max, std::string* why = nullptr);
