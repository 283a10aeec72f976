/*
 * Implements GetAdaptersAddresses from the adapter list that ReadAdapters returns. It lays out a
 * linked list of IP_ADAPTER_ADDRESSES records, with their name strings, unicast entries and socket
 * addresses, in one caller buffer. Lay runs twice with the same inputs. The first call has a null
 * base, and the size it returns is the need. The second call writes into the caller's buffer.
 * Every link is an arena offset turned into a pointer against the base, so both passes must
 * reserve in the same order.
 */
#include <netinet/in.h>

#include <cstring>
#include <string>

#include "internal/system/adapter_facts.h"
#include "internal/system/buffer_arena.h"
#include "internal/text/utf.h"
#include "win32/error.h"
#include "win32/network_adapters.h"

using namespace win32_impl;

namespace {

// Every family other than AF_INET gets the IPv6 size, so the length is right only for those two
// families.
size_t SocketAddressSize(const AdapterAddress& address) {
  return address.address.ss_family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
}

// Stores the text with its terminating zero and returns its offset. An empty string still takes
// one wchar_t, so the field it feeds points at an empty string rather than being null.
size_t PlaceText(BufferArena& arena, const std::wstring& text) {
  size_t offset = arena.Reserve((text.size() + 1) * sizeof(wchar_t), alignof(wchar_t));
  arena.Write(offset, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  return offset;
}

// Lays the adapters out; returns the bytes they take.
size_t Lay(const std::vector<AdapterFacts>& adapters, ULONG family, ULONG flags, unsigned char* base) {
  BufferArena arena(base);
  std::vector<size_t> records;
  // All adapter records are reserved before any of their strings. This puts them in one block, so
  // record i+1's offset is known when record i's Next is set. It also puts the first record at the
  // start of the buffer, which the caller reads as the list head.
  for (size_t i = 0; i < adapters.size(); ++i) records.push_back(arena.Reserve(sizeof(IP_ADAPTER_ADDRESSES)));
  for (size_t i = 0; i < adapters.size(); ++i) {
    const AdapterFacts& adapter = adapters[i];
    // The record is built on the stack and copied into its slot only at the end, because
    // FirstUnicastAddress is known only after its unicast entries are placed.
    IP_ADAPTER_ADDRESSES record{};
    record.Length = sizeof record;
    record.IfIndex = adapter.index;
    record.Ipv6IfIndex = adapter.index;
    record.Next = i + 1 < records.size() ? arena.PointerTo<IP_ADAPTER_ADDRESSES>(records[i + 1]) : nullptr;
    // The adapter name is stored as its narrow bytes with byte alignment, followed by a zero.
    size_t name = arena.Reserve(adapter.name.size() + 1, 1);
    arena.Write(name, adapter.name.c_str(), adapter.name.size() + 1);
    record.AdapterName = arena.PointerTo<char>(name);
    std::wstring wideName = FromUtf8(adapter.name);
    // DnsSuffix and, when GAA_FLAG_SKIP_FRIENDLY_NAME is set, FriendlyName point at empty strings
    // rather than being null. Description always holds the name.
    record.DnsSuffix = arena.PointerTo<WCHAR>(PlaceText(arena, L""));
    record.Description = arena.PointerTo<WCHAR>(PlaceText(arena, wideName));
    bool friendly = (flags & GAA_FLAG_SKIP_FRIENDLY_NAME) == 0;
    record.FriendlyName = arena.PointerTo<WCHAR>(PlaceText(arena, friendly ? wideName : std::wstring()));
    if (!adapter.physicalAddress.empty()) {
      std::memcpy(record.PhysicalAddress, adapter.physicalAddress.data(), adapter.physicalAddress.size());
    }
    record.PhysicalAddressLength = static_cast<ULONG>(adapter.physicalAddress.size());
    record.Mtu = adapter.mtu;
    record.IfType = adapter.type;
    // Any adapter not flagged up is reported as down; no other status is produced.
    record.OperStatus = adapter.up ? IfOperStatusUp : IfOperStatusDown;

    std::vector<const AdapterAddress*> chosen;
    // GAA_FLAG_SKIP_UNICAST leaves the list empty. AF_UNSPEC keeps addresses of every family, and
    // the other families keep only matching ones.
    if ((flags & GAA_FLAG_SKIP_UNICAST) == 0) {
      for (const AdapterAddress& address : adapter.addresses) {
        if (family == AF_UNSPEC || address.address.ss_family == family) chosen.push_back(&address);
      }
    }
    std::vector<size_t> unicasts;
    // The unicast entries are reserved as a block before their socket addresses, for the same
    // reason as the records, so each entry's Next can point at the following slot.
    for (size_t k = 0; k < chosen.size(); ++k) unicasts.push_back(arena.Reserve(sizeof(IP_ADAPTER_UNICAST_ADDRESS)));
    for (size_t k = 0; k < chosen.size(); ++k) {
      size_t bytes = SocketAddressSize(*chosen[k]);
      size_t socketAddress = arena.Reserve(bytes);
      arena.Write(socketAddress, &chosen[k]->address, bytes);
      IP_ADAPTER_UNICAST_ADDRESS unicast{};
      unicast.Length = sizeof unicast;
      unicast.Next = k + 1 < unicasts.size() ? arena.PointerTo<IP_ADAPTER_UNICAST_ADDRESS>(unicasts[k + 1]) : nullptr;
      unicast.Address.lpSockaddr = arena.PointerTo<sockaddr>(socketAddress);
      unicast.Address.iSockaddrLength = static_cast<INT>(bytes);
      unicast.ValidLifetime = 0xFFFFFFFF;
      unicast.PreferredLifetime = 0xFFFFFFFF;
      unicast.LeaseLifetime = 0xFFFFFFFF;
      unicast.OnLinkPrefixLength = chosen[k]->prefixLength;
      arena.Write(unicasts[k], &unicast, sizeof unicast);
    }
    // An adapter with no chosen addresses gets a null FirstUnicastAddress.
    record.FirstUnicastAddress = unicasts.empty() ? nullptr : arena.PointerTo<IP_ADAPTER_UNICAST_ADDRESS>(unicasts[0]);
    arena.Write(records[i], &record, sizeof record);
  }
  // After the null-base pass, this is the exact byte count the real pass will fill.
  return arena.used();
}

}  // namespace

// The reserved argument is ignored. On ERROR_BUFFER_OVERFLOW, *size receives the needed byte
// count. On success, *size is left unchanged.
ULONG GetAdaptersAddresses(ULONG family, ULONG flags, PVOID, PIP_ADAPTER_ADDRESSES addresses, PULONG size) {
  if (!size || (family != AF_UNSPEC && family != AF_INET && family != AF_INET6)) return ERROR_INVALID_PARAMETER;
  // The adapters are read once, so the measuring pass and the writing pass see the same list.
  std::vector<AdapterFacts> adapters = ReadAdapters();
  if (adapters.empty()) return ERROR_NO_DATA;
  size_t needed = Lay(adapters, family, flags, nullptr);
  // A null buffer is treated like a buffer that is too small, which lets callers query the size
  // first.
  if (!addresses || *size < needed) {
    *size = static_cast<ULONG>(needed);
    return ERROR_BUFFER_OVERFLOW;
  }
  Lay(adapters, family, flags, reinterpret_cast<unsigned char*>(addresses));
  return ERROR_SUCCESS;
}
