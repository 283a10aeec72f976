// The browser stand-ins for tests: copies placed where a launcher in a temporary installation
// looks for them, their scripts, and their records read back.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kit/temp_world.h"

namespace browser_test {

// What lies where a library is looked for.
enum class Placed {
  Nothing,
  NotALibrary,  // a file that cannot be loaded
  HostLibrary,  // the stand-in of brwHostLib.dll
  WndLibrary,   // the stand-in of brwWndLib.dll
};

// An installation folder in the world: "<root>/game/", its browserSource/ inside.
class Installation {
 public:
  explicit Installation(const kit::TempWorld& world);
  // A host's Load points the process's library search here; the tests after it get the default.
  ~Installation();
  Installation(const Installation&) = default;

  // With the trailing separator, as the launcher's executable folder.
  const std::string& exeDir() const { return exeDir_; }
  std::wstring wideExeDir() const;
  std::string hostLibrary() const { return exeDir_ + "browserSource/brwHostLib.dll"; }
  std::string wndLibrary() const { return exeDir_ + "brwWndLib.dll"; }

  // A copy, never a link: a link is the same file, which the loader would hand out as the copy
  // another test has loaded.
  void Place(Placed what, const std::string& path) const;
  // The library at path reads this script when it makes its object.
  void WriteScript(const std::string& library, const std::string& script) const;
  // The library's record, one parsed line each; empty when it wrote none.
  std::vector<nlohmann::json> Record(const std::string& library) const;

 private:
  std::string exeDir_;
};

// The lines of a record with this "call" or "event".
std::vector<nlohmann::json> Lines(const std::vector<nlohmann::json>& record, const std::string& name);
// The last line without its process id; null for an empty record.
nlohmann::json LastLine(const std::vector<nlohmann::json>& record);
// Just the "call" and "event" names, in order.
std::vector<std::string> Names(const std::vector<nlohmann::json>& record);
// Whether the library at path is loaded in this process.
bool IsLoaded(const std::string& path);

}  // namespace browser_test
