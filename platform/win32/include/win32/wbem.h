// WMI, the machine's management classes, through the locator that CoCreateInstance makes for
// CLSID_WbemLocator. One namespace, ROOT\CIMV2, and WQL queries of the form
// "SELECT * FROM <class>"; each query reads the machine's facts anew when it runs. The classes:
//
//   Win32_ComputerSystem  Manufacturer, Model, PCSystemType (uint16, from the SMBIOS chassis type)
//   Win32_BIOS            Manufacturer, ReleaseDate (datetime), SerialNumber
//   Win32_BaseBoard       Name, Manufacturer, Product, Version, SerialNumber
//   Win32_OperatingSystem Caption, BuildNumber, Version, InstallDate, OSArchitecture,
//                         RegisteredUser, SerialNumber
//   Win32_Processor       Name, Description, Manufacturer, NumberOfCores, NumberOfLogicalProcessors,
//                         ThreadCount, MaxClockSpeed (uint32 each, MHz for the clock); one object
//                         per processor package
//   Win32_PhysicalMemory  Name, Manufacturer, SerialNumber, Speed (uint32), Capacity (uint64)
//   Win32_DiskDrive       Caption, PNPDeviceID, SerialNumber, Size (uint64)
//   Win32_VideoController Name, PNPDeviceID, AdapterRAM (uint32)
//   Win32_NetworkAdapter  Name, Description, Manufacturer, MACAddress, AdapterType
//
// As WMI hands them over, strings and datetimes ("yyyymmddHHMMSS.mmmmmm+UUU") come as VT_BSTR,
// uint64 values as VT_BSTR decimal text, uint16 and uint32 values as VT_I4, and a value the machine
// does not tell as VT_NULL. Where the facts come from, and the settings that move each source for
// tests (a folder or file read instead):
//
//   computer system, BIOS, base board  /sys/class/dmi/id                DV_WIN32_DMI_ID
//   processors                         /proc/cpuinfo                    DV_WIN32_CPUINFO
//                                      /sys/devices/system/cpu (clock)  DV_WIN32_CPU_SYSFS
//   disk drives                        /sys/block                       DV_WIN32_BLOCK
//   operating system                   /etc/os-release (caption)        DV_WIN32_OS_RELEASE
//   memory modules                     /sys/firmware/dmi/entries        DV_WIN32_DMI_ENTRIES
//   video controllers                  the adapters of win32/dxgi.h     DV_WIN32_GPUS
//   network adapters                   those of win32/network_adapters.h DV_WIN32_ADAPTERS
//
// The operating system's version and build are the Windows version the stand-in reports
// (win32/os_version.h), its architecture that of win32/system_info.h and its registered user the
// user name. The memory modules' records (SMBIOS type 17) are readable by root only; for anyone
// else the class holds one module named "Physical Memory" whose capacity is the total physical
// memory (win32/system_info.h), with the other properties null. Serial numbers in /sys/class/dmi/id
// are root's too, and null otherwise. A video controller's AdapterRAM stops at 0xFFF00000, as on
// Windows, and is null when the driver tells no video memory; its PNPDeviceID is
// "PCI\VEN_vvvv&DEV_dddd&SUBSYS_ssssssss&REV_rr". A disk drive's PNPDeviceID is "BLOCK\" and the
// kernel's name of the disk in capitals ("BLOCK\NVME0N1"), its Caption the device's model.
#pragma once

#include "win32/com_objects.h"
#include "win32/oleauto.h"

using CIMTYPE = LONG;
constexpr CIMTYPE CIM_SINT32 = 3;
constexpr CIMTYPE CIM_STRING = 8;
constexpr CIMTYPE CIM_BOOLEAN = 11;
constexpr CIMTYPE CIM_UINT16 = 18;
constexpr CIMTYPE CIM_UINT32 = 19;
constexpr CIMTYPE CIM_UINT64 = 21;
constexpr CIMTYPE CIM_DATETIME = 101;

