#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/temp_world.h"
#include "support/files/file_version_info.h"
#include "support/text/text_conversion.h"
#include "version_resource_file.h"

namespace GAMELAUNCHER {
namespace {

std::wstring Versioned(const kit::TempWorld& world, const std::string& name, const std::string& lines) {
  return Utf8ToWide(VersionedFile(world, name, "dvversion 1\n" + lines));
}

TEST(FileVersionInfo, NumbersAndStrings) {
  kit::TempWorld world;
  std::wstring file = Versioned(world, "game.exe", "FileVersion=10.0.19041.1\nFileDescription=The game\n");
  std::wstring text = L"unchanged";
  EXPECT_TRUE(GetFileVersionNumbers(file, text));
  EXPECT_EQ(text, L"10.0.19041.1");
  std::vector<std::uint16_t> parts{99};
  EXPECT_TRUE(GetFileVersionParts(file, &parts));
  EXPECT_EQ(parts, (std::vector<std::uint16_t>{10, 0, 19041, 1}));
  EXPECT_EQ(GetFileVersionString(file), L"10.0.19041.1");
  EXPECT_EQ(GetFileDescription(file), L"The game");
  std::uint32_t translation = 0;
  EXPECT_TRUE(GetFirstTranslation(file, &translation));
  EXPECT_EQ(translation, 0x040904b0u);  // forms \StringFileInfo\040904b0\...
  VS_FIXEDFILEINFO fixed{};
  EXPECT_TRUE(GetModuleFixedVersion(file, &fixed));
  EXPECT_EQ(fixed.dwFileVersionMS, 0x000A0000u);
  EXPECT_EQ(fixed.dwFileVersionLS, 0x4A610001u);
}

TEST(FileVersionInfo, OtherTranslationAndMissingStrings) {
  kit::TempWorld world;
  std::wstring chinese = Versioned(world, "zh.dll", "FileVersion=3.1\nTranslation=080403a8\n");
  std::uint32_t translation = 0;
  EXPECT_TRUE(GetFirstTranslation(chinese, &translation));
  EXPECT_EQ(translation, 0x080403a8u);
  EXPECT_EQ(GetFileVersionString(chinese), L"3.1");
  EXPECT_EQ(GetFileDescription(chinese), L"");  // no such string

  std::wstring untranslated = Versioned(world, "plain.dll", "FileVersion=1.2.3.4\nTranslation=\n");
  std::wstring text;
  EXPECT_TRUE(GetFileVersionNumbers(untranslated, text));
  EXPECT_EQ(text, L"1.2.3.4");
  EXPECT_EQ(GetFileVersionString(untranslated), L"");
  EXPECT_FALSE(GetFirstTranslation(untranslated, &translation));
}

TEST(FileVersionInfo, FilesWithoutVersion) {
  kit::TempWorld world;
  std::wstring script = Utf8ToWide(world.WriteFile("run.sh", "#!/bin/sh\n"));
  std::wstring broken = Utf8ToWide(VersionedFile(world, "broken.exe", "not a version text"));
  for (const std::wstring& file : {script, broken, Utf8ToWide(world.Path("missing.exe"))}) {
    std::wstring text = L"unchanged";
    EXPECT_FALSE(GetFileVersionNumbers(file, text));
    EXPECT_EQ(text, L"unchanged");
    std::vector<std::uint16_t> parts{1};
    EXPECT_FALSE(GetFileVersionParts(file, &parts));
    EXPECT_TRUE(parts.empty());
    EXPECT_EQ(GetFileVersionString(file), L"unknown_version");
    EXPECT_EQ(GetFileDescription(file), L"unknown description");
    std::uint32_t translation = 7;
    EXPECT_FALSE(GetFirstTranslation(file, &translation));
    int packed = 5;
    EXPECT_EQ(GetFileVersionPacked(file, &packed), 0);
    EXPECT_EQ(packed, 0);
  }
}

TEST(FileVersionInfo, PackedVersions) {
  kit::TempWorld world;
  int packed = 0;
  EXPECT_EQ(GetFileVersionPacked(Versioned(world, "a.exe", "FileVersion=1.2.3.4\n"), &packed), 1);
  EXPECT_EQ(packed, 0x01020304);
  EXPECT_EQ(GetFileVersionPacked(Versioned(world, "b.exe", "FileVersion=1.0.300.0\n"), &packed), 1);
  EXPECT_EQ(packed, (1 << 24) + 300 * 256);  // the build spills into the byte above
}

TEST(FileVersionInfo, OwnVersion) {
  // The test program carries version 3.1.0.17 (see this folder's CMakeLists.txt).
  int packed = 0;
  EXPECT_EQ(GetOwnVersionPacked(&packed), 1);
  EXPECT_EQ(packed, 0x03010011);
  EXPECT_EQ(GetExeVersionNumber(), 0x03010011);
  std::wstring text;
  EXPECT_TRUE(GetOwnVersionText(text));
  EXPECT_EQ(text, L"3.1.0.17");
  EXPECT_EQ(GetExeVersionTextCached(), L"3.1.0.17");
  EXPECT_EQ(GetExeDescription(), L"Support library tests");
}

}  // namespace
}  // namespace GAMELAUNCHER
