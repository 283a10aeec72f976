// Devices: the physical drives opened with CreateFileW and asked with DeviceIoControl.
//
// "\\.\PhysicalDriveN" opens the N-th whole disk of the machine, counted from 0 in device-number
// order: the block devices of /sys/block with hardware behind them (a "device" entry), optical
// drives left out. DV_WIN32_DISKS lists them instead, each by its serial number, e.g.
// "S3Z9NB0K123456;WD-WCC4E1234567" (empty: no disks). Only OPEN_EXISTING opens a drive
// (ERROR_INVALID_PARAMETER otherwise); read or write access needs an elevated process (see
// win32/process_token.h), ERROR_ACCESS_DENIED otherwise, while access 0 queries the drive as any
// user. A drive handle carries no data: ReadFile and WriteFile refuse it. Other "\\.\" names are
// ERROR_FILE_NOT_FOUND.
#pragma once

#include "win32/files.h"

constexpr DWORD IOCTL_STORAGE_QUERY_PROPERTY = 0x002D1400;

enum STORAGE_PROPERTY_ID { StorageDeviceProperty = 0 };
enum STORAGE_QUERY_TYPE { PropertyStandardQuery = 0, PropertyExistsQuery = 1 };

struct STORAGE_PROPERTY_QUERY {
  STORAGE_PROPERTY_ID PropertyId;
  STORAGE_QUERY_TYPE QueryType;
  BYTE AdditionalParameters[1];
};

struct STORAGE_DESCRIPTOR_HEADER {
  DWORD Version;
  DWORD Size;
};

enum STORAGE_BUS_TYPE { BusTypeUnknown = 0 };

// The texts follow the record; an offset is 0 when the drive has no such text. Only the serial
// number is known here: vendor, product and revision are always 0, the bus type unknown.
struct STORAGE_DEVICE_DESCRIPTOR {
  DWORD Version;  // sizeof(STORAGE_DEVICE_DESCRIPTOR)
  DWORD Size;     // the whole answer, texts included
  BYTE DeviceType;
  BYTE DeviceTypeModifier;
  BOOLEAN RemovableMedia;
  BOOLEAN CommandQueueing;
  DWORD VendorIdOffset;
  DWORD ProductIdOffset;
  DWORD ProductRevisionOffset;
  DWORD SerialNumberOffset;
  STORAGE_BUS_TYPE BusType;
  DWORD RawPropertiesLength;
  BYTE RawDeviceProperties[1];
};

// IOCTL_STORAGE_QUERY_PROPERTY with StorageDeviceProperty is the one request: the standard query
// answers a STORAGE_DEVICE_DESCRIPTOR, the exists query only succeeds. An answer that does not
// fit is cut to the output size (at least a STORAGE_DESCRIPTOR_HEADER, else
// ERROR_INSUFFICIENT_BUFFER), its Size telling the whole; a text cut off has offset 0. Other
// requests are ERROR_INVALID_FUNCTION, other properties ERROR_NOT_SUPPORTED. bytesReturned is
// required; overlapped must be null.
BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, LPVOID inBuffer, DWORD inBufferSize, LPVOID outBuffer,
                     DWORD outBufferSize, LPDWORD bytesReturned, LPOVERLAPPED overlapped);
