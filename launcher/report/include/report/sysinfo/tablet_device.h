// Whether the machine says it is a touch device.
#pragma once

namespace GAMELAUNCHER {

// True only when HKEY_LOCAL_MACHINE "Software\Microsoft\Windows\Tablet PC" holds "IsTabletPC"
// and "DeviceKind" as REG_SZ texts whose leading digits are not 0. Another value type counts as
// missing.
bool IsTabletDevice();

}  // namespace GAMELAUNCHER
