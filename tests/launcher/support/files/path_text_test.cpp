/*
 * Table-driven checks of the pure text functions on wide paths: both separators are accepted on
 * input, and the folders derived from a path come back with '/'.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/files/path_text.h"

namespace GAMELAUNCHER {
namespace {

// Any run of '/' and '\\' collapses to a single '/', so a UNC prefix loses one of its two leading
// separators.
TEST(PathText, NormalizeSeparators) {
  struct Case {
    std::wstring in, out;
  } cases[] = {
      {L"a//b\\\\\\c/", L"a/b/c/"},
      {L"\\\\server\\share", L"/server/share"},
      {L"C:\\Games\\x", L"C:/Games/x"},
      {L"", L""},
  };
  for (auto& c : cases) {
    std::wstring text = c.in;
    NormalizePathSeparators(text);
    EXPECT_EQ(text, c.out) << c.in;
  }
}

TEST(PathText, Components) {
  struct Case {
    std::wstring path, fileName, directory, parent, last;
  } cases[] = {
      {L"C:\\a\\", L"", L"C:/a", L"C:/", L"a"},
      {L"file.txt", L"file.txt", L"", L"", L"file.txt"},
      {L"C:/a/b.txt", L"b.txt", L"C:/a", L"C:/a/", L"b.txt"},
      {L"C:\\a\\b\\", L"", L"C:/a/b", L"C:/a/", L"b"},
      {L"C:\\a\\b", L"b", L"C:/a", L"C:/a/", L"b"},
      {L"C:\\", L"", L"C:", L"", L"C:"},
      {L"C:\\a\\b\\\\", L"", L"C:/a/b", L"C:/a/", L"b"},
      {L"/x", L"x", L"", L"/", L"x"},
      {L"", L"", L"", L"", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetFileNameOfPath(c.path), c.fileName) << c.path;
    EXPECT_EQ(GetDirectoryOfPath(c.path), c.directory) << c.path;
    EXPECT_EQ(GetParentDirectory(c.path), c.parent) << c.path;
    EXPECT_EQ(GetLastPathComponent(c.path), c.last) << c.path;
  }
}

// Only the last component is split, at its last dot: a.tar.gz gives a.tar and gz, a name whose
// only dot comes first gives neither, and a dot in a folder name is ignored with either separator.
TEST(PathText, BaseNameAndExtension) {
  struct Case {
    std::wstring path, base, extension;
  } cases[] = {
      {L"C:\\a\\b.txt", L"b", L"txt"},
      {L"a.tar.gz", L"a.tar", L"gz"},
      {L"C:\\my.dir\\file", L"file", L""},
      {L"/x/y.tar.gz", L"y.tar", L"gz"},
      {L".profile", L"", L""},
      {L"name.", L"name", L""},
      {L"a.b\\c", L"c", L""},
      {L"a.b/c", L"c", L""},
      {L"a.txt", L"a", L"txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetFileBaseName(c.path), c.base) << c.path;
    EXPECT_EQ(GetFileExtension(c.path), c.extension) << c.path;
  }
}

TEST(PathText, TrailingSeparator) {
  // Despite the name, a missing separator is added as '/', and one already there of either kind is
  // kept.
  EXPECT_EQ(EnsureTrailingBackslash(L"C:/a"), L"C:/a/");
  EXPECT_EQ(EnsureTrailingBackslash(L"C:/a/"), L"C:/a/");
  EXPECT_EQ(EnsureTrailingBackslash(L"C:\\a\\"), L"C:\\a\\");
  EXPECT_EQ(EnsureTrailingBackslash(L""), L"");
}

}  // namespace
}  // namespace GAMELAUNCHER
