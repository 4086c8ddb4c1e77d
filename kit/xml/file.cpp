/*
 * Opens files for reading, and writes new ones as a draft that is renamed over the target. The
 * helpers at the top hold all that differs between Windows and other systems, and the two classes
 * share the rest. An output file takes its Writes first and then one Commit, which gives up the
 * stream, so no Write may follow it. Until Commit clears `draft_`, the destructor takes the draft
 * for unfinished and removes it.
 */
#include "kit/xml/file.h"

#include <cerrno>
#include <chrono>
#include <limits>
#include <string>

#include "kit/xml/tree.h"
#include "kit/xml/utf8.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

#if defined(_WIN32)

fs::path NativePath(std::string_view path) {
  const UINT code_page = kit::ToUtf8(path) == path ? CP_UTF8 : CP_ACP;
  const int size = static_cast<int>(path.size());
  // A wide character for each byte is room enough, since four bytes of UTF-8 make two UTF-16 units
  // and shorter sequences make one. The resize then cuts the string to the units written.
  std::wstring wide(path.size(), L'\0');
  wide.resize(MultiByteToWideChar(code_page, 0, path.data(), size, wide.data(), size));
  return wide;
}

std::FILE* OpenToRead(const fs::path& path) { return _wfopen(path.c_str(), L"rb"); }

std::FILE* CreateNewFile(const fs::path& path) {
  const int file =
      _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  return file < 0 ? nullptr : _fdopen(file, "wb");
}

bool IsWritable(const fs::path& path) { return _waccess(path.c_str(), 2) == 0; }

#else

fs::path NativePath(std::string_view path) { return path; }

std::FILE* OpenToRead(const fs::path& path) { return std::fopen(path.c_str(), "rb"); }

std::FILE* CreateNewFile(const fs::path& path) { return std::fopen(path.c_str(), "wbx"); }

bool IsWritable(const fs::path& path) { return access(path.c_str(), W_OK) == 0; }

#endif

}  // namespace

FUInputFile::FUInputFile(std::string_view path) {
  const fs::path native = NativePath(path);
  // A missing file leaves `file_` null just as a failed open does, so both end in the throw below.
  if (fs::is_regular_file(native)) file_.reset(OpenToRead(native));
  if (!file_) throw FUError("the file can't be opened");
  size_ = fs::file_size(native);
}

std::size_t FUInputFile::Read(void* buffer, std::size_t size) {
  const std::size_t read = std::fread(buffer, 1, size, file_.get());
  // A short count means either the end or an error, and only ferror tells them apart.
  if (std::ferror(file_.get())) throw FUError("the file can't be read");
  return read;
}

std::size_t FUInputFile::ReadAt(std::size_t offset, void* buffer, std::size_t size) {
  std::FILE* const file = file_.get();
  const long place = std::ftell(file);
  // fseek takes a long, which has 32 bits on Windows, so a larger offset is refused here and not
  // cut short by the cast.
  if (place < 0 || offset > std::numeric_limits<long>::max() ||
      std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) {
    throw FUError("the file can't be read");
  }
  const std::size_t read = Read(buffer, size);
  if (std::fseek(file, place, SEEK_SET) != 0) throw FUError("the file can't be read");
  return read;
}

FUOutputFile::FUOutputFile(std::string_view path) : target_(NativePath(path)) {
  // This follows a symbolic link, so the checks below and the permissions copied later are those
  // of the file it leads to.
  const fs::file_status earlier = fs::status(target_);
  if (fs::exists(earlier)) {
    // Renaming would replace what writing could not: a device, or a file that is read-only.
    if (!fs::is_regular_file(earlier) || !IsWritable(target_))
      throw FUError("the file can't be replaced");
    // A rename would replace the link itself. With the real path, the link stays and the draft
    // lies beside the file it leads to.
    if (fs::is_symlink(target_)) target_ = fs::canonical(target_);
  }
  auto number = std::chrono::steady_clock::now().time_since_epoch().count();
  do {
    // The same directory keeps the rename within one file system. The clock only gives a first
    // guess at a free name: if cio-7.tmp exists, exclusive creation fails with EEXIST and
    // cio-8.tmp is tried.
    draft_ = target_.parent_path() / ("cio-" + std::to_string(number++) + ".tmp");
    file_.reset(CreateNewFile(draft_));
  } while (!file_ && errno == EEXIST);
  if (!file_) throw FUError("the file can't be created");

  std::error_code ignored;  // Not every file system has permissions.
  if (fs::exists(earlier)) fs::permissions(draft_, earlier.permissions(), ignored);
}

FUOutputFile::~FUOutputFile() {
  // Closed first, because Windows won't remove a file that is still open this way.
  file_.reset();
  std::error_code ignored;
  if (!draft_.empty()) fs::remove(draft_, ignored);
}

void FUOutputFile::Write(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) {
    throw FUError("the file can't be written");
  }
}

void FUOutputFile::Commit() {
  // Closing flushes what is still buffered, so a full disk may show only here. The release keeps
  // the destructor from closing the stream again.
  if (std::fclose(file_.release()) != 0) throw FUError("the file can't be written");
  fs::rename(draft_, target_);
  draft_.clear();
}
