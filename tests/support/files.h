// Files for tests. Paths are UTF-8 on every platform, as the library takes them. A function that
// can't do its work fails the running test.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace support {

/// The path of `name` in the running test's own directory, or of that directory for no name. The
/// directory starts empty, and goes when the test ends unless the test failed.
std::string TempPath(std::string_view name = "");

/// The path of a file in the repository, given from tests/: "document/fixtures/skin.dae".
std::string FixturePath(std::string_view name);

/// Every .dae file beneath the folder that CIO_CORPUS names, sorted. Empty without that variable.
std::vector<std::string> CorpusFiles();

/// A UTF-8 path as std::filesystem needs it.
std::filesystem::path NativePath(std::string_view path);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, std::string_view bytes);
/// Writes TempPath(name), and answers that path.
std::string WriteTempFile(std::string_view name, std::string_view bytes);

}  // namespace support
