/*
 * Answers DeviceIoControl for physical-drive handles, supporting only the storage-property query
 * for the device descriptor. The descriptor is built from the drive's removable flag and serial,
 * with the serial as a NUL-terminated string placed right after the fixed structure, and the
 * answer is cut to the caller's buffer.
 */
#include "win32/device_io.h"

#include <cstring>
#include <vector>

#include "internal/files/file_errors.h"
#include "internal/system/physical_drives.h"
#include "win32/error.h"

using namespace win32_impl;

namespace {

// The whole descriptor of the drive for an answer of outSize bytes: a serial that would be cut
// off is left out of it.
std::vector<BYTE> DescriptorOf(const PhysicalDrive& drive, DWORD outSize) {
  STORAGE_DEVICE_DESCRIPTOR descriptor{};
  descriptor.Version = sizeof descriptor;
  descriptor.Size = sizeof descriptor;
  descriptor.RemovableMedia = drive.removable;
  descriptor.BusType = BusTypeUnknown;
  if (!drive.serial.empty()) {
    // Size counts the serial and its terminator even when the serial is left out, so a short
    // buffer still learns the full length; a 5-character serial adds 6 bytes.
    descriptor.Size += static_cast<DWORD>(drive.serial.size() + 1);
    if (descriptor.Size <= outSize) descriptor.SerialNumberOffset = sizeof descriptor;
  }
  std::vector<BYTE> bytes(descriptor.Size, 0);
  std::memcpy(bytes.data(), &descriptor, sizeof descriptor);
  if (descriptor.SerialNumberOffset) {
    std::memcpy(&bytes[sizeof descriptor], drive.serial.c_str(), drive.serial.size() + 1);
  }
  return bytes;
}

}  // namespace

BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, LPVOID inBuffer, DWORD inBufferSize, LPVOID outBuffer,
                     DWORD outBufferSize, LPDWORD bytesReturned, LPOVERLAPPED overlapped) {
  // Zeroed first so that every failure below reports no bytes.
  if (bytesReturned) *bytesReturned = 0;
  auto object = FindHandle(device);
  if (!object) {
    SetInvalidHandleError();
    return FALSE;
  }
  auto drive = std::dynamic_pointer_cast<PhysicalDriveObject>(object);
  if (!drive || ioControlCode != IOCTL_STORAGE_QUERY_PROPERTY) return Fail(ERROR_INVALID_FUNCTION);
  if (overlapped || !bytesReturned || !inBuffer || inBufferSize < sizeof(STORAGE_PROPERTY_QUERY)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  // Read as plain numbers: the caller's bytes need not be a valid enumerator.
  DWORD property = 0;
  DWORD queryType = 0;
  std::memcpy(&property, inBuffer, sizeof property);
  std::memcpy(&queryType, static_cast<const BYTE*>(inBuffer) + sizeof property, sizeof queryType);
  if (property != StorageDeviceProperty) return Fail(ERROR_NOT_SUPPORTED);
  // An exists query only tells that the property is supported, and writes nothing.
  if (queryType == PropertyExistsQuery) return TRUE;
  if (queryType != PropertyStandardQuery) return Fail(ERROR_INVALID_PARAMETER);
  if (!outBuffer || outBufferSize < sizeof(STORAGE_DESCRIPTOR_HEADER)) return Fail(ERROR_INSUFFICIENT_BUFFER);

  std::vector<BYTE> answer = DescriptorOf(drive->drive(), outBufferSize);
  // Copies the smaller of the descriptor and the buffer; a buffer holding the header but not the
  // whole descriptor gets a cut copy whose Size still shows the full length.
  DWORD copied = answer.size() < outBufferSize ? static_cast<DWORD>(answer.size()) : outBufferSize;
  std::memcpy(outBuffer, answer.data(), copied);
  *bytesReturned = copied;
  return TRUE;
}
