/*
 * Lays out files in a temporary installation under its game/ folder and reads back what the
 * browser libraries recorded. A library's script is written as <stem>.script beside it before the
 * library loads. After its calls, <stem>.record is parsed line by line as JSON, and Lines,
 * LastLine and Names select from those lines by their "call" or "event" name.
 */
#include "browser_stand_ins.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "windows.h"

namespace browser_test {
namespace {

namespace fs = std::filesystem;

// Drops the extension, so "x/brwHostLib.dll" gives "x/brwHostLib". A path with no dot at all is
// kept whole, because rfind then gives npos.
std::string StemOf(const std::string& library) { return library.substr(0, library.rfind('.')); }

}  // namespace

Installation::Installation(const kit::TempWorld& world) : exeDir_(world.Path("game/")) {
  fs::create_directories(exeDir_ + "browserSource");
}

Installation::~Installation() { SetDllDirectoryW(nullptr); }

std::wstring Installation::wideExeDir() const { return fs::path(exeDir_).wstring(); }

void Installation::Place(Placed what, const std::string& path) const {
  fs::create_directories(fs::path(path).parent_path());
  switch (what) {
    case Placed::Nothing:
      return;
    case Placed::NotALibrary:
      std::ofstream(path) << "not a shared library\n";
      return;
    case Placed::HostLibrary:
      // The built library is copied with overwrite, so a file placed earlier at path is replaced.
      fs::copy_file(DV_BROWSER_HOST_LIBRARY, path, fs::copy_options::overwrite_existing);
      return;
    case Placed::WndLibrary:
      fs::copy_file(DV_BROWSER_WND_LIBRARY, path, fs::copy_options::overwrite_existing);
      return;
  }
}

void Installation::WriteScript(const std::string& library, const std::string& script) const {
  std::ofstream(StemOf(library) + ".script") << script;
}

std::vector<nlohmann::json> Installation::Record(const std::string& library) const {
  std::vector<nlohmann::json> lines;
  std::ifstream file(StemOf(library) + ".record");
  // A missing record file gives an empty list. A line that is not JSON makes parse throw.
  for (std::string line; std::getline(file, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

std::vector<nlohmann::json> Lines(const std::vector<nlohmann::json>& record, const std::string& name) {
  std::vector<nlohmann::json> found;
  for (const nlohmann::json& line : record) {
    // value() gives "" for a missing key, so a line with neither field never matches a nonempty
    // name.
    if (line.value("call", "") == name || line.value("event", "") == name) found.push_back(line);
  }
  return found;
}

nlohmann::json LastLine(const std::vector<nlohmann::json>& record) {
  if (record.empty()) return nullptr;
  nlohmann::json last = record.back();
  // The pid differs from run to run, so it is left out of the comparison.
  last.erase("pid");
  return last;
}

std::vector<std::string> Names(const std::vector<nlohmann::json>& record) {
  std::vector<std::string> names;
  for (const nlohmann::json& line : record) names.push_back(line.value("call", line.value("event", "")));
  return names;
}

bool IsLoaded(const std::string& path) { return GetModuleHandleW(fs::path(path).wstring().c_str()) != nullptr; }

}  // namespace browser_test
