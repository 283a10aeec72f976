/*
 * Reads a physical drive's serial number through a storage property query and turns it into text
 * or a small number. QueryDriveSerial opens \\.\PhysicalDriveN, asks for the standard device
 * descriptor and copies the serial out of the reply. Its three answers let each caller choose its
 * own failure values.
 */
#include "support/system/disk_serial.h"

#include <cstddef>
#include <cstring>

#include "support/system/owned_handle.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

enum class DriveAnswer { Serial, NotOpened, NotAnswered };

// The serial text of the drive's device descriptor, read only within the answer buffer; "" when
// the descriptor has no serial (offset 0).
DriveAnswer QueryDriveSerial(int index, DWORD access, std::string& serial) {
  std::wstring name = L"\\\\.\\PhysicalDrive" + std::to_wstring(index);
  const OwnedHandle drive(CreateFileW(name.c_str(), access, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!drive) return DriveAnswer::NotOpened;
  STORAGE_PROPERTY_QUERY query{StorageDeviceProperty, PropertyStandardQuery, {0}};
  char buffer[552] = {};
  DWORD returned = 0;
  if (!DeviceIoControl(drive.get(), IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, buffer, sizeof buffer,
                       &returned, nullptr)) {
    return DriveAnswer::NotAnswered;
  }
  DWORD offset = 0;
  // The offset is copied with memcpy from its place in the descriptor, so the byte buffer needs no
  // alignment for the field.
  std::memcpy(&offset, buffer + offsetof(STORAGE_DEVICE_DESCRIPTOR, SerialNumberOffset), sizeof offset);
  serial.clear();
  // Offset 0 means there is no serial. strnlen stops at the buffer's end, so an unterminated
  // serial is cut there.
  if (offset != 0 && offset < sizeof buffer) {
    serial.assign(buffer + offset, strnlen(buffer + offset, sizeof buffer - offset));
  }
  return DriveAnswer::Serial;
}

}  // namespace

std::string GetPhysicalDriveSerial(int index) {
  std::string serial;
  switch (QueryDriveSerial(index, GENERIC_READ | GENERIC_WRITE, serial)) {
    case DriveAnswer::NotOpened:
      return "-1";
    case DriveAnswer::NotAnswered:
      return "-2";
    case DriveAnswer::Serial:
      break;
  }
  return serial;
}

int GetDiskSerialCode() {
  // A failed COM start yields 1, the same as an unanswered query.
  if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return 1;
  std::string serial;
  DriveAnswer answer = QueryDriveSerial(0, 0, serial);  // a query needs no access to the data
  CoUninitialize();
  if (answer == DriveAnswer::NotOpened) return 0;
  if (answer == DriveAnswer::NotAnswered) return 1;
  auto code = [&serial](std::size_t i) {
    return i < serial.size() ? static_cast<int>(static_cast<signed char>(serial[i])) : 0;
  };
  // Takes characters 18 and 19 as signed bytes, with 0 for any position past the end. For example,
  // '4' (52) and '7' (55) give 52 * 1000 + 55 = 52055.
  return code(18) * 1000 + code(19);
}

}  // namespace GAMELAUNCHER
