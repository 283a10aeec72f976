/*
 * Software facts read from the registry in a fresh TempWorld and from a file with version details:
 * the DirectX and IE versions, the default browser's ProgId, the mshtml major version with its
 * debug line, and whether UAC counts as on for the reported OS version.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/temp_world.h"
#include "support/system/registry_key.h"
#include "support/system/software_facts.h"
#include "support/text/text_conversion.h"
#include "version_resource_file.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// Creates the key if needed and writes one value of the given type, counting the terminating zero
// in the byte size.
void SetText(HKEY root, const wchar_t* subKey, const wchar_t* name, const std::wstring& value, DWORD type = REG_SZ) {
  RegistryKey key;
  ASSERT_TRUE(key.Open(root, subKey, false, true));
  ASSERT_TRUE(key.SetValue(name, type, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))));
}

TEST(SoftwareFacts, DirectXVersion) {
  kit::TempWorld world;
  std::wstring version = L"unchanged";
  EXPECT_FALSE(GetDirectXVersion(version));
  EXPECT_EQ(version, L"unchanged");
  EXPECT_EQ(GetIeVersion(version), 0);
  // When nothing is found, GetIeVersion returns 0 and clears its argument, unlike
  // GetDirectXVersion, which leaves its argument as it was.
  EXPECT_EQ(version, L"");
  SetText(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\DirectX", L"Version", L"4.09.00.0904");
  EXPECT_TRUE(GetDirectXVersion(version));
  EXPECT_EQ(version, L"4.09.00.0904");
  EXPECT_EQ(GetDirectXVersionCached(), L"4.09.00.0904");
}

TEST(SoftwareFacts, DefaultBrowser) {
  kit::TempWorld world;
  const wchar_t* key = L"Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\https\\UserChoice";
  EXPECT_EQ(GetDefaultBrowserProgId(), L"");
  SetText(HKEY_CURRENT_USER, key, L"ProgId", std::wstring(L"FirefoxURL-308046B0AF4A39CB") + std::wstring(600, L'x'));
  // A value longer than 600 characters comes back whole.
  EXPECT_EQ(GetDefaultBrowserProgId(), std::wstring(L"FirefoxURL-308046B0AF4A39CB") + std::wstring(600, L'x'));
  SetText(HKEY_CURRENT_USER, key, L"ProgId", std::wstring(L"a\0b\0", 4), REG_MULTI_SZ);
  // A ProgId stored as REG_MULTI_SZ gives an empty result.
  EXPECT_EQ(GetDefaultBrowserProgId(), L"");
}

TEST(SoftwareFacts, InternetExplorerVersion) {
  kit::TempWorld world;
  const wchar_t* ie = L"Software\\Microsoft\\Internet Explorer\\";
  // With no Internet Explorer values the result is 10000; versions found come back as major times
  // 1000.
  EXPECT_EQ(GetIeMajorVersion(), 10000);
  SetText(HKEY_LOCAL_MACHINE, ie, L"Build", L"99600");
  EXPECT_EQ(GetIeMajorVersion(), 9000);
  SetText(HKEY_LOCAL_MACHINE, ie, L"svcVersion", L"11.0.19041.1566");
  // svcVersion wins over Build when both are set.
  EXPECT_EQ(GetIeMajorVersion(), 11000);
  SetText(HKEY_LOCAL_MACHINE, ie, L"Version", L"9.11.19041.1566");
  // With Version set to 9.x the result is 9000, though svcVersion still says 11.
  EXPECT_EQ(GetIeMajorVersion(), 9000);
}

TEST(SoftwareFacts, MshtmlVersion) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_DEBUG_OUTPUT", world.Path("debug.txt"));
  EXPECT_EQ(GetMshtmlMajorVersion(), 0);
  EXPECT_EQ(kit::ReadFile(world.Path("debug.txt")), "IE 版本为 0.0.0.0");
  VersionedFile(world, "dlls/mshtml.dll", "dvversion 1\nFileVersion=11.0.9600.19036\nFileType=dll\n");
  // Points the DLL search at dlls so the versioned mshtml.dll is found; passing nullptr afterwards
  // restores the default search.
  ASSERT_TRUE(SetDllDirectoryW(Utf8ToWide(world.Path("dlls")).c_str()));
  EXPECT_EQ(GetMshtmlMajorVersion(), 11);
  SetDllDirectoryW(nullptr);
  EXPECT_EQ(kit::ReadFile(world.Path("debug.txt")), "IE 版本为 0.0.0.0IE 版本为 11.0.9600.19036");
}

TEST(SoftwareFacts, UacPolicy) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_OS_VERSION", "10.0.19045");
  EXPECT_EQ(IsUacEnabled(), 0);
  RegistryKey key;
  ASSERT_TRUE(
      key.Open(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System", false, true));
  ASSERT_TRUE(key.SetDword(L"EnableLUA", 1));
  EXPECT_EQ(IsUacEnabled(), 1);
  world.SetEnv("DV_WIN32_OS_VERSION", "5.1.2600");
  // On 5.1, UAC counts as off even with EnableLUA set to 1.
  EXPECT_EQ(IsUacEnabled(), 0);
  world.SetEnv("DV_WIN32_OS_VERSION", "6.1.7601");
  ASSERT_TRUE(key.SetDword(L"EnableLUA", 0));
  EXPECT_EQ(IsUacEnabled(), 0);
  ASSERT_TRUE(key.SetString(L"EnableLUA", L"1"));
  // EnableLUA stored as a string counts as off.
  EXPECT_EQ(IsUacEnabled(), 0);
}

}  // namespace
}  // namespace GAMELAUNCHER
