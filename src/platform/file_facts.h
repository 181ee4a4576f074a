// What stands under the names of the door's directory, as the sysop's check
// needs to know it: the kind of entry (links not followed), how many names
// a file has, what a symbolic link names, its owner, and whether the user
// running the process may write it. The door itself refuses to write
// through a link (platform/files.h); this only looks, and changes nothing.
//
// Users are named from /etc/passwd, read as a plain file: the static build
// of the tools cannot load the system's name services (NSS), so a user kept
// elsewhere (LDAP, a directory service) is shown by number. Owners are
// compared by number, never by name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace files {

enum class EntryKind { file, symbolic_link, directory, fifo, device, socket, other };

struct Entry {
  std::string name;  // as the directory lists it
  EntryKind kind = EntryKind::other;
  long names = 0;           // a file's number of names: more than 1 for a hard link
  std::string link_target;  // what a symbolic link names
  long owner_id = -1;       // the owner's user number
  std::string owner;        // the owner's user name, or its number when it has none
  // The running user may write it (a directory: create and remove names in
  // it); for a symbolic link, what it leads to.
  bool writable = false;
};

// "a file", "a symbolic link", "a directory", "a FIFO", "a device", "a socket".
std::string kind_text(EntryKind kind);

// The entry of a path; nothing when there is none.
std::optional<Entry> entry(std::string_view path);
// Every entry of the current directory but . and .., by name.
std::vector<Entry> directory_entries();
// The number and the name of the user the process runs as (the name is the
// number when it has none).
long user_id();
std::string user_name();

}  // namespace files
