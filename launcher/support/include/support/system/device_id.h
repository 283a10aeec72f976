// The machine's device id and the texts it is made of.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// 32 lower-case hex digits: the MD5 of GetCpuIdText followed by the MAC text of the first Ethernet
// adapter. A machine without one uses a GUID text instead, made once and kept for the current user
// (HKEY_CURRENT_USER "Software\dvLauncher" value "device_guid"), so the id stays the same across
// calls and runs.
void GetDeviceId(std::string& out);
// Always "": the processor is not part of the id.
std::string GetCpuIdText();
// The address of the first Ethernet adapter with a 6-byte address as "%02X:%02X:..."; false when
// there is none or the adapters cannot be listed.
bool GetMacAddress(std::string& out);
// "" for an empty text; else the MD5 of the text up to its first zero byte, in lower-case hex.
std::string Md5Hex(std::string text);
// Texts of a static block that nothing fills: both "".
std::string GetStaticTextLong();
std::string GetStaticTextShort();

}  // namespace GAMELAUNCHER
