/*
 * Describes directory entries without changing them. directory_entries lists the current directory
 * and passes each name to entry, which takes kind, link count and owner from one lstat, then asks
 * separately for a link's target and for write access. Owner names and the running user's name
 * come from the same passwd scan, so the two are spelled alike.
 */
#include "platform/file_facts.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace files {

namespace {

// The user's name in /etc/passwd, else its number. fgetpwent_r reads the
// file itself; the name-service lookups (getpwuid_r) would need the shared
// NSS libraries of the very C library the static build was linked with.
std::string name_of_user(uid_t uid) {
  // The number stands as the answer until a match replaces it, so an unreadable passwd file or an
  // unlisted user still gives a usable text.
  std::string name = std::to_string(uid);
  std::FILE* file = std::fopen("/etc/passwd", "re");
  if (file == nullptr) return name;
  std::vector<char> buffer(16384);
  struct passwd pw{};
  struct passwd* found = nullptr;
  while (::fgetpwent_r(file, &pw, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
    if (found->pw_uid == uid) {
      // Copied into a string here because found points into buffer, which ends with this function.
      name = found->pw_name;
      break;
    }
  }
  std::fclose(file);
  return name;
}

EntryKind kind_of(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::file;
  if (S_ISLNK(mode)) return EntryKind::symbolic_link;
  if (S_ISDIR(mode)) return EntryKind::directory;
  if (S_ISFIFO(mode)) return EntryKind::fifo;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return EntryKind::device;
  if (S_ISSOCK(mode)) return EntryKind::socket;
  return EntryKind::other;
}

}  // namespace

std::string kind_text(EntryKind kind) {
  switch (kind) {
    case EntryKind::file: return "a file";
    case EntryKind::symbolic_link: return "a symbolic link";
    case EntryKind::directory: return "a directory";
    case EntryKind::fifo: return "a FIFO";
    case EntryKind::device: return "a device";
    case EntryKind::socket: return "a socket";
    case EntryKind::other: break;
  }
  return "not a file";
}

std::optional<Entry> entry(std::string_view path) {
  const std::string name(path);
  struct stat st{};
  // lstat describes a symbolic link itself; stat would report its target's kind and owner.
  if (::lstat(name.c_str(), &st) != 0) return std::nullopt;
  Entry e;
  e.name = name;
  e.kind = kind_of(st.st_mode);
  e.names = static_cast<long>(st.st_nlink);
  e.owner_id = static_cast<long>(st.st_uid);
  e.owner = name_of_user(st.st_uid);
  if (e.kind == EntryKind::symbolic_link) {
    std::vector<char> target(4096);
    const ssize_t n = ::readlink(name.c_str(), target.data(), target.size());
    // readlink adds no closing null, so the length must come from n; a target beyond 4096 bytes is
    // cut there.
    if (n > 0) e.link_target.assign(target.data(), static_cast<std::size_t>(n));
  }
  // The effective user's rights, as the door's own writes would have them.
  const int wanted = e.kind == EntryKind::directory ? (W_OK | X_OK) : W_OK;
  // This check follows links, so a link that leads nowhere counts as not writable.
  e.writable = ::faccessat(AT_FDCWD, name.c_str(), wanted, AT_EACCESS) == 0;
  return e;
}

std::vector<Entry> directory_entries() {
  std::vector<Entry> entries;
  DIR* d = ::opendir(".");
  if (d == nullptr) return entries;
  while (dirent* found = ::readdir(d)) {
    const std::string name = found->d_name;
    if (name == "." || name == "..") continue;
    // A name removed since readdir returned it gives no entry and is skipped.
    if (auto e = entry(name)) entries.push_back(std::move(*e));
  }
  ::closedir(d);
  // Sorted by byte value, so "Z" comes before "a".
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return entries;
}

long user_id() { return static_cast<long>(::geteuid()); }
std::string user_name() { return name_of_user(::geteuid()); }

}  // namespace files
