/*
 * Builds a machine id as the hex MD5 of the CPU id text, which is empty here, followed by the
 * first Ethernet adapter's MAC address. When both are empty, a GUID kept under the current user's
 * registry key is hashed instead. That GUID is made and stored on first need, under a mutex so
 * that only one thread makes it. DigestHex turns any text into 32 hex characters.
 */
#include "support/system/device_id.h"

#include <mutex>
#include <vector>

#include "support/crypto/md5.h"
#include "support/system/registry_key.h"
#include "support/text/format.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr wchar_t kDeviceKey[] = L"Software\\dvLauncher";
constexpr wchar_t kDeviceGuidValue[] = L"device_guid";
constexpr ULONG kFirstAdapterBuffer = 648;

std::string NewGuidText() {
  GUID guid{};
  if (FAILED(CoCreateGuid(&guid))) return std::string();
  return FormatA("{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", static_cast<unsigned>(guid.Data1), guid.Data2,
                 guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                 guid.Data4[6], guid.Data4[7]);
}

// The GUID text kept for this machine's user, made on first need. A GUID made on every call would
// give the machine a new id each time.
std::string KeptGuidText() {
  static std::mutex mutex;  // one maker at a time in this process
  std::lock_guard<std::mutex> lock(mutex);
  RegistryKey key;
  // The key is opened writable and created when missing. If it cannot be opened, nothing is read
  // or stored, and every call returns a fresh GUID.
  bool open = key.Open(HKEY_CURRENT_USER, kDeviceKey, false, true);
  std::wstring stored;
  if (open && key.GetString(kDeviceGuidValue, stored) && !stored.empty()) return WideToUtf8(stored);
  std::string made = NewGuidText();
  // An empty GUID from a failed CoCreateGuid is never stored.
  if (open && !made.empty()) key.SetString(kDeviceGuidValue, Utf8ToWide(made));
  return made;
}

std::string DigestHex(const std::string& text) {
  unsigned char digest[16];
  Md5String(text.c_str(), digest);
  char hex[33];
  Md5DigestToHex(digest, hex);
  return hex;
}

}  // namespace

void GetDeviceId(std::string& out) {
  std::string mac;
  GetMacAddress(mac);
  std::string text = GetCpuIdText() + mac;
  if (text.empty()) text = KeptGuidText();
  out = DigestHex(text);
}

std::string GetCpuIdText() { return std::string(); }

bool GetMacAddress(std::string& out) {
  // On ERROR_BUFFER_OVERFLOW the first call has put the needed size in size, and the single retry
  // uses a buffer of that size.
  ULONG size = kFirstAdapterBuffer;
  std::vector<BYTE> buffer(size);
  ULONG status = GetAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(buffer.data()), &size);
  if (status == ERROR_BUFFER_OVERFLOW) {
    buffer.assign(size, 0);
    status = GetAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(buffer.data()), &size);
  }
  if (status != ERROR_SUCCESS) return false;
  // The Next links point into buffer. The first Ethernet adapter with a 6-byte address gives text
  // like "00:1A:2B:3C:4D:5E"; when none matches, out is left unchanged.
  for (auto* adapter = reinterpret_cast<const IP_ADAPTER_INFO*>(buffer.data()); adapter; adapter = adapter->Next) {
    if (adapter->Type != MIB_IF_TYPE_ETHERNET || adapter->AddressLength != 6) continue;
    const BYTE* a = adapter->Address;
    out = FormatA("%02X:%02X:%02X:%02X:%02X:%02X", a[0], a[1], a[2], a[3], a[4], a[5]);
    return true;
  }
  return false;
}

std::string Md5Hex(std::string text) { return text.empty() ? std::string() : DigestHex(text); }

std::string GetStaticTextLong() { return std::string(); }

std::string GetStaticTextShort() { return std::string(); }

}  // namespace GAMELAUNCHER
