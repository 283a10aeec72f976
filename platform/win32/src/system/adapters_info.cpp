/*
 * Implements GetAdaptersInfo with the same two-pass buffer layout, using IP_ADAPTER_INFO records.
 * Loopback adapters are left out. Each record carries only IPv4 addresses, as dotted text with a
 * mask derived from the prefix length. The first address sits inline in the record, and further
 * ones are chained from it as separate IP_ADDR_STRING entries in the buffer. Gateway, DHCP and
 * WINS fields are always filled with the all-zero placeholder text.
 */
#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>
#include <string>

#include "internal/system/adapter_facts.h"
#include "internal/system/buffer_arena.h"
#include "win32/error.h"
#include "win32/network_adapters.h"

using namespace win32_impl;

namespace {

// Placeholder text written wherever no address is known.
constexpr const char* kNoAddress = "0.0.0.0";

// Truncates to the fixed field and always ends it with a zero, so overlong text is cut rather than
// overrunning the field.
void SetText(IP_ADDRESS_STRING& field, const char* text) {
  std::strncpy(field.String, text, sizeof field.String - 1);
  field.String[sizeof field.String - 1] = '\0';
}

// Both fields are reset to the placeholder first, so a null address yields the placeholder for
// both, and a failed conversion keeps it. The address is read as sockaddr_in, so callers pass only
// AF_INET entries.
void SetAddress(IP_ADDR_STRING& entry, const AdapterAddress* address) {
  SetText(entry.IpAddress, kNoAddress);
  SetText(entry.IpMask, kNoAddress);
  if (!address) return;
  const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address->address);
  char text[INET_ADDRSTRLEN] = {};
  if (inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text)) SetText(entry.IpAddress, text);
  in_addr mask{};
  // The mask keeps the top prefixLength bits: prefix 24 gives ~0 << 8 = 0xFFFFFF00, shown as
  // 255.255.255.0. A prefix of 0 is handled apart because shifting a 32-bit value by 32 is
  // undefined.
  mask.s_addr = address->prefixLength == 0 ? 0 : htonl(~std::uint32_t{0} << (32 - address->prefixLength));
  if (inet_ntop(AF_INET, &mask, text, sizeof text)) SetText(entry.IpMask, text);
}

// The same truncate-and-terminate rule as SetText, for the plain char arrays of the record.
void CopyName(char* field, size_t size, const std::string& text) {
  std::strncpy(field, text.c_str(), size - 1);
  field[size - 1] = '\0';
}

size_t Lay(const std::vector<const AdapterFacts*>& adapters, unsigned char* base) {
  BufferArena arena(base);
  std::vector<size_t> records;
  // Records are reserved as one block first, so each Next can be set before later records are
  // written, and the first record lands at the buffer start.
  for (size_t i = 0; i < adapters.size(); ++i) records.push_back(arena.Reserve(sizeof(IP_ADAPTER_INFO)));
  for (size_t i = 0; i < adapters.size(); ++i) {
    const AdapterFacts& adapter = *adapters[i];
    IP_ADAPTER_INFO record{};
    record.Next = i + 1 < records.size() ? arena.PointerTo<IP_ADAPTER_INFO>(records[i + 1]) : nullptr;
    record.ComboIndex = adapter.index;
    record.Index = adapter.index;
    CopyName(record.AdapterName, sizeof record.AdapterName, adapter.name);
    // Description repeats the adapter name; no separate description is available here.
    CopyName(record.Description, sizeof record.Description, adapter.name);
    if (!adapter.physicalAddress.empty()) {
      std::memcpy(record.Address, adapter.physicalAddress.data(), adapter.physicalAddress.size());
    }
    record.AddressLength = static_cast<UINT>(adapter.physicalAddress.size());
    record.Type = adapter.type;

    std::vector<const AdapterAddress*> v4;
    for (const AdapterAddress& address : adapter.addresses) {
      if (address.address.ss_family == AF_INET) v4.push_back(&address);
    }
    SetAddress(record.IpAddressList, v4.empty() ? nullptr : v4[0]);
    // Further addresses hang off the first entry, each in its own place in the buffer.
    std::vector<size_t> more;
    // Slot more[k-1] holds address v4[k]. With three addresses there are two slots: v4[1] goes to
    // more[0] with Next at more[1], and v4[2] goes to more[1] with a null Next.
    for (size_t k = 1; k < v4.size(); ++k) more.push_back(arena.Reserve(sizeof(IP_ADDR_STRING)));
    for (size_t k = 1; k < v4.size(); ++k) {
      IP_ADDR_STRING entry{};
      SetAddress(entry, v4[k]);
      entry.Next = k < more.size() ? arena.PointerTo<IP_ADDR_STRING>(more[k]) : nullptr;
      arena.Write(more[k - 1], &entry, sizeof entry);
    }
    record.IpAddressList.Next = more.empty() ? nullptr : arena.PointerTo<IP_ADDR_STRING>(more[0]);
    for (IP_ADDR_STRING* unknown :
         {&record.GatewayList, &record.DhcpServer, &record.PrimaryWinsServer, &record.SecondaryWinsServer}) {
      SetAddress(*unknown, nullptr);
    }
    arena.Write(records[i], &record, sizeof record);
  }
  return arena.used();
}

}  // namespace

// Only a null size is rejected up front; a null buffer falls through to the size query below.
ULONG GetAdaptersInfo(PIP_ADAPTER_INFO adapterInfo, PULONG size) {
  if (!size) return ERROR_INVALID_PARAMETER;
  std::vector<AdapterFacts> adapters = ReadAdapters();
  std::vector<const AdapterFacts*> listed;
  for (const AdapterFacts& adapter : adapters) {
    // Pointers into adapters stay valid because that vector lives until both Lay calls are done.
    if (adapter.type != IF_TYPE_SOFTWARE_LOOPBACK) listed.push_back(&adapter);
  }
  if (listed.empty()) return ERROR_NO_DATA;
  size_t needed = Lay(listed, nullptr);
  if (!adapterInfo || *size < needed) {
    *size = static_cast<ULONG>(needed);
    return ERROR_BUFFER_OVERFLOW;
  }
  Lay(listed, reinterpret_cast<unsigned char*>(adapterInfo));
  return ERROR_SUCCESS;
}
