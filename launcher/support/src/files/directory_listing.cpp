/*
 * Lists files and subfolders of a folder through the Windows find API. The private Search collects
 * each match of folder/pattern, flagging the ones to treat as folders. The public listers filter
 * those entries, and the recursive ones build on them. ListSubdirectoriesRecursive walks breadth
 * first with a queue, ListFilesRecursive lists the files of every folder found plus the root, and
 * GetNewestFileInDir picks a name by creation time.
 */
#include "support/files/directory_listing.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <utility>

#include "internal/native_path.h"
#include "support/files/file_existence.h"
#include "support/files/file_times.h"
#include "support/files/path_text.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// One search match; folder is false for plain files and for links to folders.
struct Entry {
  std::wstring name;
  bool folder;
};

// The entries matching folder/pattern; false when the search cannot start. A link to a folder
// is no folder here, so that nothing walks out of the tree through it.
bool Search(const std::wstring& folder, const std::wstring& pattern, std::vector<Entry>& entries) {
  WIN32_FIND_DATAW data{};
  HANDLE search = FindFirstFileW((folder + L"/" + pattern).c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    std::wstring name = data.cFileName;
    bool folderEntry = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                       (IsDotOrDotDot(name) || !IsSymbolicLink(folder + L"/" + name));
    entries.push_back({name, folderEntry});
  } while (FindNextFileW(search, &data));
  FindClose(search);
  return true;
}

}  // namespace

bool ListFilesInDir(const std::wstring& folder, std::vector<std::wstring>* out, const std::wstring& pattern) {
  // Unlike ListSubdirectories, this clears out first, so a search that cannot start leaves it
  // empty and returns false.
  out->clear();
  std::vector<Entry> entries;
  Search(folder, pattern, entries);
  for (const Entry& entry : entries) {
    if (!entry.folder) out->push_back(folder + L"/" + entry.name);
  }
  return !out->empty();
}

// Results are appended to whatever out already holds, so true can also come from earlier contents.
bool ListSubdirectories(const std::wstring& folder, std::vector<std::wstring>* out, const std::wstring& pattern) {
  std::vector<Entry> entries;
  Search(folder, pattern, entries);
  for (const Entry& entry : entries) {
    if (!entry.folder || IsDotOrDotDot(entry.name)) continue;
    std::wstring path = folder + L"/" + entry.name;
    // Backslashes become '/' and repeats collapse, so "C:\games" joined with "x" gives
    // "C:/games/x".
    NormalizePathSeparators(path);
    out->push_back(path);
  }
  return !out->empty();
}

bool ListSubdirectoriesRecursive(const std::wstring& root, std::vector<std::wstring>* out,
                                 const std::wstring& pattern) {
  // Holds found folders still to be searched. Out grows level by level, parents before children,
  // and RemoveSubdirectories relies on that order when it walks it in reverse.
  std::deque<std::wstring> queue;
  std::wstring current = root;
  while (true) {
    std::vector<Entry> entries;
    // The pattern filters each level's folders, so only matching folders are descended into.
    if (!Search(current, pattern, entries)) break;
    for (const Entry& entry : entries) {
      if (!entry.folder || IsDotOrDotDot(entry.name)) continue;
      std::wstring path = current + L"/" + entry.name;
      queue.push_back(path);
      out->push_back(path);
    }
    if (queue.empty()) break;
    current = std::move(queue.front());
    queue.pop_front();
  }
  return !out->empty();
}

bool ListFilesRecursive(const std::wstring& root, std::vector<std::wstring>* out, const std::wstring& folderPattern,
                        const std::wstring& filePattern) {
  out->clear();
  std::vector<std::wstring> folders;
  ListSubdirectoriesRecursive(root, &folders, folderPattern);
  // The root goes last, so its own files follow those of all subfolders in out.
  folders.push_back(root);
  for (const std::wstring& folder : folders) {
    std::vector<std::wstring> files;
    ListFilesInDir(folder, &files, filePattern);
    out->insert(out->end(), files.begin(), files.end());
  }
  return !out->empty();
}

std::vector<std::wstring> ListSubdirectoryNames(const std::wstring& folder) {
  std::vector<std::wstring> paths;
  ListSubdirectories(folder, &paths, L"*");
  std::vector<std::wstring> names;
  // Only the text after the last '/' is kept, and the names are sorted, so "C:/g/b" and "C:/g/a"
  // give "a", "b".
  for (const std::wstring& path : paths) names.push_back(path.substr(path.rfind(L'/') + 1));
  std::stable_sort(names.begin(), names.end());
  return names;
}

std::string GetNewestFileInDir(const std::wstring& folder) {
  std::vector<Entry> entries;
  if (!Search(folder, L"*", entries)) {
    std::printf("Failed to find first file in directory %s\n", WideToUtf8(folder).c_str());
    return std::string();
  }
  // Each time is read once: times read again during the sort could disagree and break it.
  std::vector<std::pair<unsigned long long, std::wstring>> files;
  for (const Entry& entry : entries) {
    // Only non-folder entries count; a file that cannot be opened gets creation time 0.
    if (!entry.folder) files.emplace_back(GetFileCreationTime(folder + L"/" + entry.name), entry.name);
  }
  if (files.empty()) {
    std::printf("No files found in directory %s\n", WideToUtf8(folder).c_str());
    return std::string();
  }
  // max_element returns the first of equal maxima, so ties go to the earlier entry in find order.
  auto newest =
      std::max_element(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Only the bare file name is returned, converted to UTF-8, not the full path.
  return WideToUtf8(newest->second);
}

}  // namespace GAMELAUNCHER
