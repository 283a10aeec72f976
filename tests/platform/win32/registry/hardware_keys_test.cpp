// HKEY_LOCAL_MACHINE\HARDWARE\DESCRIPTION\System\BIOS: the SMBIOS facts of the DMI folder.
#include <gtest/gtest.h>

#include <string>

#include "kit/temp_world.h"
#include "windows.h"

namespace {

// The path is opened under HKEY_LOCAL_MACHINE; its values come from the folder the fixture points
// DV_WIN32_DMI_ID at.
const char* const kBiosKey = "HARDWARE\\DESCRIPTION\\System\\BIOS";

// The value's type and UTF-8 text through the A call, or the error code.
struct Read {
  LSTATUS status = ERROR_SUCCESS;
  DWORD type = 0;
  std::string text;
};

// Each call opens the key, reads one value into 256 bytes and closes the key again. The reported
// size includes the terminator, which is dropped; a size of 0 gives empty text.
Read ReadBiosValue(const char* name) {
  Read read;
  HKEY key = nullptr;
  read.status = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kBiosKey, 0, KEY_READ, &key);
  if (read.status != ERROR_SUCCESS) return read;
  char buffer[256] = {};
  DWORD size = sizeof buffer;
  read.status = RegQueryValueExA(key, name, nullptr, &read.type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  if (read.status == ERROR_SUCCESS) read.text.assign(buffer, size > 0 ? size - 1 : 0);  // without the terminator
  return read;
}

class HardwareKeysTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each file in the folder holds one fact. The blanks around the sys_vendor text and the line
    // ends are trimmed when read.
    world_.SetEnv("DV_WIN32_DMI_ID", world_.Path("dmi"));
    world_.WriteFile("dmi/sys_vendor", "  Dravon Systems \n");
    world_.WriteFile("dmi/product_name", "DV-1000 Pro\n");
    world_.WriteFile("dmi/bios_vendor", "Dravon BIOS\n");
    world_.WriteFile("dmi/bios_version", "1.07\n");
    // A file holding only a line end counts as no value.
    world_.WriteFile("dmi/product_family", "\n");
  }

  kit::TempWorld world_;
};

TEST_F(HardwareKeysTest, BiosValuesComeFromTheDmiFolder) {
  struct Case {
    const char* value;
    LSTATUS status;
    const char* text;
  };
  const Case cases[] = {
      {"SystemManufacturer", ERROR_SUCCESS, "Dravon Systems"},
      {"SystemProductName", ERROR_SUCCESS, "DV-1000 Pro"},
      {"BIOSVendor", ERROR_SUCCESS, "Dravon BIOS"},
      {"biosversion", ERROR_SUCCESS, "1.07"},
      {"SystemFamily", ERROR_FILE_NOT_FOUND, ""},      // an empty file
      {"BaseBoardProduct", ERROR_FILE_NOT_FOUND, ""},  // no file
  };
  // Value names match without case, as the lower-case "biosversion" shows.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Read read = ReadBiosValue(c.value);
    EXPECT_EQ(read.status, c.status);
    if (c.status == ERROR_SUCCESS) {
      EXPECT_EQ(read.type, REG_SZ);
      EXPECT_EQ(read.text, c.text);
    }
  }
}

TEST_F(HardwareKeysTest, EachReadSeesTheFolderAsItIsThen) {
  ASSERT_EQ(ReadBiosValue("SystemProductName").text, "DV-1000 Pro");
  // A program's write lands in the store, and the machine's facts still win at the next read.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kBiosKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  const wchar_t written[] = L"written";
  // The REG_SZ size passed includes the wide terminator.
  EXPECT_EQ(
      RegSetValueExW(key, L"SystemProductName", 0, REG_SZ, reinterpret_cast<const BYTE*>(written), sizeof written),
      ERROR_SUCCESS);
  RegCloseKey(key);
  world_.WriteFile("dmi/product_name", "DV-2000\n");
  world_.WriteFile("dmi/sys_vendor", "");
  EXPECT_EQ(ReadBiosValue("SystemProductName").text, "DV-2000");
  // Emptying the file makes the value missing at once.
  EXPECT_EQ(ReadBiosValue("SystemManufacturer").status, ERROR_FILE_NOT_FOUND);
}

}  // namespace
