/*
 * Maps a WMI class name, matched without case, to the function that builds its objects.
 * QueryWmiClass fills objects only on a match and returns false otherwise.
 */
#include "internal/wmi/wmi_classes.h"

#include "internal/text/utf.h"

namespace win32_impl {
namespace {

struct ServedClass {
  const wchar_t* name;
  std::vector<WmiObject> (*objects)();
};

// Each query calls the builder anew, so the objects describe the machine at query time. The first
// entry whose name matches wins.
const ServedClass kClasses[] = {
    {L"Win32_ComputerSystem", ComputerSystemObjects}, {L"Win32_BIOS", BiosObjects},
    {L"Win32_BaseBoard", BaseBoardObjects},           {L"Win32_OperatingSystem", OperatingSystemObjects},
    {L"Win32_Processor", ProcessorObjects},           {L"Win32_PhysicalMemory", PhysicalMemoryObjects},
    {L"Win32_DiskDrive", DiskDriveObjects},           {L"Win32_VideoController", VideoControllerObjects},
    {L"Win32_NetworkAdapter", NetworkAdapterObjects},
};

}  // namespace

bool QueryWmiClass(const std::wstring& className, std::vector<WmiObject>& objects) {
  std::wstring folded = FoldCase(className);
  for (const ServedClass& served : kClasses) {
    if (FoldCase(served.name) == folded) {
      objects = served.objects();
      return true;
    }
  }
  return false;
}

}  // namespace win32_impl
