/*
 * Tests the path and file helpers the downloader writes through. They cover splitting paths,
 * normalising a target into a checked absolute path, sizing a file, and replacing a target or
 * index that something was planted in place of. Plain size, access, rename and remove calls are
 * covered too, as is verbose line formatting. Drive-letter paths resolve through the
 * DV_WIN32_DRIVES table set in a temp world.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_utils.h"
#include "kit/planted_file.h"
#include "kit/temp_world.h"
#include "verbose.h"

namespace {

namespace fs = std::filesystem;

// GetDirectory keeps "/" for a file directly under the root, while a bare file name gets an empty
// directory.
TEST(SegdlPathTest, SplitsOnTheSeparator) {
  EXPECT_EQ(segdl::GetDirectory("/a/b.zip"), "/a");
  EXPECT_EQ(segdl::GetFileName("/a/b.zip"), "b.zip");
  EXPECT_EQ(segdl::GetDirectory("b.zip"), "");
  EXPECT_EQ(segdl::GetFileName("b.zip"), "b.zip");
  EXPECT_EQ(segdl::GetDirectory("/b.zip"), "/") << "the root folder";
}

// Rejected paths: empty ones, ones ending in a separator, names holding any of ?:"*<>| or an
// embedded NUL, a drive path ending in a backslash, and a drive letter the table does not map.
// ".." is allowed and folded away.
TEST(SegdlPathTest, NormalizeTargetPathChecksTheNameAndMakesThePathAbsolute) {
  struct Case {
    std::string path;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"/dir/", false},
      {"", false},
      {"/dir/a?.zip", false},
      {"/dir/a:b", false},
      {"/dir/\"a\"", false},
      {"/dir/a*", false},
      {"/dir/a<b>", false},
      {"/dir/a|b", false},
      {"/dir/a.zip", true},
      {"/dir/../x/a", true},
      {"C:\\dir\\", false},
      {"C:/dir/a\\b?", false},
      {std::string("a\0b", 3), false},
      {"Q:/no/such/drive.zip", false},
  };
  for (const Case& c : cases) {
    std::string absolute;
    EXPECT_EQ(segdl::NormalizeTargetPath(c.path, absolute), c.accepted) << c.path;
  }
  std::string absolute;
  // A relative path is made absolute against the current folder, and "." and ".." segments are
  // resolved, so /dir/../x/./a becomes /x/a.
  ASSERT_TRUE(segdl::NormalizeTargetPath("dl/x.bin", absolute));
  EXPECT_EQ(absolute, (fs::current_path() / "dl/x.bin").string());
  ASSERT_TRUE(segdl::NormalizeTargetPath("/dir/../x/./a", absolute));
  EXPECT_EQ(absolute, "/x/a");
  // Drive letters and backslashes as every file call of the launcher takes them.
  kit::TempWorld world;
  // C: maps to / and D: to the temp root. Drive letters match in either case, so c:/x.zip becomes
  // /x.zip.
  world.SetEnv("DV_WIN32_DRIVES", "C:=/;D:=" + world.root());
  ASSERT_TRUE(segdl::NormalizeTargetPath("D:\\Games\\x.zip", absolute));
  EXPECT_EQ(absolute, world.root() + "/Games/x.zip");
  ASSERT_TRUE(segdl::NormalizeTargetPath("c:/x.zip", absolute));
  EXPECT_EQ(absolute, "/x.zip");
}

// CreateSizedFile creates missing parent folders. It truncates a longer file to the size, keeping
// the first bytes, and extends a shorter one with zero bytes. It fails when the path is a folder.
TEST(SegdlFileTest, CreateSizedFileCreatesFoldersCutsAndExtendsKeepingBytes) {
  kit::TempWorld world;
  const std::string path = world.root() + "/new/deeper/file.bin";
  ASSERT_TRUE(segdl::CreateSizedFile(path, 0));
  EXPECT_EQ(fs::file_size(path), 0u);

  world.WriteFile("long.bin", "0123456789");
  ASSERT_TRUE(segdl::CreateSizedFile(world.Path("long.bin"), 4));
  EXPECT_EQ(kit::ReadFile(world.Path("long.bin")), "0123");

  ASSERT_TRUE(segdl::CreateSizedFile(world.Path("long.bin"), 6));
  EXPECT_EQ(kit::ReadFile(world.Path("long.bin")), std::string("0123\0\0", 6));

  EXPECT_FALSE(segdl::CreateSizedFile(world.root(), 3)) << "a folder cannot become a file";
}

// The download's target and its index stand in the game's folders, where anyone may plant
// something in their place: it is replaced, never written through.
TEST(SegdlFileTest, APlantedTargetOrIndexIsReplaced) {
  // Each writer runs against every kind of plant, at the written path or beside it at path plus
  // ".tmp". An empty plantedAt plants at the written path itself.
  struct Writer {
    const char* name;
    const char* plantedAt;  // beside the file written
    bool (*write)(const std::string& path);
    std::string bytes;
  } writers[] = {
      {"sized target", "", [](const std::string& path) { return segdl::CreateSizedFile(path, 4); },
       std::string(4, '\0')},
      {"index", "", [](const std::string& path) { return segdl::ReplaceFileDurably(path, "index"); }, "index"},
      {"index, plant at its former new-file name", ".tmp",
       [](const std::string& path) { return segdl::ReplaceFileDurably(path, "index"); }, "index"},
  };
  for (const Writer& writer : writers) {
    for (const kit::Plant plant : kit::kAllPlants) {
      const std::string name = std::string(writer.name) + ", " + kit::PlantName(plant);
      kit::TempWorld world;
      const std::string path = world.Path("dl/file.bin");
      const kit::PlantedFile planted(plant, path + writer.plantedAt, world.Path("outside"));
      bool written = false;
      EXPECT_TRUE(planted.Returns([&] { written = writer.write(path); })) << name;
      EXPECT_TRUE(written) << name;
      EXPECT_TRUE(planted.OutsideUnchanged()) << name;
      // symlink_status looks at the entry itself, so a link left in place fails here even when it
      // points at a regular file.
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << name;
      EXPECT_EQ(kit::ReadFile(path), writer.bytes) << name;
    }
  }
}

// GetFileSize gives -1 for a missing file. IsReadWritable, RenameFile and RemoveFile return false
// for a missing or empty path, and RenameFile replaces an existing destination.
TEST(SegdlFileTest, SizesAccessRemovalAndRename) {
  kit::TempWorld world;
  const std::string from = world.WriteFile("from.bin", "new content");
  const std::string to = world.WriteFile("to.bin", "old");
  EXPECT_EQ(segdl::GetFileSize(from), 11);
  EXPECT_EQ(segdl::GetFileSize(world.Path("missing")), -1);

  EXPECT_TRUE(segdl::IsReadWritable(from));
  EXPECT_FALSE(segdl::IsReadWritable(world.Path("missing")));
  EXPECT_FALSE(segdl::IsReadWritable(""));

  ASSERT_TRUE(segdl::RenameFile(from, to));
  EXPECT_EQ(kit::ReadFile(to), "new content");
  EXPECT_FALSE(fs::exists(from));
  EXPECT_FALSE(segdl::RenameFile(from, to));

  EXPECT_TRUE(segdl::RemoveFile(to));
  EXPECT_FALSE(segdl::RemoveFile(to));
  EXPECT_FALSE(segdl::RemoveFile(""));
}

// A 1500-character argument comes out as one whole line, neither split nor cut. A null format or a
// null functor emits nothing.
TEST(SegdlVerboseTest, FormatsLongLinesWholeAndNeedsAFunctor) {
  std::vector<std::string> lines;
  segdl::VerboseFunctor collect = [&](const std::string& line) { lines.push_back(line); };
  const std::string long_text(1500, 'x');
  segdl::EmitVerbose(collect, "Slice<%d> %s.\n", 7, long_text.c_str());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Slice<7> " + long_text + ".\n");
  segdl::EmitVerbose(collect, nullptr);
  segdl::EmitVerbose(nullptr, "Start downloading.\n");
  EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
