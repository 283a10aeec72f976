#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kit/temp_world.h"
#include "support/files/file_tail_copy.h"
#include "support/files/text_file_writer.h"
#include "support/shell/shell_copy.h"
#include "support/text/hex_bytes.h"
#include "support/text/major_version.h"
#include "support/text/string_replace.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;

TEST(StrReplaceAllTest, ReplacesEveryOccurrenceOnce) {
  struct Case {
    std::string text, from, to, expected;
  };
  const Case cases[] = {
      {"aaa", "a", "aa", "aaaaaa"},
      {"https://x/{id}?g={id}", "{id}", "42", "https://x/42?g=42"},
      {"unchanged", "zz", "y", "unchanged"},
      {"unchanged", "", "y", "unchanged"},
  };
  for (Case c : cases) {
    StrReplaceAll(c.text, c.from, c.to);
    EXPECT_EQ(c.text, c.expected);
  }
}

TEST(ParseMajorVersionTest, NumberBeforeTheFirstDot) {
  EXPECT_EQ(ParseMajorVersion(L"10.2.3"), 10);
  EXPECT_EQ(ParseMajorVersion(L" 7 .1"), 7);
  EXPECT_EQ(ParseMajorVersion(L"12"), 12);
  EXPECT_EQ(ParseMajorVersion(L"v1.2"), 0);
  EXPECT_EQ(ParseMajorVersion(L""), 0);
}

TEST(HexToBytesTest, PairsOfDigits) {
  char out[4] = {'x', 'x', 'x', 'x'};
  ASSERT_TRUE(HexToBytes("0aFF", out, 2));
  EXPECT_EQ(std::string(out, 3), "\x0A\xFFx");
  EXPECT_FALSE(HexToBytes("0aF", out, 4)) << "odd length";
  EXPECT_FALSE(HexToBytes("0aFF", out, 1)) << "too small";
  EXPECT_FALSE(HexToBytes(nullptr, out, 4));
  EXPECT_FALSE(HexToBytes("00", nullptr, 4));
  char partial[2] = {'x', 'x'};
  EXPECT_FALSE(HexToBytes("7bzz", partial, 2));
  EXPECT_EQ(partial[0], '\x7b') << "bytes before the bad digit stay";
  EXPECT_TRUE(HexToBytes("", out, 0));
}

class FileHelpersTest : public testing::Test {
 protected:
  std::wstring W(const std::string& relative) { return Utf8ToWide(world_.Path(relative)); }
  kit::TempWorld world_;
};

TEST_F(FileHelpersTest, CopyFileTailCopiesFromTheCountedLineFeed) {
  world_.WriteFile("log.txt", "a\nb\nc\n");
  ASSERT_TRUE(CopyFileTail(W("log.txt"), W("tail2.txt"), 2));
  EXPECT_EQ(kit::ReadFile(world_.Path("tail2.txt")), "\nc\n");
  ASSERT_TRUE(CopyFileTail(W("log.txt"), W("all.txt"), 10));
  EXPECT_EQ(kit::ReadFile(world_.Path("all.txt")), "a\nb\nc\n");

  std::string big;
  for (int i = 0; i < 3000; ++i) big += "line " + std::to_string(i) + "\n";
  world_.WriteFile("big.txt", big);
  ASSERT_TRUE(CopyFileTail(W("big.txt"), W("big-tail.txt"), 1001));
  EXPECT_EQ(kit::ReadFile(world_.Path("big-tail.txt")), big.substr(big.find("\nline 2000\n")));

  EXPECT_FALSE(CopyFileTail(W("missing.txt"), W("none.txt"), 2));
  EXPECT_FALSE(fs::exists(world_.Path("none.txt")));
}

TEST_F(FileHelpersTest, WriteTextFileCreatesItsFolderAndWritesCrLf) {
  const std::wstring path = W("notes") + L"/deep/er/text.txt";
  WriteTextFile("one\ntwo\n", path);
  EXPECT_EQ(kit::ReadFile(WideToUtf8(path)), "one\r\ntwo\r\n");
  WriteTextFile("short", path);
  EXPECT_EQ(kit::ReadFile(WideToUtf8(path)), "short") << "an existing file is emptied first";
}

TEST_F(FileHelpersTest, ShellCopyPathCopiesFilesAndFolders) {
  world_.WriteFile("src/a.txt", "A");
  world_.WriteFile("src/sub/b.txt", "B");
  ASSERT_TRUE(ShellCopyPath(W("src/a.txt").c_str(), W("copy.txt").c_str()));
  EXPECT_EQ(kit::ReadFile(world_.Path("copy.txt")), "A");
  ASSERT_TRUE(ShellCopyPath(W("src").c_str(), W("tree").c_str()));
  EXPECT_EQ(kit::ReadFile(world_.Path("tree/sub/b.txt")), "B");

  EXPECT_FALSE(ShellCopyPath(W("missing").c_str(), W("x").c_str()));
  EXPECT_FALSE(ShellCopyPath(nullptr, W("x").c_str()));
  const std::wstring longPath = W("src/") + std::wstring(300 - W("src/").size(), L'n');
  EXPECT_FALSE(ShellCopyPath(longPath.c_str(), W("x").c_str()));
  EXPECT_FALSE(ShellCopyPath(W("src/a.txt").c_str(), longPath.c_str()));
}

}  // namespace
}  // namespace GAMELAUNCHER
