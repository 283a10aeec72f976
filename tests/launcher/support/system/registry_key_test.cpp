/*
 * RegistryKey and the one-call registry helpers, each test in a fresh TempWorld. A value written
 * in one process is read in another, and keys that Open creates are lasting. Open refuses bad
 * input and a second key, string reads stop at 511 characters, and a key's values can be saved to
 * a hive file and restored.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/child_process.h"
#include "kit/temp_world.h"
#include "support/system/registry_key.h"
#include "support/system/registry_values.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// Every RegistryKey test works under this key in HKEY_CURRENT_USER.
constexpr wchar_t kRegistryKey[] = L"Software\\DvTest\\Partner";

// Writes args[0] = args[1] through a key that the child has to create.
KIT_CHILD_MODE(registry_write) {
  RegistryKey key;
  // A fourth argument of true lets Open create the missing key; exit code 1 means the key could
  // not be opened, and 2 means the write failed.
  if (!key.Open(HKEY_CURRENT_USER, kRegistryKey, false, true)) return 1;
  return key.SetString(Utf8ToWide(args.at(0)), Utf8ToWide(args.at(1))) ? 0 : 2;
}

// Exits 0 when args[0] reads as args[1].
KIT_CHILD_MODE(registry_read) {
  RegistryKey key;
  std::wstring value;
  // Exit code 1 covers both a key that cannot be opened and a value that cannot be read.
  if (!key.Open(HKEY_CURRENT_USER, kRegistryKey, true, false) || !key.GetString(Utf8ToWide(args.at(0)), value))
    return 1;
  return value == Utf8ToWide(args.at(1)) ? 0 : 2;
}

TEST(RegistryKey, RoundTripAcrossProcesses) {
  kit::TempWorld world;
  EXPECT_EQ(kit::ChildProcess::StartMode("registry_write", {"token", "from child"}).Wait(), 0);
  RegistryKey key;
  ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, kRegistryKey, false, false));
  std::wstring value;
  EXPECT_TRUE(key.GetString(L"token", value));
  EXPECT_EQ(value, L"from child");
  EXPECT_TRUE(key.SetString(L"answer", L"from parent"));
  EXPECT_EQ(kit::ChildProcess::StartMode("registry_read", {"answer", "from parent"}).Wait(), 0);
  EXPECT_TRUE(key.DeleteValue(L"answer"));
  // After DeleteValue the child cannot read the value and exits 1.
  EXPECT_EQ(kit::ChildProcess::StartMode("registry_read", {"answer", "from parent"}).Wait(), 1);
}

TEST(RegistryKey, CreatedKeysAreLasting) {
  kit::TempWorld world;
  {
    RegistryKey key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, kRegistryKey, false, true));
    ASSERT_TRUE(key.SetString(L"kept", L"yes"));
  }
  // A lasting key cannot be made below a volatile one (gone after a restart): this works only when
  // the key that Open created is lasting itself.
  HKEY sub = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\DvTest", 0, KEY_ALL_ACCESS, &sub), ERROR_SUCCESS);
  HKEY child = nullptr;
  EXPECT_EQ(RegCreateKeyExW(sub, L"Partner\\Below", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                            &child, nullptr),
            ERROR_SUCCESS);
  // These handles come from the raw API, outside RegistryKey, so they are closed here by hand.
  RegCloseKey(child);
  RegCloseKey(sub);
}

TEST(RegistryKey, OpenRules) {
  kit::TempWorld world;
  RegistryKey key;
  // A null root and an empty sub-key path are both refused.
  EXPECT_FALSE(key.Open(nullptr, kRegistryKey, true, true));
  EXPECT_FALSE(key.Open(HKEY_CURRENT_USER, L"", true, true));
  EXPECT_FALSE(key.Open(HKEY_CURRENT_USER, kRegistryKey, true, false));  // missing, not created
  EXPECT_FALSE(key.SetString(L"x", L"y"));                       // nothing open
  ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, kRegistryKey, false, true));
  ASSERT_TRUE(key.SetString(L"first", L"1"));
  // Open on a key that is already open fails; Close is needed before the object can open another
  // key.
  EXPECT_FALSE(key.Open(HKEY_CURRENT_USER, L"Software\\Other", false, true));  // keeps the first key
  std::wstring value;
  EXPECT_TRUE(key.GetString(L"first", value));
  EXPECT_EQ(value, L"1");
  key.Close();
  // After Close every read fails until the key is opened again.
  EXPECT_FALSE(key.GetString(L"first", value));
  EXPECT_TRUE(key.Open(HKEY_CURRENT_USER, kRegistryKey, true, false));  // open again after Close
}

TEST(RegistryKey, ValueTypesAndLimits) {
  kit::TempWorld world;
  RegistryKey key;
  ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, kRegistryKey, false, true));
  std::wstring value = L"unchanged";
  // An empty string is refused, so nothing is written, and the read below fails and leaves value
  // as it was.
  EXPECT_FALSE(key.SetString(L"empty", L""));
  EXPECT_FALSE(key.GetString(L"empty", value));

  const std::wstring expand = L"%TEMP%\\x";
  // The byte count includes the terminating zero: (8 + 1) * sizeof(wchar_t) for the 8 characters
  // of %TEMP%\x.
  EXPECT_TRUE(key.SetValue(L"expand", REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(expand.c_str()),
                           static_cast<DWORD>((expand.size() + 1) * sizeof(wchar_t))));
  EXPECT_FALSE(key.GetString(L"expand", value));  // REG_SZ only

  EXPECT_TRUE(key.SetString(L"longest", std::wstring(511, L'a')));
  EXPECT_TRUE(key.GetString(L"longest", value));
  EXPECT_EQ(value, std::wstring(511, L'a'));
  EXPECT_TRUE(key.SetString(L"long", std::wstring(600, L'a')));
  // A 600-character string is written but cannot be read back, since 511 characters is the longest
  // that GetString returns; the failed reads leave value holding the 511 a's.
  EXPECT_FALSE(key.GetString(L"long", value));
  EXPECT_FALSE(key.GetString(L"", value));
  EXPECT_EQ(value, std::wstring(511, L'a'));

  DWORD number = 0;
  EXPECT_TRUE(key.SetDword(L"count", 42));
  EXPECT_TRUE(key.GetDword(L"count", number));
  EXPECT_EQ(number, 42u);
  // A string value does not read as a DWORD.
  EXPECT_FALSE(key.GetDword(L"longest", number));
  EXPECT_TRUE(key.SetDword(L"", 7));  // the default value
  // Null data is refused even with a size of zero.
  EXPECT_FALSE(key.SetValue(L"null", REG_BINARY, nullptr, 0));

  // An empty value name is refused, even though the default value was set just above.
  EXPECT_FALSE(key.DeleteValue(L""));
  EXPECT_TRUE(key.RemoveValue(L"count"));
  // The second delete finds nothing, which shows that RemoveValue really removed count.
  EXPECT_FALSE(key.DeleteValue(L"count"));
  EXPECT_TRUE(key.Flush());
}

TEST(RegistryKey, SaveAndRestore) {
  kit::TempWorld world;
  std::wstring hive = Utf8ToWide(world.Path("partner.hive"));
  RegistryKey key;
  ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, kRegistryKey, false, true));
  ASSERT_TRUE(key.SetString(L"saved", L"before"));
  EXPECT_TRUE(key.SaveToFile(hive));
  EXPECT_FALSE(key.SaveToFile(L""));
  ASSERT_TRUE(key.SetString(L"saved", L"after"));
  // Restoring puts back the saved values, so saved reads before again.
  EXPECT_TRUE(key.RestoreFromFile(hive));
  std::wstring value;
  EXPECT_TRUE(key.GetString(L"saved", value));
  EXPECT_EQ(value, L"before");
  RegistryKey closed;
  // A key that was never opened can neither save, restore nor flush.
  EXPECT_FALSE(closed.SaveToFile(hive));
  EXPECT_FALSE(closed.RestoreFromFile(hive));
  EXPECT_FALSE(closed.Flush());
}

TEST(RegistryValues, OneCallReadsAndWrites) {
  kit::TempWorld world;
  const std::wstring text = L"1.2.3";
  EXPECT_TRUE(RegWriteValue(HKEY_LOCAL_MACHINE, L"SOFTWARE\\DvTest", L"Version", REG_SZ,
                            reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)), KEY_WOW64_64KEY));
  wchar_t buffer[16] = {};
  EXPECT_TRUE(RegReadValue(HKEY_LOCAL_MACHINE, L"SOFTWARE\\DvTest", L"Version", REG_SZ, reinterpret_cast<BYTE*>(buffer),
                           sizeof buffer, KEY_WOW64_64KEY));
  EXPECT_EQ(std::wstring(buffer), text);
  wchar_t small[3] = {};
  // small holds three wide characters, fewer than the six that 1.2.3 and its terminator need, so
  // the read fails.
  EXPECT_FALSE(RegReadValue(HKEY_LOCAL_MACHINE, L"SOFTWARE\\DvTest", L"Version", REG_SZ, reinterpret_cast<BYTE*>(small),
                            sizeof small, KEY_WOW64_64KEY));  // longer than size
  EXPECT_FALSE(RegReadValue(HKEY_LOCAL_MACHINE, L"SOFTWARE\\DvTest", L"Missing", REG_SZ,
                            reinterpret_cast<BYTE*>(buffer), sizeof buffer, KEY_WOW64_64KEY));

  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, L"Software\\DvTest", &key), ERROR_SUCCESS);
  EXPECT_TRUE(RegSetSzValue(key, L"name", std::wstring(511, L'n').c_str()));
  // RegSetSzValue takes at most 511 characters and refuses 512 or a null string; name2 is never
  // written, as the read below shows.
  EXPECT_FALSE(RegSetSzValue(key, L"name2", std::wstring(512, L'n').c_str()));
  EXPECT_FALSE(RegSetSzValue(key, L"name3", nullptr));
  RegCloseKey(key);
  RegistryKey reader;
  ASSERT_TRUE(reader.Open(HKEY_CURRENT_USER, L"Software\\DvTest", true, false));
  std::wstring value;
  EXPECT_TRUE(reader.GetString(L"name", value));
  EXPECT_EQ(value, std::wstring(511, L'n'));
  EXPECT_FALSE(reader.GetString(L"name2", value));
}

}  // namespace
}  // namespace GAMELAUNCHER
