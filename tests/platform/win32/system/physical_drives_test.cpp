// Physical drives: the disks found in /sys/block, opening "\\.\PhysicalDriveN" and the storage
// property query.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "internal/system/physical_drives.h"
#include "kit/temp_world.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

// A block device folder as the kernel shows it: its dev numbers, and a device entry when
// hardware stands behind it.
void AddBlock(const kit::TempWorld& world, const std::string& name, const std::string& dev, bool hardware,
              const std::string& deviceSerial = "", const std::string& ownSerial = "") {
  // dev holds "major:minor". The device folder is created only for hardware-backed entries, and
  // each serial file is written only when a serial is given.
  world.WriteFile("block/" + name + "/dev", dev + "\n");
  if (hardware) fs::create_directories(world.Path("block/" + name + "/device"));
  if (!deviceSerial.empty()) world.WriteFile("block/" + name + "/device/serial", deviceSerial);
  if (!ownSerial.empty()) world.WriteFile("block/" + name + "/serial", ownSerial);
}

TEST(PhysicalDrives, WholeDisksInDeviceNumberOrder) {
  kit::TempWorld world;
  // loop0 and zram0 have no device folder and are left out. sr0 has one but is not listed either,
  // which leaves four disks.
  AddBlock(world, "loop0", "7:0", false);
  AddBlock(world, "zram0", "253:0", false);
  AddBlock(world, "sr0", "11:0", true, "CDROM1");
  AddBlock(world, "nvme0n1", "259:0", true, "  S3Z9NB0K123456     \n");
  AddBlock(world, "vda", "254:0", true, "", "virtio-disk-7\n");
  AddBlock(world, "sdb", "8:16", true);
  AddBlock(world, "sda", "8:0", true);
  // Only sda is marked removable.
  world.WriteFile("block/sda/removable", "1\n");
  // The udev file is named b<major>:<minor>, here 8:16 for sdb. The serial taken from it is
  // ID_SERIAL_SHORT, not the longer ID_SERIAL.
  world.WriteFile("udev/b8:16",
                  "S:disk/by-id/ata-X\nE:ID_SERIAL=WDC_WD10-1_WD-WCC4E1234567\nE:ID_SERIAL_SHORT=WD-WCC4E1234567\n");

  std::vector<win32_impl::PhysicalDrive> drives =
      win32_impl::ReadPhysicalDrives(world.Path("block"), world.Path("udev"));
  // Drives come sorted by device number: sda 8:0, sdb 8:16, vda 254:0 and nvme0n1 259:0.
  ASSERT_EQ(drives.size(), 4u);
  EXPECT_EQ(drives[0].serial, "");  // sda: no serial anywhere
  EXPECT_TRUE(drives[0].removable);
  EXPECT_EQ(drives[1].serial, "WD-WCC4E1234567");  // sdb: from udev
  EXPECT_EQ(drives[2].serial, "virtio-disk-7");    // vda: the block device's own
  EXPECT_EQ(drives[3].serial, "S3Z9NB0K123456");   // nvme0n1: the device's, trimmed
  EXPECT_FALSE(drives[3].removable);
  // A missing block folder gives an empty list.
  EXPECT_TRUE(win32_impl::ReadPhysicalDrives(world.Path("nothing"), world.Path("udev")).empty());
}

// The descriptor answered for the drive, with the serial at its offset.
struct Answer {
  BOOL ok = FALSE;
  DWORD error = 0;
  DWORD returned = 0;
  STORAGE_DEVICE_DESCRIPTOR descriptor{};
  std::string serial;
};

