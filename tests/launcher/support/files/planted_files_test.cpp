// Reading and writing where a hostile user may have planted something in place of the file: the
// bounded reader refuses what is no regular file of a bounded size without waiting, and the
// writers replace the plant instead of writing through it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "kit/planted_file.h"
#include "kit/temp_world.h"
#include "posix/file_reading.h"
#include "posix/file_replacing.h"
#include "support/files/text_file_writer.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;

// Cap passed to every ReadWholeFile call here: 1 MiB, far below the size of the sparse GiB plant.
constexpr std::size_t kLimit = 1024 * 1024;

// Only the file itself is left in its folder (no new file that was not renamed in).
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

mode_t LinkMode(const std::string& path) {
  struct stat status {};
  // lstat reports a link itself rather than its target, so a plant that is still a link fails
  // S_ISREG; a missing path gives 0.
  return ::lstat(path.c_str(), &status) == 0 ? status.st_mode : 0;
}

mode_t CurrentUmask() {
  // The umask can only be read by setting it, so the old mask is put straight back.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

TEST(PlantedFileReading, OnlyARegularFileWithinTheLimitIsRead) {
  struct Case {
    kit::Plant plant;
    bool readFollowingLinks;
    // Whether the default read succeeds; only a link to a regular file does, and it then yields
    // the outside file's bytes.
    int error;  // with links refused
  } cases[] = {
      {kit::Plant::kLinkToFile, true, ELOOP},      {kit::Plant::kLinkToFolder, false, ELOOP},
      {kit::Plant::kNamedPipe, false, EACCES},     {kit::Plant::kLinkToZeroDevice, false, ELOOP},
      {kit::Plant::kSparseGiB, false, EFBIG},
  };
  for (const Case& c : cases) {
    kit::TempWorld world;
    const kit::PlantedFile planted(c.plant, world.Path("own/record"), world.Path("outside"));
    // These starting values show that a refused read leaves its output string untouched.
    std::string followed = "before";
    std::string refused = "before";
    bool followedRead = false;
    bool refusedRead = true;
    int refusedError = 0;
    EXPECT_TRUE(planted.Returns([&] {
      followedRead = posix::ReadWholeFile(planted.path(), followed, kLimit);
      refusedRead = posix::ReadWholeFile(planted.path(), refused, kLimit, posix::FinalLink::kRefuse);
      // errno is taken right after the refused read, before any later call can overwrite it.
      refusedError = errno;
    })) << kit::PlantName(c.plant);
    EXPECT_EQ(followedRead, c.readFollowingLinks) << kit::PlantName(c.plant);
    EXPECT_EQ(followed, c.readFollowingLinks ? "outside bytes" : "before") << kit::PlantName(c.plant);
    EXPECT_FALSE(refusedRead) << kit::PlantName(c.plant);
    EXPECT_EQ(refusedError, c.error) << kit::PlantName(c.plant);
    EXPECT_EQ(refused, "before") << kit::PlantName(c.plant);
    EXPECT_TRUE(planted.OutsideUnchanged()) << kit::PlantName(c.plant);
  }
}

TEST(PlantedFileReading, TheLimitItselfIsReadAndOneByteMoreIsNot) {
  kit::TempWorld world;
  const std::string path = world.WriteFile("record", std::string(kLimit, 'r'));
  std::string bytes;
  EXPECT_TRUE(posix::ReadWholeFile(path, bytes, kLimit));
  EXPECT_EQ(bytes.size(), kLimit);
  // Rewrites the same path one byte longer, while bytes still holds the kLimit bytes of the first
  // read.
  world.WriteFile("record", std::string(kLimit + 1, 'r'));
  EXPECT_FALSE(posix::ReadWholeFile(path, bytes, kLimit));
  EXPECT_EQ(errno, EFBIG);
  EXPECT_EQ(bytes.size(), kLimit) << "a refused read leaves the bytes as they were";
}

// Each writer with the bytes it leaves in the file.
struct Writer {
  const char* name;
  void (*write)(const std::string& path);
  std::string bytes;
  // Permission bits the writer asks for, compared after the process umask is removed.
  mode_t mode;
};

// ReplaceFileWith stores its bytes as given with mode 0600; WriteTextFile turns "\n" into "\r\n"
// and its file comes out 0644 before the umask.
const Writer kWriters[] = {
    {"ReplaceFileWith", [](const std::string& path) { EXPECT_TRUE(posix::ReplaceFileWith(path, "new\n", 0600)); },
     "new\n", 0600},
    {"WriteTextFile", [](const std::string& path) { WriteTextFile("new\n", Utf8ToWide(path)); }, "new\r\n", 0644},
};

TEST(PlantedFileWriting, APlantIsReplacedAndNeverWrittenThrough) {
  // Every writer meets every plant in a fresh world: the outside target must keep its content, the
  // path must become a regular file of the expected mode and bytes, and no other name may remain
  // in its folder.
  for (const Writer& writer : kWriters) {
    for (const kit::Plant plant : kit::kAllPlants) {
      const std::string name = std::string(writer.name) + ", " + kit::PlantName(plant);
      kit::TempWorld world;
      const kit::PlantedFile planted(plant, world.Path("own/record"), world.Path("outside"));
      EXPECT_TRUE(planted.Returns([&] { writer.write(planted.path()); })) << name;
      EXPECT_TRUE(planted.OutsideUnchanged()) << name;
      EXPECT_TRUE(S_ISREG(LinkMode(planted.path()))) << name;
      EXPECT_EQ(LinkMode(planted.path()) & 0777, writer.mode & ~CurrentUmask()) << name;
      EXPECT_EQ(kit::ReadFile(planted.path()), writer.bytes) << name;
      EXPECT_EQ(Names(world.Path("own")), std::set<std::string>{"record"}) << name;
    }
  }
}

TEST(PlantedFileWriting, AFolderThatIsALinkIsRefused) {
  kit::TempWorld world;
  const kit::PlantedFile planted(kit::Plant::kLinkToFolder, world.Path("own/account"), world.Path("outside"));
  // A link in place of the parent folder makes the write fail instead of being followed; a missing
  // parent folder also fails and is not created.
  EXPECT_FALSE(posix::ReplaceFileWith(planted.path() + "/record", "new", 0600));
  EXPECT_TRUE(planted.OutsideUnchanged());
  EXPECT_FALSE(posix::ReplaceFileWith(world.root() + "/own/missing/record", "new", 0600));
  EXPECT_FALSE(fs::exists(world.root() + "/own/missing"));
}

}  // namespace
}  // namespace GAMELAUNCHER
