// Win32_PhysicalMemory: the installed modules of the SMBIOS memory-device records (type 17), which
// only root may read; for anyone else, one module of the total physical memory.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "internal/files/device_files.h"
#include "internal/wmi/fact_sources.h"
#include "internal/wmi/wmi_classes.h"
#include "win32/system_info.h"

namespace win32_impl {
namespace {

constexpr unsigned char kMemoryDevice = 17;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One SMBIOS structure: the formatted part, then its numbered strings.
class SmbiosRecord {
 public:
  explicit SmbiosRecord(std::string bytes) : bytes_(std::move(bytes)) {}

  bool Valid() const { return bytes_.size() >= 4 && Length() >= 4 && Length() <= bytes_.size(); }
  unsigned char Type() const { return Byte(0); }
  std::size_t Length() const { return Byte(1); }
  bool Has(std::size_t offset, std::size_t width) const { return offset + width <= Length(); }
  unsigned Byte(std::size_t offset) const { return static_cast<unsigned char>(bytes_[offset]); }
  unsigned Word(std::size_t offset) const { return Byte(offset) | Byte(offset + 1) << 8; }
  std::uint32_t Dword(std::size_t offset) const {
    return Word(offset) | static_cast<std::uint32_t>(Word(offset + 2)) << 16;
  }
  // The string the byte at offset numbers (from 1); "" for 0 or a missing one.
  std::string String(std::size_t offset) const {
    unsigned number = Has(offset, 1) ? Byte(offset) : 0;
    std::size_t at = Length();
    for (unsigned i = 1; number != 0 && at < bytes_.size(); ++i) {
      std::size_t end = bytes_.find('\0', at);
      if (end == std::string::npos || end == at) return "";  // the strings end with an empty one
      if (i == number) return bytes_.substr(at, end - at);
      at = end + 1;
    }
    return "";
  }

 private:
  std::string bytes_;
};

// Bytes of an installed module; 0 for an empty slot, nullopt when the size is unknown.
std::optional<std::uint64_t> ModuleBytes(const SmbiosRecord& record) {
  if (!record.Has(0x0C, 2)) return std::nullopt;
  unsigned size = record.Word(0x0C);
  if (size == 0xFFFF) return std::nullopt;
  if (size == 0x7FFF && record.Has(0x1C, 4)) return std::uint64_t{record.Dword(0x1C) & 0x7FFFFFFF} << 20;
  std::uint64_t units = size & 0x7FFF;
  return (size & 0x8000) ? units << 10 : units << 20;
}

std::optional<std::uint32_t> SpeedMts(const SmbiosRecord& record) {
  if (!record.Has(0x15, 2)) return std::nullopt;
  std::uint32_t speed = record.Word(0x15);
  if (speed == 0xFFFF && record.Has(0x54, 4)) speed = record.Dword(0x54);
  if (speed == 0 || speed == 0xFFFF) return std::nullopt;
  return speed;
}

// The entries "17-<n>" in instance order.
std::vector<WmiObject> ModulesFromRecords(const std::string& folder) {
  std::map<unsigned long, std::string> entries;
  for (const std::string& name : ListFolder(folder)) {
    if (name.compare(0, 3, "17-") != 0 || name.size() == 3 || name.size() > 9 ||
        name.find_first_not_of("0123456789", 3) != std::string::npos) {
      continue;
    }
    entries.emplace(std::strtoul(name.c_str() + 3, nullptr, 10), folder + "/" + name + "/raw");
  }
  std::vector<WmiObject> modules;
  for (const auto& entry : entries) {
    SmbiosRecord record(ReadBytes(entry.second));
    if (!record.Valid() || record.Type() != kMemoryDevice) continue;
    std::optional<std::uint64_t> bytes = ModuleBytes(record);
    if (bytes && *bytes == 0) continue;  // an empty slot
    modules.push_back({
        TextProperty(L"Name", "Physical Memory"),
        TextProperty(L"Manufacturer", record.String(0x17)),
        TextProperty(L"SerialNumber", record.String(0x18)),
        Uint32Property(L"Speed", SpeedMts(record)),
        Uint64Property(L"Capacity", bytes),
    });
  }
  return modules;
}

WmiObject WholeMemoryModule() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  std::optional<std::uint64_t> total;
  if (GlobalMemoryStatusEx(&status)) total = status.ullTotalPhys;
  return {
      TextProperty(L"Name", "Physical Memory"), TextProperty(L"Manufacturer", ""),  TextProperty(L"SerialNumber", ""),
      Uint32Property(L"Speed", std::nullopt),   Uint64Property(L"Capacity", total),
  };
}

}  // namespace

std::vector<WmiObject> PhysicalMemoryObjects() {
  std::vector<WmiObject> modules = ModulesFromRecords(DmiEntriesFolder());
  if (modules.empty()) modules.push_back(WholeMemoryModule());
  return modules;
}

}  // namespace win32_impl