// The out buffer has 8 extra bytes of 0xEE past the size passed, so the check at the end catches
// any write beyond outSize. Only as much of the descriptor as was asked for is copied. The serial
// is read as a C string at its offset, but only when the call succeeded and the offset is not
// zero.
Answer Query(HANDLE drive, DWORD outSize) {
  STORAGE_PROPERTY_QUERY query{StorageDeviceProperty, PropertyStandardQuery, {0}};
  std::vector<BYTE> out(outSize + 8, 0xEE);
  Answer answer;
  answer.ok = DeviceIoControl(drive, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, out.data(), outSize,
                              &answer.returned, nullptr);
  answer.error = GetLastError();
  std::memcpy(&answer.descriptor, out.data(), std::min<size_t>(outSize, sizeof answer.descriptor));
  if (answer.ok && answer.descriptor.SerialNumberOffset) {
    answer.serial = reinterpret_cast<const char*>(out.data() + answer.descriptor.SerialNumberOffset);
  }
  EXPECT_EQ(out[outSize], 0xEE);  // nothing past the buffer
  return answer;
}

TEST(PhysicalDrives, StoragePropertyQuery) {
  kit::TempWorld world;
  // Three disks are set, and the empty middle entry is drive 1, which has no serial.
  // DV_WIN32_ELEVATED set to 1 lets the drive open with read and write access.
  world.SetEnv("DV_WIN32_DISKS", "S3Z9NB0K123456;;WD-1");
  world.SetEnv("DV_WIN32_ELEVATED", "1");
  HANDLE drive = CreateFileW(L"\\\\.\\PhysicalDrive0", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(drive, INVALID_HANDLE_VALUE);

  Answer whole = Query(drive, 552);
  ASSERT_TRUE(whole.ok);
  EXPECT_EQ(whole.descriptor.Version, sizeof(STORAGE_DEVICE_DESCRIPTOR));
  // The 15 bytes past the fixed descriptor are the 14-character serial and its terminator.
  EXPECT_EQ(whole.descriptor.Size, sizeof(STORAGE_DEVICE_DESCRIPTOR) + 15);
  EXPECT_EQ(whole.returned, whole.descriptor.Size);
  EXPECT_EQ(whole.serial, "S3Z9NB0K123456");
  // No vendor string is given, so its offset stays zero.
  EXPECT_EQ(whole.descriptor.VendorIdOffset, 0u);

  Answer cut = Query(drive, sizeof(STORAGE_DEVICE_DESCRIPTOR) + 4);  // the serial does not fit
  ASSERT_TRUE(cut.ok);
  // The call still succeeds and fills the whole buffer. Size still reports the full length, and
  // the serial offset is zeroed because the serial is not among the returned bytes.
  EXPECT_EQ(cut.returned, sizeof(STORAGE_DEVICE_DESCRIPTOR) + 4);
  EXPECT_EQ(cut.descriptor.Size, whole.descriptor.Size);
  EXPECT_EQ(cut.descriptor.SerialNumberOffset, 0u);

  // The 8-byte header (Version and Size) alone is enough to learn the full size, but 7 bytes are
  // too few even for that.
  Answer header = Query(drive, sizeof(STORAGE_DESCRIPTOR_HEADER));
  ASSERT_TRUE(header.ok);
  EXPECT_EQ(header.descriptor.Size, whole.descriptor.Size);
  Answer tooSmall = Query(drive, 7);
  EXPECT_FALSE(tooSmall.ok);
  EXPECT_EQ(tooSmall.error, ERROR_INSUFFICIENT_BUFFER);

  DWORD returned = 0;
  // An exists query needs no output buffer and succeeds for the device property.
  STORAGE_PROPERTY_QUERY exists{StorageDeviceProperty, PropertyExistsQuery, {0}};
  EXPECT_TRUE(
      DeviceIoControl(drive, IOCTL_STORAGE_QUERY_PROPERTY, &exists, sizeof exists, nullptr, 0, &returned, nullptr));
  // The first field of the query is set to 5, a property id other than StorageDeviceProperty.
  BYTE other[12] = {5};  // another property
  EXPECT_FALSE(
      DeviceIoControl(drive, IOCTL_STORAGE_QUERY_PROPERTY, other, sizeof other, nullptr, 0, &returned, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  // An input shorter than STORAGE_PROPERTY_QUERY is rejected.
  EXPECT_FALSE(DeviceIoControl(drive, IOCTL_STORAGE_QUERY_PROPERTY, &exists, 8, nullptr, 0, &returned, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // A control code other than the property query is not supported on a drive handle.
  EXPECT_FALSE(DeviceIoControl(drive, 0x00070000, nullptr, 0, nullptr, 0, &returned, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FUNCTION);
  char data[4];
  EXPECT_FALSE(ReadFile(drive, data, sizeof data, &returned, nullptr));  // a drive handle carries no data
  ASSERT_TRUE(CloseHandle(drive));
  // After CloseHandle, the same handle value fails as invalid.
  EXPECT_FALSE(
      DeviceIoControl(drive, IOCTL_STORAGE_QUERY_PROPERTY, &exists, sizeof exists, nullptr, 0, &returned, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

  // Forward slashes, lowercase letters and zero access are also accepted.
  HANDLE second = CreateFileW(L"//./physicaldrive1", 0, 0, nullptr, OPEN_EXISTING, 0, nullptr);  // no serial
  ASSERT_NE(second, INVALID_HANDLE_VALUE);
  Answer none = Query(second, 552);
  ASSERT_TRUE(none.ok);
  EXPECT_EQ(none.descriptor.SerialNumberOffset, 0u);
  // Without a serial, the answer is just the fixed descriptor.
  EXPECT_EQ(none.returned, sizeof(STORAGE_DEVICE_DESCRIPTOR));
  CloseHandle(second);

  std::string file = world.WriteFile("plain.txt", "x");
  HANDLE plain =
      CreateFileW(std::wstring(file.begin(), file.end()).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(plain, INVALID_HANDLE_VALUE);
  // The property query on an ordinary file handle fails with ERROR_INVALID_FUNCTION, not with an
  // invalid-handle error.
  EXPECT_FALSE(
      DeviceIoControl(plain, IOCTL_STORAGE_QUERY_PROPERTY, &exists, sizeof exists, nullptr, 0, &returned, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FUNCTION);
  CloseHandle(plain);
}

TEST(PhysicalDrives, OpeningRules) {
  kit::TempWorld world;
  // Two disks are set, so drives 0 and 1 exist. Without elevation, only opens that ask for zero
  // access succeed.
  world.SetEnv("DV_WIN32_DISKS", "A1;B2");
  world.SetEnv("DV_WIN32_ELEVATED", "0");
  struct Case {
    const wchar_t* name;
    DWORD access;
    DWORD disposition;
    DWORD error;  // ERROR_SUCCESS: opens
  } cases[] = {
      {L"\\\\.\\PhysicalDrive1", 0, OPEN_EXISTING, ERROR_SUCCESS},
      {L"\\\\.\\PhysicalDrive1", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},  // not elevated
      {L"\\\\.\\PhysicalDrive2", 0, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
      {L"\\\\.\\PhysicalDrive", 0, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
      {L"\\\\.\\PhysicalDrive-1", 0, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
      {L"\\\\.\\PhysicalDrive0x", 0, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
      {L"\\\\.\\C:", 0, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
      {L"\\\\.\\", 0, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
      {L"\\\\.\\PhysicalDrive0", 0, CREATE_ALWAYS, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    HANDLE drive = CreateFileW(c.name, c.access, FILE_SHARE_READ, nullptr, c.disposition, 0, nullptr);
    // An open that succeeds counts as ERROR_SUCCESS, so each case compares a single value, and the
    // handle is closed at once.
    EXPECT_EQ(drive == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS, c.error) << c.name;
    if (drive != INVALID_HANDLE_VALUE) CloseHandle(drive);
  }
  // An empty disk list means that not even drive 0 exists.
  world.SetEnv("DV_WIN32_DISKS", "");
  EXPECT_EQ(CreateFileW(L"\\\\.\\PhysicalDrive0", 0, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

}  // namespace
