// Win32_ComputerSystem, Win32_BIOS and Win32_BaseBoard, from the SMBIOS tables as the kernel
// shows them in /sys/class/dmi/id.
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "internal/files/device_files.h"
#include "internal/wmi/fact_sources.h"
#include "internal/wmi/wmi_classes.h"

namespace win32_impl {
namespace {

std::string Dmi(const char* name) { return ReadFirstLine(DmiIdFolder() + "/" + name); }

// WMI's PCSystemType for an SMBIOS chassis type: 1 desktop, 2 mobile, 4 enterprise server,
// 0 unspecified.
std::uint16_t PcSystemType(const std::string& chassis) {
  if (chassis.empty() || chassis.find_first_not_of("0123456789") != std::string::npos) return 0;
  switch (std::atoi(chassis.c_str())) {
    case 3:   // desktop
    case 4:   // low-profile desktop
    case 5:   // pizza box
    case 6:   // mini tower
    case 7:   // tower
    case 13:  // all in one
    case 15:  // space-saving
    case 16:  // lunch box
    case 24:  // sealed-case PC
    case 35:  // mini PC
    case 36:  // stick PC
      return 1;
    case 8:   // portable
    case 9:   // laptop
    case 10:  // notebook
    case 11:  // hand held
    case 14:  // sub notebook
    case 30:  // tablet
    case 31:  // convertible
    case 32:  // detachable
      return 2;
    case 17:  // main server chassis
    case 23:  // rack mount chassis
    case 25:  // multi-system chassis
    case 28:  // blade
    case 29:  // blade enclosure
      return 4;
    default:
      return 0;
  }
}

// "MM/DD/YYYY" as a CIM datetime; "" when it is not such a date.
std::string CimDate(const std::string& date) {
  unsigned month = 0;
  unsigned day = 0;
  unsigned year = 0;
  char end = 0;
  if (std::sscanf(date.c_str(), "%2u/%2u/%4u%c", &month, &day, &year, &end) != 3 || month < 1 || month > 12 ||
      day < 1 || day > 31 || year < 1000) {
    return "";
  }
  char text[32];
  std::snprintf(text, sizeof text, "%04u%02u%02u000000.000000+000", year, month, day);
  return text;
}

}  // namespace

std::vector<WmiObject> ComputerSystemObjects() {
  return {{
      TextProperty(L"Manufacturer", Dmi("sys_vendor")),
      TextProperty(L"Model", Dmi("product_name")),
      Uint16Property(L"PCSystemType", PcSystemType(Dmi("chassis_type"))),
  }};
}

std::vector<WmiObject> BiosObjects() {
  return {{
      TextProperty(L"Manufacturer", Dmi("bios_vendor")),
      DateProperty(L"ReleaseDate", CimDate(Dmi("bios_date"))),
      TextProperty(L"SerialNumber", Dmi("product_serial")),
  }};
}

std::vector<WmiObject> BaseBoardObjects() {
  return {{
      TextProperty(L"Name", "Base Board"),
      TextProperty(L"Manufacturer", Dmi("board_vendor")),
      TextProperty(L"Product", Dmi("board_name")),
      TextProperty(L"Version", Dmi("board_version")),
      TextProperty(L"SerialNumber", Dmi("board_serial")),
  }};
}

}  // namespace win32_impl
