// The hardware report's WMI client: one connection to ROOT\CIMV2 and one query per class. It runs
// on the thread that connected it, which has initialised COM for an apartment thread and
// uninitialises COM only after the client is gone.
//
// A failure is a value: Connect gives no client, and a query operation answers false. The client's
// error text then holds what went wrong, each message followed by the HRESULT in lower-case hex and
// a line break ("Could not connect. Error code = 0x8004100e\n"). After a failed query the client has
// let its interfaces go, and every later query answers false at once.
//
// Diagnostics go to the standard output: the line "Connected to ROOT\CIMV2 WMI namespace" when
// connected, and each processor's clock in GHz with two decimals.
#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "report/sysinfo/hardware_records.h"
#include "windows.h"

namespace GAMELAUNCHER {

class WmiClient {
 public:
  // Null on failure, with errorText set to the client's error text.
  static std::unique_ptr<WmiClient> Connect(std::string& errorText);
  ~WmiClient();
  WmiClient(const WmiClient&) = delete;
  WmiClient& operator=(const WmiClient&) = delete;

  // The objects of "SELECT * FROM <className>", referenced for the caller; null on failure.
  IEnumWbemClassObject* Query(const std::wstring& className);

  // A single-object class: each object overwrites the record, so the last one counts.
  bool GetBios(BiosInfo& out);
  bool GetBaseBoard(BaseBoardInfo& out);
  bool GetComputerSystem(ComputerSystemInfo& out);
  bool GetOperatingSystem(OsInfo& out);
  // A list class: one record per object, in enumeration order, appended to out. The disk drives
  // and memory modules also add each entry's whole GiB to total.
  bool GetVideoControllers(std::vector<VideoControllerInfo>& out);
  bool GetProcessors(std::vector<ProcessorInfo>& out);
  bool GetNetworkAdapters(std::vector<NetworkAdapterInfo>& out);
  bool GetDiskDrives(std::vector<DiskDriveInfo>& out, std::uint64_t& totalGb);
  bool GetPhysicalMemory(std::vector<MemoryModuleInfo>& out, std::uint64_t& totalGb);

  // In order: computer system, touch device, operating system, video controllers, monitors, disk
  // drives with their total, free disk space, memory with its total, processors. Stops at the
  // first failed query.
  bool CollectAll(HardwareInfo& info);

  std::string errorText() const { return errors_.str(); }

 private:
  WmiClient() = default;
  // Appends the message and the HRESULT to the error text.
  void Fail(const char* message, HRESULT result);
  void ReleaseInterfaces();
  // Calls read for each object of the class, releasing each after use.
  template <typename Read>
  bool ForEachObject(const wchar_t* className, Read read);

  IWbemLocator* locator_ = nullptr;
  IWbemServices* services_ = nullptr;
  std::ostringstream errors_;
};

}  // namespace GAMELAUNCHER
