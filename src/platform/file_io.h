// Small steps the platform's file code shares (files.cpp, spool.cpp,
// file_snapshot.cpp): handing back a failure's reason the way files.h
// describes it, and writing a file just made new so that it is either whole
// on disk or gone. Only platform/ and its tests include this header.
#pragma once

#include <string>
#include <string_view>

namespace file_io {

// Hands back why an operation failed, when the caller asked.
void say(std::string* why, std::string text);
// "NAME: step: the system's reason".
void say_errno(std::string* why, std::string_view name, std::string_view step, int err);
// Empties `why`, when given: the operation went well.
void clear(std::string* why);

// Writes every byte, going on after a short write or a signal.
bool write_all(int fd, std::string_view bytes);

// Fills a file just created under `path` and open for writing as `fd`:
// writes the bytes, syncs them to disk and closes `fd`. Hands back nothing
// when the file is whole on disk; otherwise removes `path` again and hands
// back the step that failed ("write", "sync" or "close"), the system's
// reason in `err`.
const char* fill_new_file(int fd, const std::string& path, std::string_view bytes, int& err);

}  // namespace file_io
