// Win32_VideoController: the graphics adapters that DXGI lists.
#include <algorithm>
#include <cstdio>

#include "internal/system/graphics_adapters.h"
#include "internal/wmi/wmi_classes.h"

namespace win32_impl {
namespace {

// AdapterRAM is 32 bits wide; Windows shows larger video memories as this.
constexpr std::uint64_t kLargestAdapterRam = 0xFFF00000;

// Writes the adapter's ids as a PCI device path with fixed minimum hex widths. snprintf truncates
// rather than writing past the 64-byte buffer.
std::string DeviceId(const GraphicsAdapter& adapter) {
  char text[64];
  std::snprintf(text, sizeof text, "PCI\\VEN_%04X&DEV_%04X&SUBSYS_%08X&REV_%02X", adapter.vendorId, adapter.deviceId,
                adapter.subSysId, adapter.revision);
  return text;
}

}  // namespace

std::vector<WmiObject> VideoControllerObjects() {
  std::vector<WmiObject> objects;
  for (const GraphicsAdapter& adapter : GraphicsAdapters()) {
    std::optional<std::uint32_t> memory;
    // Zero dedicated memory leaves AdapterRAM null. Larger memories are capped, so 8 GiB becomes
    // 0xFFF00000.
    if (adapter.dedicatedMemory != 0) {
      memory = static_cast<std::uint32_t>(std::min(adapter.dedicatedMemory, kLargestAdapterRam));
    }
    objects.push_back({
        TextProperty(L"Name", adapter.description),
        TextProperty(L"PNPDeviceID", DeviceId(adapter)),
        Uint32Property(L"AdapterRAM", memory),
    });
  }
  return objects;
}

}  // namespace win32_impl
