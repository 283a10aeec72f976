// Network adapters with their physical and IP addresses (the IP helper's adapter queries).
//
// The adapters are the network interfaces in index order, read from the network stack: the name
// is the interface's name (Windows gives a GUID there) and also its description and friendly
// name; an adapter is up when the interface is up and running; its type comes from
// /sys/class/net: Ethernet (6), IEEE 802.11 (71, wireless interfaces), software loopback (24),
// tunnel (131: tun, sit, GRE and IP-in-IP devices), mobile broadband (243: wwan devices), other (1).
// Socket addresses use this system's address families (AF_INET, AF_INET6 from <sys/socket.h>).
//
// DV_WIN32_ADAPTERS replaces them for tests: adapters separated by ';', each
// "name,kind,state,mac,address,address,...": kind is ethernet, wifi, loopback, tunnel, cellular,
// other or a type number; state up or down; mac six or eight hex pairs joined by ':' or empty for
// none; each address IPv4 or IPv6 with an optional "/prefix". Example:
// "eth0,ethernet,up,02:00:00:00:00:01,192.168.1.5/24;wlan0,wifi,down,02:00:00:00:00:02".
// A setting that is empty or breaks these rules counts as a machine without adapters.
#pragma once

#include <sys/socket.h>
#include <time.h>

#include "win32/types.h"

constexpr UINT MAX_ADAPTER_NAME_LENGTH = 256;
constexpr UINT MAX_ADAPTER_DESCRIPTION_LENGTH = 128;
constexpr UINT MAX_ADAPTER_ADDRESS_LENGTH = 8;

constexpr UINT IF_TYPE_OTHER = 1;
constexpr UINT IF_TYPE_ETHERNET_CSMACD = 6;
constexpr UINT IF_TYPE_SOFTWARE_LOOPBACK = 24;
constexpr UINT IF_TYPE_IEEE80211 = 71;
constexpr UINT IF_TYPE_TUNNEL = 131;
constexpr UINT IF_TYPE_WWANPP = 243;
constexpr UINT IF_TYPE_WWANPP2 = 244;
constexpr UINT MIB_IF_TYPE_OTHER = IF_TYPE_OTHER;
constexpr UINT MIB_IF_TYPE_ETHERNET = IF_TYPE_ETHERNET_CSMACD;
constexpr UINT MIB_IF_TYPE_LOOPBACK = IF_TYPE_SOFTWARE_LOOPBACK;

// GetAdaptersInfo: IPv4 adapters other than the loopback.

struct IP_ADDRESS_STRING {
  char String[16];
};
using IP_MASK_STRING = IP_ADDRESS_STRING;

struct IP_ADDR_STRING {
  IP_ADDR_STRING* Next;
  IP_ADDRESS_STRING IpAddress;
  IP_MASK_STRING IpMask;
  DWORD Context;
};

struct IP_ADAPTER_INFO {
  IP_ADAPTER_INFO* Next;
  DWORD ComboIndex;
  char AdapterName[MAX_ADAPTER_NAME_LENGTH + 4];
  char Description[MAX_ADAPTER_DESCRIPTION_LENGTH + 4];
  UINT AddressLength;
  BYTE Address[MAX_ADAPTER_ADDRESS_LENGTH];
  DWORD Index;
  UINT Type;
  UINT DhcpEnabled;
  IP_ADDR_STRING* CurrentIpAddress;
  IP_ADDR_STRING IpAddressList;
  IP_ADDR_STRING GatewayList;
  IP_ADDR_STRING DhcpServer;
  BOOL HaveWins;
  IP_ADDR_STRING PrimaryWinsServer;
  IP_ADDR_STRING SecondaryWinsServer;
  time_t LeaseObtained;
  time_t LeaseExpires;
};
using PIP_ADAPTER_INFO = IP_ADAPTER_INFO*;
using PULONG = ULONG*;

// Every adapter with its IPv4 addresses and masks in IpAddressList (an adapter without one lists
// "0.0.0.0"); gateways, DHCP and WINS are not known here and are "0.0.0.0", DHCP off.
// ERROR_BUFFER_OVERFLOW with *size set when the buffer (*size bytes) is too small, ERROR_NO_DATA
// when there is no adapter, ERROR_INVALID_PARAMETER for a null size.
ULONG GetAdaptersInfo(PIP_ADAPTER_INFO adapterInfo, PULONG size);

