/*
 * Exercises the zip writer by reading its archives back with the system unzip program, run as a
 * child process. Each test is skipped when /usr/bin/unzip is absent. ZipFiles is checked for entry
 * names, contents, its stdout summary and its stop at the first failure. The OpenZipForWrite,
 * AddFileToZip and CloseZip sequence is checked entry by entry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/child_process.h"
#include "kit/temp_world.h"
#include "support/text/text_conversion.h"
#include "support/zip/zip_writer.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;

// Runs the real unzip program; its exit code.
int Unzip(const std::vector<std::string>& args) {
  auto unzip = kit::ChildProcess::Start("/usr/bin/unzip", args);
  // An exit code that Wait does not supply counts as -1.
  return unzip.Wait().value_or(-1);
}

class ZipWriter : public testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists("/usr/bin/unzip")) GTEST_SKIP() << "the unzip program is not installed";
  }

  // The entry names as unzip lists them, one a line.
  std::string EntryNames(const std::string& archive) {
    std::string list = world_.Path("list.txt");
    // The shell redirects the listing into a file. The two paths reach it as $0 and $1, so they
    // need no quoting inside the command string.
    auto unzip = kit::ChildProcess::Start("/bin/sh", {"-c", "/usr/bin/unzip -Z1 \"$0\" > \"$1\"", archive, list});
    EXPECT_EQ(unzip.Wait(), 0);
    return kit::ReadFile(list);
  }

  kit::TempWorld world_;
};

TEST_F(ZipWriter, WritesFilesThatUnzipReadsBack) {
  // Drive letters map to folders here, so "D:\\b\\data.bin" below reads the world's d/b/data.bin.
  world_.SetEnv("DV_WIN32_DRIVES", "C:=/;D:=" + world_.Path("d"));
  std::string log(200000, '\0');
  // Repeats the 18-character line until all 200000 bytes are filled. The binary data below follows
  // a less regular byte pattern.
  for (std::size_t i = 0; i < log.size(); ++i) log[i] = static_cast<char>("launcher log line\n"[i % 18]);
  std::string binary(70000, '\0');
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 131 + i / 7);
  std::string logPath = world_.WriteFile("a/log.txt", log);
  world_.WriteFile("d/b/data.bin", binary);
  std::string emptyPath = world_.WriteFile("a/empty.txt", "");
  std::string archive = world_.Path("out/Logs_1.zip");

  testing::internal::CaptureStdout();
  EXPECT_EQ(ZipFiles(archive.c_str(), {logPath, "D:\\b\\data.bin", emptyPath}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "3 files added to zip file '" + archive + "'.\n");

  // Entries are named by base name alone, in the order given.
  EXPECT_EQ(EntryNames(archive), "log.txt\ndata.bin\nempty.txt\n");
  EXPECT_EQ(Unzip({"-q", archive, "-d", world_.Path("x")}), 0);
  EXPECT_EQ(kit::ReadFile(world_.Path("x/log.txt")), log);
  EXPECT_EQ(kit::ReadFile(world_.Path("x/data.bin")), binary);
  EXPECT_EQ(kit::ReadFile(world_.Path("x/empty.txt")), "");
  // -t tests every entry against its stored CRC.
  EXPECT_EQ(Unzip({"-tq", archive}), 0);
}

TEST_F(ZipWriter, EmptyListAndSameNames) {
  std::string empty = world_.Path("empty.zip");
  testing::internal::CaptureStdout();
  EXPECT_EQ(ZipFiles(empty.c_str(), {}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "0 files added to zip file '" + empty + "'.\n");
  EXPECT_TRUE(fs::exists(empty));

  std::string twice = world_.Path("twice.zip");
  testing::internal::CaptureStdout();
  EXPECT_EQ(ZipFiles(twice.c_str(), {world_.WriteFile("1/same.txt", "one"), world_.WriteFile("2/same.txt", "two")}), 0);
  testing::internal::GetCapturedStdout();
  // Two sources with one base name give two entries of that name; nothing is merged or renamed.
  EXPECT_EQ(EntryNames(twice), "same.txt\nsame.txt\n");
}

TEST_F(ZipWriter, StopsAtTheFirstFailure) {
  std::string good = world_.WriteFile("good.txt", "good");
  std::string missing = world_.Path("missing.txt");
  std::string archive = world_.Path("partial.zip");
  testing::internal::CaptureStderr();
  // The missing second file ends the run with 1, so the third item is never added.
  EXPECT_EQ(ZipFiles(archive.c_str(), {good, missing, good}), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to open file '" + missing + "'\n");
  EXPECT_EQ(EntryNames(archive), "good.txt\n");  // what came before stays

  std::string nowhere = world_.Path("no/such/folder") + "/x.zip";
  fs::remove_all(world_.Path("no"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(ZipFiles(nowhere.c_str(), {good}), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to open zip file '" + nowhere + "'\n");
  // When the folder for the archive does not exist, ZipFiles returns 1 and makes no archive.
  EXPECT_FALSE(fs::exists(nowhere));

  testing::internal::CaptureStderr();
  EXPECT_EQ(ZipFiles(world_.Path("folder.zip").c_str(), {world_.root()}), 1);  // a folder is no file
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to open file '" + world_.root() + "'\n");
}

TEST_F(ZipWriter, EntryByEntry) {
  std::string data(40000, 'z');
  std::wstring source = Utf8ToWide(world_.WriteFile("src/game.log", data));
  std::string archive = world_.Path("made/on/demand") + "/pack.zip";
  fs::remove_all(world_.Path("made"));
  // The archive's folders are created on open: made/on/demand was removed just above.
  zipFile zip = OpenZipForWrite(Utf8ToWide(archive));
  ASSERT_NE(zip, nullptr);
  EXPECT_EQ(AddFileToZip(zip, "game.log", source.c_str()), ZIP_OK);
  // A null source makes a folder entry, which unzip lists as "logs/".
  EXPECT_EQ(AddFileToZip(zip, "logs", nullptr), ZIP_OK);
  // A source that cannot be opened still returns ZIP_OK and leaves an entry with no data.
  EXPECT_EQ(AddFileToZip(zip, "missing.log", (source + L".missing").c_str()), ZIP_OK);  // an empty entry
  CloseZip(zip);
  // A null handle is accepted.
  CloseZip(nullptr);
  EXPECT_EQ(EntryNames(archive), "game.log\nlogs/\nmissing.log\n");
  EXPECT_EQ(Unzip({"-q", archive, "-d", world_.Path("y")}), 0);
  EXPECT_EQ(kit::ReadFile(world_.Path("y/game.log")), data);
  EXPECT_TRUE(fs::is_directory(world_.Path("y/logs")));
  EXPECT_EQ(OpenZipForWrite(L""), nullptr);
}

}  // namespace
}  // namespace GAMELAUNCHER
