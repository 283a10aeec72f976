/*
 * Fills HKLM\HARDWARE\DESCRIPTION\System\BIOS with REG_SZ values read from the DMI identity files
 * in the folder DmiIdFolder names. Any missing key along the way is added as volatile. The BIOS
 * values are cleared on every call, so a fact whose first line is now empty is dropped rather than
 * left with its old text.
 */
#include "internal/registry/hardware_keys.h"

#include <string>

#include "internal/files/device_files.h"
#include "internal/text/utf.h"
#include "internal/wmi/fact_sources.h"
#include "win32/registry.h"

namespace win32_impl {
namespace {

struct BiosValue {
  const wchar_t* name;
  const char* dmiFile;
};

// Pairs each BIOS value name with the file inside the DMI folder that it is read from.
constexpr BiosValue kBiosValues[] = {
    {L"BaseBoardManufacturer", "board_vendor"},
    {L"BaseBoardProduct", "board_name"},
    {L"BaseBoardVersion", "board_version"},
    {L"BIOSReleaseDate", "bios_date"},
    {L"BIOSVendor", "bios_vendor"},
    {L"BIOSVersion", "bios_version"},
    {L"SystemFamily", "product_family"},
    {L"SystemManufacturer", "sys_vendor"},
    {L"SystemProductName", "product_name"},
    {L"SystemSKU", "product_sku"},
    {L"SystemVersion", "product_version"},
};

// An existing key is reused whatever its volatility; only a missing one is added, as volatile.
RegistryNode& VolatileChild(RegistryNode& parent, const wchar_t* name) {
  RegistryNode* child = parent.FindChild(name);
  return child ? *child : parent.AddChild(name, true);
}

}  // namespace

void FillHardwareKeys(RegistryNode& machineRoot) {
  RegistryNode& hardware = VolatileChild(machineRoot, L"HARDWARE");
  RegistryNode& system = VolatileChild(VolatileChild(hardware, L"DESCRIPTION"), L"System");
  RegistryNode& bios = VolatileChild(system, L"BIOS");
  bios.values.clear();
  const std::string folder = DmiIdFolder();
  for (const BiosValue& entry : kBiosValues) {
    std::string fact = ReadFirstLine(folder + "/" + entry.dmiFile);
    if (fact.empty()) continue;
    RegistryValue value;
    value.name = entry.name;
    value.type = REG_SZ;
    // The text keeps its own terminating null, so readers get the REG_SZ data with its terminator.
    value.text = FromUtf8(fact) + L'\0';
    bios.SetValue(std::move(value));
  }
}

}  // namespace win32_impl