// GetAdaptersAddresses: every adapter, with its unicast addresses of the asked family.

constexpr ULONG GAA_FLAG_SKIP_UNICAST = 0x0001;
constexpr ULONG GAA_FLAG_SKIP_ANYCAST = 0x0002;
constexpr ULONG GAA_FLAG_SKIP_MULTICAST = 0x0004;
constexpr ULONG GAA_FLAG_SKIP_DNS_SERVER = 0x0008;
constexpr ULONG GAA_FLAG_INCLUDE_PREFIX = 0x0010;
constexpr ULONG GAA_FLAG_SKIP_FRIENDLY_NAME = 0x0020;

enum IF_OPER_STATUS {
  IfOperStatusUp = 1,
  IfOperStatusDown = 2,
  IfOperStatusTesting = 3,
  IfOperStatusUnknown = 4,
  IfOperStatusDormant = 5,
  IfOperStatusNotPresent = 6,
  IfOperStatusLowerLayerDown = 7,
};

using LPSOCKADDR = sockaddr*;

struct SOCKET_ADDRESS {
  LPSOCKADDR lpSockaddr;
  INT iSockaddrLength;
};

struct IP_ADAPTER_UNICAST_ADDRESS {
  ULONG Length;
  DWORD Flags;
  IP_ADAPTER_UNICAST_ADDRESS* Next;
  SOCKET_ADDRESS Address;
  int PrefixOrigin;
  int SuffixOrigin;
  int DadState;
  ULONG ValidLifetime;
  ULONG PreferredLifetime;
  ULONG LeaseLifetime;
  BYTE OnLinkPrefixLength;
};
using PIP_ADAPTER_UNICAST_ADDRESS = IP_ADAPTER_UNICAST_ADDRESS*;

// Lists this stand-in never fills.
struct IP_ADAPTER_ANYCAST_ADDRESS;
struct IP_ADAPTER_MULTICAST_ADDRESS;
struct IP_ADAPTER_DNS_SERVER_ADDRESS;
struct IP_ADAPTER_PREFIX;

struct IP_ADAPTER_ADDRESSES {
  ULONG Length;
  DWORD IfIndex;
  IP_ADAPTER_ADDRESSES* Next;
  char* AdapterName;
  IP_ADAPTER_UNICAST_ADDRESS* FirstUnicastAddress;
  IP_ADAPTER_ANYCAST_ADDRESS* FirstAnycastAddress;
  IP_ADAPTER_MULTICAST_ADDRESS* FirstMulticastAddress;
  IP_ADAPTER_DNS_SERVER_ADDRESS* FirstDnsServerAddress;
  WCHAR* DnsSuffix;
  WCHAR* Description;
  WCHAR* FriendlyName;
  BYTE PhysicalAddress[MAX_ADAPTER_ADDRESS_LENGTH];
  ULONG PhysicalAddressLength;
  ULONG Flags;
  ULONG Mtu;
  ULONG IfType;
  IF_OPER_STATUS OperStatus;
  ULONG Ipv6IfIndex;
  ULONG ZoneIndices[16];
  IP_ADAPTER_PREFIX* FirstPrefix;
};
using PIP_ADAPTER_ADDRESSES = IP_ADAPTER_ADDRESSES*;

// family: AF_UNSPEC, AF_INET or AF_INET6 (ERROR_INVALID_PARAMETER otherwise). Every adapter is
// listed; its unicast addresses are those of the family (none with GAA_FLAG_SKIP_UNICAST). The
// anycast, multicast, DNS-server and prefix lists are always empty and the DNS suffix is "".
// ERROR_BUFFER_OVERFLOW with *size set when the buffer (*size bytes) is too small, ERROR_NO_DATA
// when there is no adapter.
ULONG GetAdaptersAddresses(ULONG family, ULONG flags, PVOID reserved, PIP_ADAPTER_ADDRESSES addresses, PULONG size);
