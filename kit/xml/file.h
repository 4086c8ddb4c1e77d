// Files by their UTF-8 paths. On Windows a path that isn't UTF-8 is in the ANSI code page. Every
// failure throws.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

struct FUFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

class FUInputFile {
 public:
  /// Only a regular file will do: a pipe or a device might never end.
  explicit FUInputFile(std::string_view path);

  std::size_t GetSize() const { return size_; }
  /// Answers how much was read, which is less than `size` only at the end.
  std::size_t Read(void* buffer, std::size_t size);
  /// As Read, from `offset` on, and leaves the place where Read goes on as it was.
  std::size_t ReadAt(std::size_t offset, void* buffer, std::size_t size);

 private:
  std::unique_ptr<std::FILE, FUFileCloser> file_;
  std::size_t size_;
};

/// A file that is written beside its target, and takes the target's place only once it is whole.
class FUOutputFile {
 public:
  explicit FUOutputFile(std::string_view path);
  FUOutputFile(const FUOutputFile&) = delete;
  FUOutputFile& operator=(const FUOutputFile&) = delete;
  /// Without Commit, nothing is left behind.
  ~FUOutputFile();

  void Write(std::string_view bytes);
  void Commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path draft_;
  std::unique_ptr<std::FILE, FUFileCloser> file_;
};
