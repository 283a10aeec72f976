/*
 * Holds the library search settings and finds libraries already mapped into the process.
 * LibraryCandidates lists, in this order, the executable's folder, the folder given to
 * SetLibraryFolder, and the current folder. FindLoadedLibrary walks the loaded objects with
 * dl_iterate_phdr. A bare name is matched against each object's file name without ASCII case; a
 * name with a slash must equal the full path.
 */
#include "internal/process/module_search.h"

#include <link.h>
#include <unistd.h>

#include <mutex>

#include "internal/files/current_folder.h"
#include "internal/process/executable_path.h"
#include "posix/ascii_case.h"

namespace win32_impl {
namespace {

struct SearchSettings {
  std::mutex lock;
  std::optional<std::string> folder;  // set by SetDllDirectoryW
  bool currentFolder = true;
};

SearchSettings& TheSettings() {
  static SearchSettings settings;
  return settings;
}

std::string FileNameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct LoadedSearch {
  std::string wanted;  // folded file name, or a path
  bool byFileName;
  std::optional<std::string> found;
};

int VisitLoaded(dl_phdr_info* info, size_t, void* data) {
  auto* search = static_cast<LoadedSearch*>(data);
  std::string path = info->dlpi_name ? info->dlpi_name : "";
  if (path.empty()) return 0;  // the executable
  bool match = search->byFileName ? posix::AsciiLowered(FileNameOf(path)) == search->wanted : path == search->wanted;
  if (!match) return 0;
  search->found = path;
  // A nonzero return stops dl_iterate_phdr, so the first match wins.
  return 1;
}

}  // namespace

std::vector<std::string> LibraryCandidates(const std::string& name) {
  // An absolute path is the only candidate; no folders are searched.
  if (!name.empty() && name.front() == '/') return {name};
  std::vector<std::string> candidates{JoinNative(ExecutableFolder(), name)};
  SearchSettings& settings = TheSettings();
  std::lock_guard<std::mutex> guard(settings.lock);
  if (settings.folder) candidates.push_back(JoinNative(*settings.folder, name));
  if (settings.currentFolder) candidates.push_back(JoinNative(CurrentFolder(), name));
  return candidates;
}

void SetLibraryFolder(const std::optional<std::string>& folder) {
  SearchSettings& settings = TheSettings();
  std::lock_guard<std::mutex> guard(settings.lock);
  // Any folder, even an empty one, drops the current folder. An empty folder adds no folder of its
  // own. No folder at all restores the default order.
  settings.currentFolder = !folder;
  settings.folder = folder && !folder->empty() ? folder : std::nullopt;
}

std::optional<std::string> FindLoadedLibrary(const std::string& name) {
  bool byFileName = name.find('/') == std::string::npos;
  // The wanted name is folded once here, to match the folded file names in VisitLoaded.
  LoadedSearch search{byFileName ? posix::AsciiLowered(name) : name, byFileName, std::nullopt};
  dl_iterate_phdr(VisitLoaded, &search);
  return search.found;
}

}  // namespace win32_impl
