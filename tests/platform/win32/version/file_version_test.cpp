/*
 * Checks the version-resource calls against fixture binaries beside the test program, system
 * libraries and files that carry no version. ReadBlock and QueryString follow the order callers
 * use: GetFileVersionInfoSizeW for the size, GetFileVersionInfoW to fill a block of that size,
 * then VerQueryValueW on that block for the root VS_FIXEDFILEINFO, the translation table or one
 * StringFileInfo string. The tests also cover the narrow forms, the last-error codes of failing
 * files, copies cut shorter than the block, the Windows version reported for system libraries
 * through DV_WIN32_OS_VERSION, and the rules of the version text read by ParseVersionText.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/process/executable_path.h"
#include "internal/version/version_resource.h"
#include "kit/temp_world.h"
#include "wide_text.h"
#include "windows.h"

namespace {

// Joins with a forward slash and widens each char on its own, so the folder and the name must be
// ASCII.
std::wstring BesideTests(const char* name) { return Wide(win32_impl::ExecutableFolder() + "/" + name); }

// The version information of a file, read as the callers do: size first, then the block.
std::vector<unsigned char> ReadBlock(const std::wstring& file) {
  // Starts at 1 so the check below proves the call itself writes zero to the handle.
  DWORD handle = 1;
  DWORD size = GetFileVersionInfoSizeW(file.c_str(), &handle);
  EXPECT_EQ(handle, 0u);
  // A size of zero gives an empty block, which each test rejects with ASSERT_FALSE(block.empty())
  // before querying.
  if (size == 0) return {};
  std::vector<unsigned char> block(size);
  EXPECT_TRUE(GetFileVersionInfoW(file.c_str(), 0, size, block.data()));
  return block;
}

std::wstring QueryString(const std::vector<unsigned char>& block, const std::wstring& subBlock) {
  LPVOID value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), subBlock.c_str(), &value, &length)) return L"<none>";
  std::wstring text(static_cast<const wchar_t*>(value));
  // The length is in wide characters and includes the terminator, e.g. "Fixture" gives 8.
  EXPECT_EQ(length, text.size() + 1) << "the length counts the terminator";
  return text;
}

TEST(FileVersion, ProgramBuiltWithTheCMakeHelper) {
  std::vector<unsigned char> block = ReadBlock(BesideTests("versioned_program"));
  ASSERT_FALSE(block.empty());

  LPVOID value = nullptr;
  UINT length = 0;
  // The root sub-block "\\" yields the fixed-size binary part, so its length must equal
  // sizeof(VS_FIXEDFILEINFO).
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &value, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed->dwSignature, VS_FFI_SIGNATURE);
  EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), 10);
  EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), 0);
  EXPECT_EQ(HIWORD(fixed->dwFileVersionLS), 19041);
  EXPECT_EQ(LOWORD(fixed->dwFileVersionLS), 1);
  // MAKELONG puts 1 in the low word and 3 in the high word, so the product version reads 3.1.0.0.
  EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(1, 3));
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  EXPECT_EQ(fixed->dwFileType, VFT_APP);

  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length));
  // Four bytes hold exactly one language and code-page pair of WORDs.
  ASSERT_EQ(length, 4u);
  const auto* pair = static_cast<const WORD*>(value);
  EXPECT_EQ(pair[0], 0x0409);  // language
  EXPECT_EQ(pair[1], 0x04B0);  // code page

  EXPECT_EQ(QueryString(block, L"\\StringFileInfo\\040904b0\\FileVersion"), L"10.0.19041.1");
  // The sub-block path is matched without regard to case, both in the hex key "040904B0" and in
  // the name "filedescription".
  EXPECT_EQ(QueryString(block, L"\\StringFileInfo\\040904B0\\filedescription"),
            L"Versioned \"fixture\" \\ f\u00fcr Tests");
  EXPECT_EQ(QueryString(block, L"\\StringFileInfo\\040904b0\\ProductName"), L"Fixture");
  EXPECT_EQ(QueryString(block, L"\\StringFileInfo\\040904b0\\CompanyName"), L"Dravon");
  // A language key absent from the translation table finds nothing, even though the same string
  // name exists under 040904b0.
  EXPECT_EQ(QueryString(block, L"\\StringFileInfo\\080404b0\\FileVersion"), L"<none>");
  EXPECT_EQ(QueryString(block, L"\\StringFileInfo\\040904b0\\Comments"), L"<none>");
  EXPECT_EQ(QueryString(block, L"\\Elsewhere"), L"<none>");

  // The narrow forms: the path as UTF-8, strings as UTF-8 with their byte count.
  std::string narrowPath = win32_impl::ExecutableFolder() + "/versioned_program";
  // A null handle pointer is accepted by the narrow size call.
  DWORD size = GetFileVersionInfoSizeA(narrowPath.c_str(), nullptr);
  ASSERT_GT(size, 0u);
  std::vector<unsigned char> narrowBlock(size);
  ASSERT_TRUE(GetFileVersionInfoA(narrowPath.c_str(), 0, size, narrowBlock.data()));
  ASSERT_TRUE(VerQueryValueA(narrowBlock.data(), "\\StringFileInfo\\040904b0\\FileDescription", &value, &length));
  EXPECT_STREQ(static_cast<const char*>(value), "Versioned \"fixture\" \\ f\xC3\xBCr Tests");
  // The length counts bytes here: the u-umlaut takes two bytes in UTF-8, plus one for the
  // terminator.
  EXPECT_EQ(length, std::string("Versioned \"fixture\" \\ f\xC3\xBCr Tests").size() + 1);
}

// The fixture library has a fixed part and a type of VFT_DLL but no VarFileInfo and no strings.
TEST(FileVersion, LibraryWithoutTranslationTable) {
  // A bare name is looked for beside the executable, as libraries are.
  std::vector<unsigned char> block = ReadBlock(L"versioned.dll");
  ASSERT_FALSE(block.empty());
  LPVOID value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &value, &length));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  // MAKELONG(2, 1) stands for file version 1.2, with the lower pair 0.0.
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(2, 1));
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwFileType, VFT_DLL);
  // A failed query leaves the output pointer null and the length zero, so callers may test either.
  EXPECT_FALSE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length));
  EXPECT_EQ(value, nullptr);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(QueryString(block, L"\\StringFileInfo\\040904b0\\FileDescription"), L"<none>");
}

// Each file in the table must make GetFileVersionInfoSizeW return 0 and set the paired last-error
// code.
TEST(FileVersion, FilesWithoutVersion) {
  kit::TempWorld world;
  struct Case {
    std::wstring file;
    DWORD error;
  } cases[] = {
      {Wide(world.WriteFile("notes.txt", "just text")), ERROR_BAD_FORMAT},
      {Wide(world.WriteFile("empty.exe", "")), ERROR_BAD_FORMAT},
      {Wide(world.WriteFile("short.exe",
                            "\x7f"
                            "ELF\x02\x01")),
       ERROR_BAD_FORMAT},
      {Wide(win32_impl::ExecutablePath()), ERROR_RESOURCE_TYPE_NOT_FOUND},
      {Wide(world.Path("missing.exe")), ERROR_FILE_NOT_FOUND},
      {Wide(world.root() + "/nowhere/missing.exe"), ERROR_PATH_NOT_FOUND},
      {L"no-such-library.dll", ERROR_FILE_NOT_FOUND},
      {Wide(world.root()), ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    // Clears the last error first, so a code left over from an earlier case cannot pass the check.
    SetLastError(0);
    // The wide name is narrowed char by char for the failure message, which holds only because
    // every path here is ASCII.
    EXPECT_EQ(GetFileVersionInfoSizeW(c.file.c_str(), nullptr), 0u) << std::string(c.file.begin(), c.file.end());
    EXPECT_EQ(GetLastError(), c.error) << std::string(c.file.begin(), c.file.end());
  }
  unsigned char buffer[64] = {};
  // The fetch fails on the same text file for which the size call already returned 0.
  EXPECT_FALSE(GetFileVersionInfoW(cases[0].file.c_str(), 0, sizeof buffer, buffer));
  // A null file name gives ERROR_INVALID_PARAMETER instead of a file error.
  EXPECT_EQ(GetFileVersionInfoSizeW(nullptr, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// Filling with 0xCC marks every byte, so a write past the 100 bytes handed to the call would show
// at block[100].
TEST(FileVersion, CutCopyKeepsOnlyWhatFits) {
  std::wstring file = BesideTests("versioned_program");
  DWORD size = GetFileVersionInfoSizeW(file.c_str(), nullptr);
  ASSERT_GT(size, 100u);
  std::vector<unsigned char> block(size, 0xCC);
  ASSERT_TRUE(GetFileVersionInfoW(file.c_str(), 0, 100, block.data()));
  EXPECT_EQ(block[100], 0xCC) << "nothing is written past the given length";
  LPVOID value = nullptr;
  UINT length = 0;
  // The fixed part lies inside the first 100 bytes and stays readable; the company name lies
  // beyond the cut and is not found.
  EXPECT_TRUE(VerQueryValueW(block.data(), L"\\", &value, &length));
  EXPECT_FALSE(VerQueryValueW(block.data(), L"\\StringFileInfo\\040904b0\\CompanyName", &value, &length));
  // Eight bytes cannot hold even the start of the block, so the copy fails with
  // ERROR_INSUFFICIENT_BUFFER.
  EXPECT_FALSE(GetFileVersionInfoW(file.c_str(), 0, 8, block.data()));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

  std::vector<unsigned char> noise(64, 0x5A);
  // Bytes that do not form a version block make the query fail with ERROR_INVALID_DATA.
  EXPECT_FALSE(VerQueryValueW(noise.data(), L"\\", &value, &length));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
}

// The three names are bare and differ in case; each must resolve, and each reports the version set
// in DV_WIN32_OS_VERSION.
TEST(FileVersion, SystemLibrariesCarryTheReportedWindowsVersion) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_OS_VERSION", "6.1.7601");
  for (const wchar_t* name : {L"kernel32.dll", L"KERNELBASE.DLL", L"ntdll.dll"}) {
    std::vector<unsigned char> block = ReadBlock(name);
    ASSERT_FALSE(block.empty());
    LPVOID value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &value, &length));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    // 6.1.7601 gives MAKELONG(1, 6) in the high double word and 7601 in the high word of the low
    // one; the string form adds a fourth part of 0.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(1, 6));
    EXPECT_EQ(HIWORD(fixed->dwFileVersionLS), 7601);
    EXPECT_EQ(fixed->dwFileType, VFT_DLL);
    EXPECT_EQ(QueryString(block, L"\\StringFileInfo\\040904b0\\FileVersion"), L"6.1.7601.0");
  }
}

// Each text needs the header "dvversion 1" and a FileVersion of one to four dot-separated parts,
// each at most 65535. Translation may only be empty and FileType may only be dll; a line needs an
// equals sign and a name, blank lines are skipped, and the first FileVersion wins.
TEST(FileVersion, VersionTextRules) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"dvversion 1\nFileVersion=1.2.3.4\n", true},
      {"dvversion 1\nFileVersion=7", true},
      {"dvversion 1\nFileVersion=1.2.3.4\nTranslation=\nFileType=dll\n\nX=y=z\n", true},
      {"dvversion 1\nFileVersion=1.2.3.4\nFileVersion=garbage\n", true},  // the first one counts
      {"dvversion 2\nFileVersion=1.2.3.4\n", false},
      {"FileVersion=1.2.3.4\n", false},
      {"dvversion 1\nFileDescription=no version\n", false},
      {"dvversion 1\nFileVersion=1.2.3.4.5\n", false},
      {"dvversion 1\nFileVersion=65536\n", false},
      {"dvversion 1\nFileVersion=1..2\n", false},
      {"dvversion 1\nFileVersion=-1\n", false},
      {"dvversion 1\nFileVersion=1\nTranslation=0409\n", false},
      {"dvversion 1\nFileVersion=1\nFileType=exe\n", false},
      {"dvversion 1\nFileVersion=1\nno equals sign\n", false},
      {"dvversion 1\nFileVersion=1\n=nameless\n", false},
  };
  for (const Case& c : cases) {
    win32_impl::VersionResource resource;
    EXPECT_EQ(win32_impl::ParseVersionText(c.text, resource), c.valid) << c.text;
  }
  win32_impl::VersionResource resource;
  // This text is accepted by the table above; here its parsed fields are checked one by one.
  ASSERT_TRUE(win32_impl::ParseVersionText("dvversion 1\nFileVersion=1.2.3.4\nTranslation=\nFileType=dll\n\nX=y=z\n",
                                           resource));
  // An empty Translation leaves no translation at all, matching the library fixture that has no
  // translation table.
  EXPECT_FALSE(resource.translation.has_value());
  EXPECT_TRUE(resource.isLibrary);
  // No ProductVersion line is given, so it takes the file version.
  EXPECT_EQ(resource.productVersion, resource.fileVersion);
  // Translation and FileType become settings, not strings, leaving FileVersion and X; the value of
  // X splits at the first equals sign only.
  ASSERT_EQ(resource.strings.size(), 2u);
  EXPECT_EQ(resource.strings[1].first, "X");
  EXPECT_EQ(resource.strings[1].second, "y=z");
}

}  // namespace
