/*
 * Plants a hostile entry at a path (a link out, a named pipe, a link to /dev/zero or a 1 GiB
 * sparse file) beside an outside folder that holds known files. A test can then check that code
 * working on the path leaves the outside untouched and does not hang. The constructor writes the
 * outside files before planting, OutsideUnchanged compares them afterwards, and Returns runs a
 * call under a time limit when the plant is a pipe.
 */
#include "kit/planted_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <utility>

#include "kit/temp_world.h"

namespace kit {
namespace {

namespace fs = std::filesystem;

constexpr char kOutsideBytes[] = "outside bytes";
constexpr char kKeptBytes[] = "kept";
constexpr mode_t kOutsideMode = 0644;

// The mode is set again with fchmod because the umask reduces the mode given to open, and
// HoldsAsWritten checks the exact bits.
void WriteOutside(const std::string& path, const char* bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kOutsideMode);
  ASSERT_GE(fd, 0) << path;
  const std::string text(bytes);
  EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::fchmod(fd, kOutsideMode);
  ::close(fd);
}

// Uses lstat, not stat, so a path replaced by a link counts as changed; the entry must still be a
// regular file with mode 0644 holding exactly the bytes written.
bool HoldsAsWritten(const std::string& path, const char* bytes) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 0777) == kOutsideMode &&
         ReadFile(path) == bytes;
}

}  // namespace

const char* PlantName(Plant plant) {
  switch (plant) {
    case Plant::kLinkToFile:
      return "link to a file outside";
    case Plant::kLinkToFolder:
      return "link to a folder outside";
    case Plant::kNamedPipe:
      return "named pipe";
    case Plant::kLinkToZeroDevice:
      return "link to /dev/zero";
    case Plant::kSparseGiB:
      return "sparse file of 1 GiB";
  }
  return "?";
}

PlantedFile::PlantedFile(Plant plant, std::string path, const std::string& outsideFolder)
    : plant_(plant),
      path_(std::move(path)),
      outsideFile_(outsideFolder + "/outside.txt"),
      outsideFolder_(outsideFolder + "/folder") {
  // Creation errors are swallowed here; a missing folder shows up later as a failed write or
  // plant.
  std::error_code error;
  fs::create_directories(outsideFolder_, error);
  fs::create_directories(fs::path(path_).parent_path(), error);
  WriteOutside(outsideFile_, kOutsideBytes);
  WriteOutside(outsideFolder_ + "/kept.txt", kKeptBytes);
  switch (plant) {
    case Plant::kLinkToFile:
      EXPECT_EQ(::symlink(outsideFile_.c_str(), path_.c_str()), 0) << path_;
      break;
    case Plant::kLinkToFolder:
      EXPECT_EQ(::symlink(outsideFolder_.c_str(), path_.c_str()), 0) << path_;
      break;
    case Plant::kNamedPipe:
      pipe_ = std::make_unique<NamedPipe>(path_);
      break;
    case Plant::kLinkToZeroDevice:
      EXPECT_EQ(::symlink("/dev/zero", path_.c_str()), 0) << path_;
      break;
    case Plant::kSparseGiB: {
      const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      EXPECT_GE(fd, 0) << path_;
      // Extending to 1 << 30 bytes with ftruncate makes a 1 GiB file without writing any data.
      EXPECT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
      ::close(fd);
      break;
    }
  }
}

bool PlantedFile::OutsideUnchanged() const {
  std::set<std::string> names;
  std::error_code error;
  // Any extra or missing entry in the outside folder, or an error while listing it, counts as a
  // change.
  for (const auto& entry : fs::directory_iterator(outsideFolder_, error)) names.insert(entry.path().filename());
  return !error && names == std::set<std::string>{"kept.txt"} && HoldsAsWritten(outsideFile_, kOutsideBytes) &&
         HoldsAsWritten(outsideFolder_ + "/kept.txt", kKeptBytes);
}

bool PlantedFile::Returns(const std::function<void()>& call) const {
  // Only the pipe can block a call, in an open waiting for a writer, so only then does the call
  // run on a thread with a 30-second limit; otherwise it runs inline and counts as returned.
  if (pipe_) return pipe_->ReturnsWithoutAWriter(call, std::chrono::seconds(30));
  call();
  return true;
}

}  // namespace kit
