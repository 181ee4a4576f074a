// A scratch door directory for tests, removed when the object goes: the
// unit tests' fixture works in one, and the end-to-end tests run the real
// door in one.
#pragma once

#include <string>
#include <string_view>

// The bytes of the file at `path` ("" when there is none).
std::string read_whole(const std::string& path);

// A temporary door directory, removed when the object goes.
class DoorDir {
 public:
  // Copies every file of the sample data (the sample data (VORMELIN_DATA_DIR)) when
  // `with_data` is set and the data directory exists.
  explicit DoorDir(bool with_data = true);
  ~DoorDir();
  DoorDir(const DoorDir&) = delete;
  DoorDir& operator=(const DoorDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }
  void write(std::string_view name, std::string_view bytes) const;
  std::string read(std::string_view name) const;
  bool exists(std::string_view name) const;
  void remove(std::string_view name) const;

 private:
  std::string path_;
};
