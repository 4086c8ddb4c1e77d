/*
 * Gives each test that asks a directory of its own, and reads and writes whole files by UTF-8
 * path. A listener registered at start-up holds the directory: TempPath has it made on first use,
 * and the end of the test forgets it. NativePath and Utf8 convert in opposite directions at the
 * border with std::filesystem.
 */
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace support {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.generic_u8string();
  return {text.begin(), text.end()};
}

/// The directory of the running test, made when the test first asks for it.
class TestDirectory : public testing::EmptyTestEventListener {
 public:
  const fs::path& Get() {
    // create_directory answers false for a directory that already exists, so the loop draws
    // another number.
    while (path_.empty()) {
      const fs::path path =
          fs::temp_directory_path() / ("cio-test-" + std::to_string(std::random_device()()));
      if (fs::create_directory(path)) path_ = path;
    }
    return path_;
  }

  void OnTestEnd(const testing::TestInfo& test) override {
    std::error_code ignored;
    if (!path_.empty() && !test.result()->Failed()) fs::remove_all(path_, ignored);
    // Forgets the path even if the directory stays, so that the next test gets a new one.
    path_.clear();
  }

 private:
  fs::path path_;
};

TestDirectory* const kTestDirectory = [] {
  auto* directory = new TestDirectory;
  testing::UnitTest::GetInstance()->listeners().Append(directory);  // Takes ownership.
  return directory;
}();

}  // namespace

// A u8string tells the path that the bytes are UTF-8. Plain chars would be read in the code page
// on Windows.
fs::path NativePath(std::string_view path) { return std::u8string(path.begin(), path.end()); }

std::string TempPath(std::string_view name) {
  return Utf8(kTestDirectory->Get()) + "/" + std::string(name);
}

std::string FixturePath(std::string_view name) { return CIO_TESTS_DIR "/" + std::string(name); }

std::vector<std::string> CorpusFiles() {
  const char* folder = std::getenv("CIO_CORPUS");
  if (!folder || !*folder) return {};
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const fs::path& path = entry.path();
    if (path.extension() == ".dae" || path.extension() == ".DAE") files.push_back(Utf8(path));
  }
  if (files.empty()) ADD_FAILURE() << "CIO_CORPUS names " << folder << ", which has no .dae file";
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(NativePath(path), std::ios::binary);
  if (!file) ADD_FAILURE() << "Can't read " << path;
  std::ostringstream bytes;
  // An empty file sets the failbit of `bytes` here, and the answer is still an empty string.
  bytes << file.rdbuf();
  return std::move(bytes).str();
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream file(NativePath(path), std::ios::binary);
  // The flush makes a failed write, such as on a full disk, show before the stream is tested.
  if (!(file << bytes << std::flush)) ADD_FAILURE() << "Can't write " << path;
}

std::string WriteTempFile(std::string_view name, std::string_view bytes) {
  std::string path = TempPath(name);
  WriteFile(path, bytes);
  return path;
}

}  // namespace support
