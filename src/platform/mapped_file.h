// A file's bytes mapped read-only into memory, for data the door uses in
// place without copying it (the robot's word graph cache, the word list it
// is checked against). The name is found as every file of the door is found,
// without regard to case (files::find).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;

  // Maps the plain file `path`. False when there is no such file (`why`
  // empty) or it cannot be mapped (`why` says why). An empty file maps to
  // no bytes.
  bool open(std::string_view path, std::string* why = nullptr);
  void close();
  bool is_open() const { return open_; }

  std::string_view bytes() const { return {data_, size_}; }
  // The file's modification time in calendar seconds, as it was when mapped.
  std::int64_t modified() const { return modified_; }
  // The path the file was found under.
  const std::string& path() const { return path_; }

 private:
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  std::int64_t modified_ = 0;
  bool open_ = false;
  std::string path_;
};
