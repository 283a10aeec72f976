/*
 * Queries the local WMI ROOT\\CIMV2 namespace and fills the report's hardware and operating-system
 * records. Connect builds a client step by step and hands it out only if no step failed. Each
 * getter runs a SELECT * query through Query and ForEachObject, with a lambda that copies
 * properties using the wmi_properties readers. Any failure goes through Fail, which records a line
 * and releases both interfaces, so every later query on that client returns nothing and its
 * getters return false.
 */
#include "report/sysinfo/wmi_client.h"

#include <iomanip>
#include <iostream>

#include "report/sysinfo/free_disk_space.h"
#include "report/sysinfo/monitors.h"
#include "report/sysinfo/tablet_device.h"
#include "sysinfo/wmi_properties.h"

namespace GAMELAUNCHER {
namespace {

// A BSTR for the duration of one call.
class BstrText {
 public:
  // Passed as a temporary argument, the BSTR lasts until the end of the full call that uses it.
  // Copies are deleted so that it is freed once.
  explicit BstrText(const std::wstring& text) : text_(SysAllocString(text.c_str())) {}
  ~BstrText() { SysFreeString(text_); }
  BstrText(const BstrText&) = delete;
  BstrText& operator=(const BstrText&) = delete;
  operator BSTR() const { return text_; }

 private:
  BSTR text_;
};

}  // namespace

// Each step runs only after the ones before it succeeded. A failure at any step yields null, with
// the recorded text in errorText.
std::unique_ptr<WmiClient> WmiClient::Connect(std::string& errorText) {
  std::unique_ptr<WmiClient> client(new WmiClient());
  HRESULT result = CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT,
                                        RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr);
  if (FAILED(result) && result != RPC_E_TOO_LATE) {  // too late: another client set them already
    client->Fail("Failed to initialize security. Error code = 0x", result);
  } else if (FAILED(result = CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                                              reinterpret_cast<LPVOID*>(&client->locator_)))) {
    client->Fail("Failed to create IWbemLocator object. Err code = 0x", result);
  } else if (FAILED(result = client->locator_->ConnectServer(BstrText(L"ROOT\\CIMV2"), nullptr, nullptr, nullptr, 0,
                                                             nullptr, nullptr, &client->services_))) {
    client->Fail("Could not connect. Error code = 0x", result);
  } else {
    std::cout << "Connected to ROOT\\CIMV2 WMI namespace" << std::endl;
    // The blanket sets authentication and impersonation on the services proxy that every later
    // ExecQuery goes through.
    result = CoSetProxyBlanket(client->services_, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                               RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
    if (FAILED(result)) client->Fail("Could not set proxy blanket. Error code = 0x", result);
  }
  // The text is handed out on success as well, so an empty errorText goes with a returned client.
  errorText = client->errorText();
  if (!errorText.empty()) client.reset();
  return client;
}

WmiClient::~WmiClient() { ReleaseInterfaces(); }

// Appends the message and the HRESULT as unsigned hex, e.g. 0x80004005 ends the line with
// 80004005. std::dec restores decimal for the stream's next use. Releasing the interfaces makes
// the failure stick for the client's lifetime.
void WmiClient::Fail(const char* message, HRESULT result) {
  errors_ << message << std::hex << static_cast<std::uint32_t>(result) << std::dec << "\n";
  ReleaseInterfaces();
}

// Nulling after Release keeps a second call, such as Fail followed by the destructor, from
// releasing twice.
void WmiClient::ReleaseInterfaces() {
  if (services_) services_->Release();
  if (locator_) locator_->Release();
  services_ = nullptr;
  locator_ = nullptr;
}

// Returns null without recording anything once the client has failed. The flags ask for a
// forward-only enumerator that returns at once, so its objects can be walked only once.
IEnumWbemClassObject* WmiClient::Query(const std::wstring& className) {
  if (!services_) return nullptr;
  IEnumWbemClassObject* enumerator = nullptr;
  HRESULT result = services_->ExecQuery(BstrText(L"WQL"), BstrText(L"SELECT * FROM " + className),
                                        WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY, nullptr, &enumerator);
  if (FAILED(result)) {
    Fail("Query for xxx failed. Error code = 0x", result);  // the words stand as they are
    return nullptr;
  }
  return enumerator;
}

// Hands each object to read, which only borrows it: it is released right after. At the end Next
// returns the success code WBEM_S_FALSE with no object, so returned is checked too. Returns true
// even when the class has no objects.
template <typename Read>
bool WmiClient::ForEachObject(const wchar_t* className, Read read) {
  IEnumWbemClassObject* enumerator = Query(className);
  if (!enumerator) return false;
  IWbemClassObject* object = nullptr;
  ULONG returned = 0;
  while (SUCCEEDED(enumerator->Next(WBEM_INFINITE, 1, &object, &returned)) && returned == 1) {
    read(object);
    object->Release();
  }
  enumerator->Release();
  return true;
}

bool WmiClient::GetBios(BiosInfo& out) {
  // With several instances, each object overwrites the fields, so the last one's present
  // properties win. A property that is missing or of another type leaves the caller's value.
  return ForEachObject(L"Win32_BIOS", [&](IWbemClassObject* object) {
    ReadText(object, L"Manufacturer", out.manufacturer);
    ReadText(object, L"ReleaseDate", out.releaseDate);
    ReadText(object, L"SerialNumber", out.serialNumber);
  });
}