constexpr HRESULT WBEM_S_NO_ERROR = 0;
constexpr HRESULT WBEM_S_FALSE = 1;
constexpr HRESULT WBEM_E_FAILED = static_cast<HRESULT>(0x80041001);
constexpr HRESULT WBEM_E_NOT_FOUND = static_cast<HRESULT>(0x80041002);
constexpr HRESULT WBEM_E_INVALID_PARAMETER = static_cast<HRESULT>(0x80041008);
constexpr HRESULT WBEM_E_INVALID_NAMESPACE = static_cast<HRESULT>(0x8004100E);
constexpr HRESULT WBEM_E_INVALID_CLASS = static_cast<HRESULT>(0x80041010);
constexpr HRESULT WBEM_E_INVALID_QUERY = static_cast<HRESULT>(0x80041017);
constexpr HRESULT WBEM_E_INVALID_QUERY_TYPE = static_cast<HRESULT>(0x80041018);
constexpr HRESULT WBEM_E_LOCAL_CREDENTIALS = static_cast<HRESULT>(0x80041064);

constexpr LONG WBEM_FLAG_RETURN_IMMEDIATELY = 0x10;
constexpr LONG WBEM_FLAG_FORWARD_ONLY = 0x20;
constexpr LONG WBEM_INFINITE = -1;

inline constexpr CLSID CLSID_WbemLocator = {
    0x4590F811, 0x1D3A, 0x11D0, {0x89, 0x1F, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};
inline constexpr IID IID_IWbemLocator = {0xDC12A687, 0x737F, 0x11CF, {0x88, 0x4D, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};
inline constexpr IID IID_IWbemServices = {0x9556DC99, 0x828C, 0x11CF, {0xA3, 0x7E, 0x00, 0xAA, 0x00, 0x32, 0x40, 0xC7}};
inline constexpr IID IID_IEnumWbemClassObject = {
    0x027947E1, 0xD731, 0x11CE, {0xA3, 0x57, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};
inline constexpr IID IID_IWbemClassObject = {
    0xDC12A681, 0x737F, 0x11CF, {0x88, 0x4D, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};

// Call contexts are never made here: every context argument is null.
struct IWbemContext;

struct IWbemClassObject : IUnknown {
  // The property's value into *value (overwritten, not cleared first; the caller clears it) and
  // its CIM type into *type, each when not null. Names match without case. WBEM_E_NOT_FOUND for a
  // property the class does not have; WBEM_E_INVALID_PARAMETER for a null name or flags other
  // than 0. flavor, when given, is set to 0.
  virtual HRESULT Get(LPCWSTR name, LONG flags, VARIANT* value, CIMTYPE* type, LONG* flavor) = 0;

 protected:
  ~IWbemClassObject() = default;
};

struct IEnumWbemClassObject : IUnknown {
  // Up to count next objects, each referenced for the caller; *returned says how many.
  // WBEM_S_NO_ERROR when all count came, WBEM_S_FALSE when fewer (the end was reached). The
  // objects are there already, so the timeout never runs out. WBEM_E_INVALID_PARAMETER for a null
  // array or count pointer.
  virtual HRESULT Next(LONG timeout, ULONG count, IWbemClassObject** objects, ULONG* returned) = 0;

 protected:
  ~IEnumWbemClassObject() = default;
};

struct IWbemServices : IUnknown {
  // language "WQL" (without case; else WBEM_E_INVALID_QUERY_TYPE) and a query
  // "SELECT * FROM <class>" (keywords without case; else WBEM_E_INVALID_QUERY). A class not
  // listed above is WBEM_E_INVALID_CLASS. flags: WBEM_FLAG_RETURN_IMMEDIATELY and
  // WBEM_FLAG_FORWARD_ONLY, others are WBEM_E_INVALID_PARAMETER. Texts are read up to their
  // terminator. *enumerator is null on every failure.
  virtual HRESULT ExecQuery(const BSTR language, const BSTR query, LONG flags, IWbemContext* context,
                            IEnumWbemClassObject** enumerator) = 0;

 protected:
  ~IWbemServices() = default;
};

struct IWbemLocator : IUnknown {
  // The namespace "ROOT\CIMV2" (without case, either separator, optionally after "\\.\");
  // another is WBEM_E_INVALID_NAMESPACE. A user or password is WBEM_E_LOCAL_CREDENTIALS, as for
  // any local connection. The locale, security flags and authority change nothing.
  // WBEM_E_INVALID_PARAMETER for a null namespace or out pointer.
  virtual HRESULT ConnectServer(const BSTR networkResource, const BSTR user, const BSTR password, const BSTR locale,
                                LONG securityFlags, const BSTR authority, IWbemContext* context,
                                IWbemServices** services) = 0;

 protected:
  ~IWbemLocator() = default;
};
