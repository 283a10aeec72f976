// The classes of ROOT\CIMV2 that the stand-in serves (see win32/wbem.h), each read from the
// machine, or from the settings' sources, when it is asked.
#pragma once

#include <string>
#include <vector>

#include "internal/wmi/wmi_object.h"

namespace win32_impl {

// False for a class the stand-in does not serve; names match without case.
bool QueryWmiClass(const std::wstring& className, std::vector<WmiObject>& objects);

std::vector<WmiObject> ComputerSystemObjects();
std::vector<WmiObject> BiosObjects();
std::vector<WmiObject> BaseBoardObjects();
std::vector<WmiObject> OperatingSystemObjects();
std::vector<WmiObject> ProcessorObjects();
std::vector<WmiObject> PhysicalMemoryObjects();
std::vector<WmiObject> DiskDriveObjects();
std::vector<WmiObject> VideoControllerObjects();
std::vector<WmiObject> NetworkAdapterObjects();

}  // namespace win32_impl