bool WmiClient::GetBaseBoard(BaseBoardInfo& out) {
  return ForEachObject(L"Win32_BaseBoard", [&](IWbemClassObject* object) {
    ReadText(object, L"Name", out.name);
    ReadText(object, L"Manufacturer", out.manufacturer);
    ReadText(object, L"Product", out.product);
    ReadText(object, L"Version", out.version);
    ReadText(object, L"SerialNumber", out.serialNumber);
  });
}

bool WmiClient::GetComputerSystem(ComputerSystemInfo& out) {
  return ForEachObject(L"Win32_ComputerSystem", [&](IWbemClassObject* object) {
    ReadText(object, L"Manufacturer", out.manufacturer);
    ReadText(object, L"Model", out.model);
    ReadInt32(object, L"PCSystemType", out.systemType);
  });
}

bool WmiClient::GetOperatingSystem(OsInfo& out) {
  return ForEachObject(L"Win32_OperatingSystem", [&](IWbemClassObject* object) {
    ReadText(object, L"Caption", out.caption);
    ReadText(object, L"BuildNumber", out.buildNumber);
    ReadText(object, L"Version", out.version);
    ReadText(object, L"InstallDate", out.installDate);
    ReadText(object, L"OSArchitecture", out.architecture);
    ReadText(object, L"RegisteredUser", out.registeredUser);
    ReadText(object, L"SerialNumber", out.serialNumber);
  });
}

// List getters append one record per object without clearing out.
bool WmiClient::GetVideoControllers(std::vector<VideoControllerInfo>& out) {
  return ForEachObject(L"Win32_VideoController", [&](IWbemClassObject* object) {
    VideoControllerInfo controller;
    ReadText(object, L"Name", controller.name);
    ReadText(object, L"PNPDeviceID", controller.deviceId);
    ReadUint32(object, L"AdapterRAM", controller.adapterRamBytes);
    out.push_back(std::move(controller));
  });
}

bool WmiClient::GetProcessors(std::vector<ProcessorInfo>& out) {
  return ForEachObject(L"Win32_Processor", [&](IWbemClassObject* object) {
    ProcessorInfo processor;
    ReadText(object, L"Name", processor.name);
    ReadText(object, L"Description", processor.description);
    ReadText(object, L"Manufacturer", processor.manufacturer);
    ReadInt32(object, L"NumberOfCores", processor.cores);
    ReadInt32(object, L"NumberOfLogicalProcessors", processor.logicalProcessors);
    ReadInt32(object, L"ThreadCount", processor.threads);
    // The clock is printed only when it was read, with two decimals: 3600 MHz prints 3.60.
    if (ReadGhz(object, L"MaxClockSpeed", processor.clockGhz)) {
      std::cout << std::fixed << std::setprecision(2) << processor.clockGhz << std::defaultfloat << std::endl;
    }
    out.push_back(std::move(processor));
  });
}

bool WmiClient::GetNetworkAdapters(std::vector<NetworkAdapterInfo>& out) {
  return ForEachObject(L"Win32_NetworkAdapter", [&](IWbemClassObject* object) {
    NetworkAdapterInfo adapter;
    ReadText(object, L"Name", adapter.name);
    ReadText(object, L"Description", adapter.description);
    ReadText(object, L"Manufacturer", adapter.manufacturer);
    ReadText(object, L"MACAddress", adapter.macAddress);
    ReadText(object, L"AdapterType", adapter.adapterType);
    out.push_back(std::move(adapter));
  });
}

// totalGb is added to, not reset, and sums sizes already rounded down to whole GiB: two drives of
// 1.5 GiB each add 2, not 3.
bool WmiClient::GetDiskDrives(std::vector<DiskDriveInfo>& out, std::uint64_t& totalGb) {
  return ForEachObject(L"Win32_DiskDrive", [&](IWbemClassObject* object) {
    DiskDriveInfo drive;
    ReadText(object, L"Caption", drive.caption);
    ReadText(object, L"PNPDeviceID", drive.deviceId);
    ReadText(object, L"SerialNumber", drive.serialNumber);
    ReadGib(object, L"Size", drive.sizeGb);
    totalGb += drive.sizeGb;
    out.push_back(std::move(drive));
  });
}

// As with disks, capacities are rounded down per module before they are added to the caller's
// totalGb.
bool WmiClient::GetPhysicalMemory(std::vector<MemoryModuleInfo>& out, std::uint64_t& totalGb) {
  return ForEachObject(L"Win32_PhysicalMemory", [&](IWbemClassObject* object) {
    MemoryModuleInfo module;
    ReadText(object, L"Name", module.name);
    ReadText(object, L"Manufacturer", module.manufacturer);
    ReadText(object, L"SerialNumber", module.serialNumber);
    ReadInt32(object, L"Speed", module.speed);
    ReadGib(object, L"Capacity", module.capacityGb);
    totalGb += module.capacityGb;
    out.push_back(std::move(module));
  });
}

// Stops at the first WMI getter that returns false, leaving info partly filled. The tablet,
// monitor and free-disk values do not affect the result.
bool WmiClient::CollectAll(HardwareInfo& info) {
  ComputerSystemInfo system;
  if (!GetComputerSystem(system)) return false;
  info.manufacturer = system.manufacturer;
  info.model = system.model;
  info.systemType = system.systemType;
  info.touchDevice = IsTabletDevice();
  if (!GetOperatingSystem(info.os) || !GetVideoControllers(info.videoControllers)) return false;
  info.monitors = GetMonitors();
  if (!GetDiskDrives(info.diskDrives, info.totalDiskGb)) return false;
  info.freeDiskMb = GetFreeDiskMb();
  return GetPhysicalMemory(info.memoryModules, info.totalMemoryGb) && GetProcessors(info.processors);
}

}  // namespace GAMELAUNCHER
