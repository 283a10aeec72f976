/*
 * Builds the list of graphics adapters. If DV_WIN32_GPUS is set, its semicolon-separated entries
 * give the list. Otherwise the list comes from the cardN folders of the DRM sysfs tree, which
 * supply PCI ids, subsystem id, revision and VRAM size. Names are looked up in the first pci.ids
 * file that exists. Results are ordered by card number.
 */
#include "internal/system/graphics_adapters.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "internal/files/device_files.h"

namespace win32_impl {
namespace {

// Accepts an optional lowercase "0x" and then one to four hex digits, so every id is at most
// 0xFFFF. "0x1abc" gives 0x1ABC, while "0x" or "12345" is rejected and id is left untouched.
bool ParseHexId(const std::string& text, UINT& id) {
  std::string digits = text.compare(0, 2, "0x") == 0 ? text.substr(2) : text;
  if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
    return false;
  }
  id = static_cast<UINT>(std::strtoul(digits.c_str(), nullptr, 16));
  return true;
}

// The id of a "vvvv  name" line after the given number of tabs, or false.
bool IdLine(const std::string& line, size_t tabs, UINT& id, std::string& name) {
  // Requires exactly tabs tab characters, four hex digits, then two spaces. For example, "\t1234
  // Name" with tabs 1 gives id 0x1234 and name "Name". A line shorter than tabs + 6 is rejected,
  // and the name may be empty.
  if (line.size() < tabs + 6 || line.compare(0, tabs, std::string(tabs, '\t')) != 0 || line[tabs] == '\t' ||
      line.compare(tabs + 4, 2, "  ") != 0 || !ParseHexId(line.substr(tabs, 4), id)) {
    return false;
  }
  name = line.substr(tabs + 6);
  return true;
}

// "Vendor Device" from a pci.ids database; "" when the file or the device is not in it.
std::string PciName(const std::string& file, UINT vendorId, UINT deviceId) {
  // A missing or unreadable file yields an empty stream, and so the empty result.
  std::ifstream in(file);
  std::string vendor;
  bool inVendor = false;
  for (std::string line; std::getline(in, line);) {
    UINT id = 0;
    std::string name;
    if (IdLine(line, 0, id, name)) {
      // Vendor blocks are contiguous, so the next vendor line after the wanted one ends the
      // search.
      if (inVendor) return "";  // past the vendor's devices
      inVendor = id == vendorId;
      vendor = name;
    } else if (inVendor && IdLine(line, 1, id, name) && id == deviceId) {
      return vendor + " " + name;
    }
  }
  return "";
}

std::string Description(const std::vector<std::string>& pciIdFiles, UINT vendorId, UINT deviceId) {
  // Only the first file that exists is consulted. If it lacks the device, the loop breaks and
  // later files are not tried.
  for (const std::string& file : pciIdFiles) {
    if (!PathExists(file)) continue;
    std::string name = PciName(file, vendorId, deviceId);
    if (!name.empty()) return name;
    break;
  }
  char fallback[32];
  // Ids are at most four hex digits, so the longest text, such as "PCI device 1234:abcd", fits in
  // 32 bytes.
  std::snprintf(fallback, sizeof fallback, "PCI device %04x:%04x", vendorId, deviceId);
  return fallback;
}

bool CardNumber(const std::string& name, unsigned& number) {
  // Accepts "card" followed by one to six digits, so "card0" gives 0. Names with anything else
  // after "card", such as "card0-DP-1", are skipped.
  if (name.size() <= 4 || name.compare(0, 4, "card") != 0 ||
      name.find_first_not_of("0123456789", 4) != std::string::npos || name.size() > 10) {
    return false;
  }
  number = static_cast<unsigned>(std::strtoul(name.c_str() + 4, nullptr, 10));
  return true;
}

// "vendor:device,MiB,description"; false when it breaks the rules.
bool ParseAdapterEntry(const std::string& entry, GraphicsAdapter& adapter) {
  size_t colon = entry.find(':');
  size_t comma = entry.find(',');
  size_t second = comma == std::string::npos ? comma : entry.find(',', comma + 1);
  // The colon must come before the first comma, and a second comma is required. The description is
  // everything after it and may contain further commas.
  if (colon == std::string::npos || second == std::string::npos || colon > comma) return false;
  std::string memory = entry.substr(comma + 1, second - comma - 1);
  if (!ParseHexId(entry.substr(0, colon), adapter.vendorId) ||
      !ParseHexId(entry.substr(colon + 1, comma - colon - 1), adapter.deviceId) || memory.empty() ||
      memory.size() > 9 || memory.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  // The figure is in MiB and is shifted into bytes: "1234:5678,4096,Name" gives 4096 << 20 =
  // 4294967296. At most nine digits keeps the shift well within 64 bits.
  adapter.dedicatedMemory = std::strtoull(memory.c_str(), nullptr, 10) << 20;
  adapter.description = entry.substr(second + 1);
  return true;
}

}  // namespace

std::vector<GraphicsAdapter> ReadGraphicsAdapters(const std::string& drmRoot,
                                                  const std::vector<std::string>& pciIdFiles) {
  std::vector<std::pair<unsigned, GraphicsAdapter>> cards;
  for (const std::string& name : ListFolder(drmRoot)) {
    unsigned number = 0;
    if (!CardNumber(name, number)) continue;
    std::string device = drmRoot + "/" + name + "/device/";
    GraphicsAdapter adapter;
    // Both ids go through ParseHexId, which accepts sysfs text with or without the "0x" prefix.
    if (!ParseHexId(ReadFirstLine(device + "vendor"), adapter.vendorId) ||
        !ParseHexId(ReadFirstLine(device + "device"), adapter.deviceId)) {
      continue;  // not a PCI device
    }
    UINT subVendor = 0;
    UINT subDevice = 0;
    if (ParseHexId(ReadFirstLine(device + "subsystem_vendor"), subVendor) &&
        ParseHexId(ReadFirstLine(device + "subsystem_device"), subDevice)) {
      // Packs the subsystem device into the high 16 bits and the subsystem vendor into the low 16
      // bits. Vendor 0x1234 and device 0x5678 give 0x56781234. If either value is missing, the
      // field keeps its initial value.
      adapter.subSysId = subDevice << 16 | subVendor;
    }
    // A missing or malformed revision leaves the field at its initial value.
    ParseHexId(ReadFirstLine(device + "revision"), adapter.revision);
    // The sysfs value is already in bytes. A missing file reads as empty text, which strtoull
    // turns into 0.
    adapter.dedicatedMemory = std::strtoull(ReadFirstLine(device + "mem_info_vram_total").c_str(), nullptr, 10);
    adapter.description = Description(pciIdFiles, adapter.vendorId, adapter.deviceId);
    cards.emplace_back(number, std::move(adapter));
  }
  // Sorting by number puts card10 after card2, unlike the text order of the listing.
  std::sort(cards.begin(), cards.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<GraphicsAdapter> adapters;
  for (auto& card : cards) adapters.push_back(std::move(card.second));
  return adapters;
}

std::vector<GraphicsAdapter> GraphicsAdapters() {
  const char* given = std::getenv("DV_WIN32_GPUS");
  if (!given) return ReadGraphicsAdapters("/sys/class/drm", {"/usr/share/misc/pci.ids", "/usr/share/hwdata/pci.ids"});
  std::vector<GraphicsAdapter> adapters;
  for (const std::string& entry : SplitList(given, ';')) {
    GraphicsAdapter adapter;
    // One malformed entry empties the whole result rather than giving a partial list.
    if (!ParseAdapterEntry(entry, adapter)) return {};
    adapters.push_back(std::move(adapter));
  }
  return adapters;
}

}  // namespace win32_impl
