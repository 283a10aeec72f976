// Win32_Processor: one object per processor package of /proc/cpuinfo, with the highest clock the
// frequency driver allows (the clock cpuinfo shows now when there is no driver).
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "internal/files/device_files.h"
#include "internal/wmi/fact_sources.h"
#include "internal/wmi/wmi_classes.h"

namespace win32_impl {
namespace {

using CpuEntry = std::map<std::string, std::string>;  // one logical processor's "key : value" lines

// Returns "" when the text is only blanks, so callers can test for an empty line or value.
// Otherwise it cuts spaces, tabs and line ends from both ends.
std::string Trim(const std::string& text) {
  const char* space = " \t\r\n";
  std::size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Builds one map per block of lines, with blocks split by blank lines. A line without a colon is
// skipped, and a repeated key keeps its first value because emplace never overwrites. The last
// block is kept even when no blank line follows it.
std::vector<CpuEntry> ReadCpuinfo(const std::string& file) {
  std::vector<CpuEntry> entries;
  CpuEntry entry;
  for (const std::string& line : ReadLines(file)) {
    std::size_t colon = line.find(':');
    if (Trim(line).empty()) {
      if (!entry.empty()) entries.push_back(std::move(entry));
      entry.clear();
    } else if (colon != std::string::npos) {
      entry.emplace(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
  }
  if (!entry.empty()) entries.push_back(std::move(entry));
  return entries;
}

// A missing key gives "", which IsNumber refuses and the property helpers treat as absent.
std::string Field(const CpuEntry& entry, const std::string& key) {
  auto found = entry.find(key);
  return found == entry.end() ? "" : found->second;
}

// At most nine digits, so the value always fits in 32 bits (999999999 is below 4294967295). Signs,
// spaces and decimal points are refused.
bool IsNumber(const std::string& text) {
  return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
}

std::optional<std::uint32_t> Number(const std::string& text) {
  if (!IsNumber(text)) return std::nullopt;
  return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
}

// "Intel64 Family 6 Model 158 Stepping 10", as Windows names an x86 processor; "" for others.
std::string Description(const CpuEntry& entry) {
  std::string family = Field(entry, "cpu family");
  std::string model = Field(entry, "model");
  std::string stepping = Field(entry, "stepping");
  if (!IsNumber(family) || !IsNumber(model) || !IsNumber(stepping)) return "";
  std::string flags = " " + Field(entry, "flags") + " ";
  std::string architecture = "x86";
  if (flags.find(" lm ") != std::string::npos) {
    architecture = Field(entry, "vendor_id") == "GenuineIntel" ? "Intel64" : "AMD64";
  }
  return architecture + " Family " + family + " Model " + model + " Stepping " + stepping;
}

// Prefers the frequency driver's cpuinfo_max_freq for the package's first logical processor, in
// kHz rounded to MHz: 3600000 gives (3600000 + 500) / 1000 = 3600. Without it, "cpu MHz" is
// rounded, so "2893.6" gives 2894.
std::optional<std::uint32_t> MaxClockMhz(const CpuEntry& first) {
  std::string processor = Field(first, "processor");
  if (IsNumber(processor)) {
    std::string limit = ReadFirstLine(CpuSysfsFolder() + "/cpu" + processor + "/cpufreq/cpuinfo_max_freq");
    if (std::optional<std::uint32_t> kHz = Number(limit)) return (*kHz + 500) / 1000;
  }
  std::string now = Field(first, "cpu MHz");
  char* end = nullptr;
  double mhz = std::strtod(now.c_str(), &end);
  // Refuses an empty field, text after the number, and any value outside (0, 1e6); NaN fails the
  // comparison too.
  if (now.empty() || *end != '\0' || !(mhz > 0 && mhz < 1e6)) return std::nullopt;
  return static_cast<std::uint32_t>(std::lround(mhz));
}

// The package vector is never empty here, because ProcessorObjects creates each one by pushing an
// entry.
WmiObject PackageObject(const std::vector<CpuEntry>& logical) {
  const CpuEntry& first = logical.front();
  std::optional<std::uint32_t> cores = Number(Field(first, "cpu cores"));
  // Without "cpu cores", distinct core ids are counted: ids 0,1,0,1 give 2 cores. If any entry
  // lacks a core id, every logical processor counts as a core, so that case gives 4.
  if (!cores) {
    std::set<std::string> coreIds;
    for (const CpuEntry& entry : logical) coreIds.insert(Field(entry, "core id"));
    cores = static_cast<std::uint32_t>(coreIds.count("") ? logical.size() : coreIds.size());
  }
  // Logical processors and threads are both the package's entry count.
  auto count = static_cast<std::uint32_t>(logical.size());
  return {
      TextProperty(L"Name", Field(first, "model name")),        TextProperty(L"Description", Description(first)),
      TextProperty(L"Manufacturer", Field(first, "vendor_id")), Uint32Property(L"NumberOfCores", cores),
      Uint32Property(L"NumberOfLogicalProcessors", count),      Uint32Property(L"ThreadCount", count),
      Uint32Property(L"MaxClockSpeed", MaxClockMhz(first)),
  };
}

}  // namespace

// Blocks without a numeric "physical id" all fall into package 0. The ordered map returns packages
// in ascending id order.
std::vector<WmiObject> ProcessorObjects() {
  std::map<std::uint32_t, std::vector<CpuEntry>> packages;
  for (CpuEntry& entry : ReadCpuinfo(CpuinfoFile())) {
    if (!entry.count("processor")) continue;  // a block about the board, not a processor
    std::uint32_t package = Number(Field(entry, "physical id")).value_or(0);
    packages[package].push_back(std::move(entry));
  }
  std::vector<WmiObject> objects;
  for (const auto& package : packages) objects.push_back(PackageObject(package.second));
  return objects;
}

}  // namespace win32_impl
