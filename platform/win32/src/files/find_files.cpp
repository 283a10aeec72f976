/*
 * Implements FindFirstFileW, FindNextFileW and FindClose by collecting the whole match set up
 * front. FindFirstFileW splits the native pattern into a folder and a last name. ListMatches tests
 * a wildcard name against every folder entry, and a plain name is looked up directly. The entries
 * sit in a FindObject in the handle table, which hands them out one at a time through Next until
 * FindClose removes it.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "internal/files/drive_table.h"
#include "internal/files/file_errors.h"
#include "internal/files/file_info.h"
#include "internal/files/native_path.h"
#include "internal/files/wildcard.h"
#include "internal/kernel/handle_table.h"
#include "internal/text/utf.h"
#include "win32/directories.h"
#include "win32/error.h"

using namespace win32_impl;

namespace {

struct Entry {
  std::wstring name;
  FileInfo info;
};

// A snapshot of one search, so later changes to the folder are not seen.
class FindObject : public HandleObject {
 public:
  explicit FindObject(std::vector<Entry> entries) : entries_(std::move(entries)) {}
  // The next entry, or null after the last.
  const Entry* Next() { return next_ < entries_.size() ? &entries_[next_++] : nullptr; }

 private:
  std::vector<Entry> entries_;
  size_t next_ = 0;
};

// Names are cut to MAX_PATH - 1 characters. Zeroing data first leaves the terminator and all
// unused fields zero.
void Fill(const Entry& entry, WIN32_FIND_DATAW& data) {
  data = WIN32_FIND_DATAW{};
  data.dwFileAttributes = entry.info.attributes;
  data.ftCreationTime = entry.info.creation;
  data.ftLastAccessTime = entry.info.lastAccess;
  data.ftLastWriteTime = entry.info.lastWrite;
  data.nFileSizeHigh = static_cast<DWORD>(entry.info.size >> 32);
  data.nFileSizeLow = static_cast<DWORD>(entry.info.size & 0xFFFFFFFF);
  size_t length = std::min(entry.name.size(), static_cast<size_t>(MAX_PATH - 1));
  std::copy(entry.name.begin(), entry.name.begin() + static_cast<std::ptrdiff_t>(length), data.cFileName);
}

// The entry's own data; a dangling symbolic link is described by the link itself.
bool DescribeEntry(const std::string& path, FileInfo& info) {
  if (ReadFileInfo(path, info)) return true;
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return false;
  // A link whose target is gone gets NORMAL attributes, zero size, and the link's own modification
  // time for all three times.
  info = FileInfo{};
  info.attributes = FILE_ATTRIBUTE_NORMAL;
  info.lastWrite = info.lastAccess = info.creation = ToFileTime(status.st_mtim);
  return true;
}

// Volume roots have no "." and "..".
bool IsVolumeRoot(const std::string& folder) {
  if (folder == "/") return true;
  for (const Drive& drive : DriveTable()) {
    if (drive.folder == folder) return true;
  }
  return false;
}

std::string JoinNative(const std::string& folder, const std::string& name) {
  // Avoids a double slash at the root; "/" and "a" give "/a".
  return folder == "/" ? "/" + name : folder + "/" + name;
}

bool ListMatches(const std::string& folder, const std::wstring& pattern, std::vector<Entry>& found) {
  DIR* directory = opendir(folder.c_str());
  if (!directory) {
    int error = errno;
    // A missing folder, or a path that is not a folder, is reported as path not found.
    return Fail(error == ENOENT || error == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(error, folder));
  }
  std::vector<Entry> dots;
  // The dot entries go first and are matched like other names, but are omitted for volume roots.
  if (!IsVolumeRoot(folder)) {
    for (const char* dot : {".", ".."}) {
      Entry entry{FromUtf8(dot), {}};
      if (MatchesPattern(pattern, entry.name) && DescribeEntry(JoinNative(folder, dot), entry.info))
        dots.push_back(entry);
    }
  }
  while (const dirent* item = readdir(directory)) {
    std::string name = item->d_name;
    // The real dot entries are skipped because they were added above.
    if (name == "." || name == "..") continue;
    Entry entry{FromUtf8(name), {}};
    if (MatchesPattern(pattern, entry.name) && DescribeEntry(JoinNative(folder, name), entry.info)) {
      found.push_back(std::move(entry));
    }
  }
  closedir(directory);
  // Sorts by case-folded name, with the exact name breaking ties, so "B" comes before "b" every
  // time.
  std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
    std::wstring foldedA = FoldCase(a.name);
    std::wstring foldedB = FoldCase(b.name);
    return foldedA != foldedB ? foldedA < foldedB : a.name < b.name;
  });
  found.insert(found.begin(), dots.begin(), dots.end());
  // An empty result fails with ERROR_FILE_NOT_FOUND, so FindFirstFileW never builds an empty
  // search.
  return found.empty() ? Fail(ERROR_FILE_NOT_FOUND) : true;
}

// True for a drive letter alone or followed by a single slash or backslash, such as C: or C:\.
bool IsDriveRoot(const std::wstring& text) {
  return StartsWithDriveLetter(text) &&
         (text.size() == 2 || (text.size() == 3 && (text[2] == L'\\' || text[2] == L'/')));
}

}  // namespace

HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData) {
  std::string path;
  if (!NativePath(fileName, path, PathKind::Pattern)) return INVALID_HANDLE_VALUE;
  if (!findData) {
    Fail(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  size_t slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  std::string lastName = slash == std::string::npos ? path : path.substr(slash + 1);
  // An empty last name, from a trailing separator, or a bare drive root finds nothing.
  if (lastName.empty() || IsDriveRoot(fileName)) {
    Fail(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::wstring pattern = FromUtf8(lastName);
  std::vector<Entry> entries;
  if (HasWildcards(pattern)) {
    if (!ListMatches(folder, pattern, entries)) return INVALID_HANDLE_VALUE;
  } else {
    // Without wildcards, the entry keeps the caller's spelling of the name.
    Entry entry{pattern, {}};
    if (!ReadFileInfo(path, entry.info)) {
      FailWith(errno, path);
      return INVALID_HANDLE_VALUE;
    }
    entries.push_back(entry);
  }
  auto search = std::make_shared<FindObject>(std::move(entries));
  // entries is never empty here, so Next returns the first entry.
  Fill(*search->Next(), *findData);
  return AddHandle(search);
}

BOOL FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findData) {
  auto search = FindHandleOf<FindObject>(findFile);
  if (!search) return FALSE;
  if (!findData) return Fail(ERROR_INVALID_PARAMETER);
  const Entry* entry = search->Next();
  // After the last entry, every further call fails with ERROR_NO_MORE_FILES.
  if (!entry) return Fail(ERROR_NO_MORE_FILES);
  Fill(*entry, *findData);
  return TRUE;
}

BOOL FindClose(HANDLE findFile) {
  if (!FindHandleOf<FindObject>(findFile)) return FALSE;
  RemoveHandle(findFile);
  return TRUE;
}
