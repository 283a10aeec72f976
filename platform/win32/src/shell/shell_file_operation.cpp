/*
 * Provides SHFileOperationW for deletes and copies only. The source list is turned into native
 * paths, and every source must exist before anything changes. A delete asks for confirmation
 * unless FOF_NOCONFIRMATION is set, then removes each entry. A copy works out one target per
 * source, refuses copies into themselves, asks before replacing, creates the destination folder
 * and copies recursively, recreating symbolic links. The first error stops the operation without
 * undoing earlier steps, and a declined confirmation sets fAnyOperationsAborted.
 */
#include "win32/shell_file_operation.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "internal/files/drive_table.h"
#include "internal/files/file_copy.h"
#include "internal/files/file_errors.h"
#include "internal/files/native_path.h"
#include "internal/text/utf.h"
#include "win32/error.h"
#include "win32/message_box.h"
#include "win32/window.h"

using namespace win32_impl;
namespace fs = std::filesystem;

namespace {

// Flags outside this set make the call return ERROR_NOT_SUPPORTED.
constexpr FILEOP_FLAGS kServedFlags =
    FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO | FOF_SIMPLEPROGRESS | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI;

// The paths of a list ended by an empty one, native.
DWORD ReadList(PCZZWSTR list, std::vector<std::string>& paths) {
  paths.clear();
  // Each entry ends at its terminator and the list ends at an empty entry, e.g. "a\0bc\0\0" gives
  // "a" and "bc"; a null or empty list gives ERROR_INVALID_PARAMETER.
  for (const WCHAR* entry = list; entry && *entry; entry += std::wstring(entry).size() + 1) {
    std::string path;
    DWORD error = TranslatePath(entry, path);
    if (error != ERROR_SUCCESS) return error;
    paths.push_back(path);
  }
  return paths.empty() ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
}

// Normalises, then strips trailing slashes while keeping a lone "/".
std::string WithoutTrailingSlash(std::string path) {
  path = NormalizeNative(path);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// "/x/y/" gives "y"; a path without a slash is returned whole.
std::string BaseName(const std::string& path) {
  std::string clean = WithoutTrailingSlash(path);
  size_t slash = clean.rfind('/');
  return slash == std::string::npos ? clean : clean.substr(slash + 1);
}

// An empty folder yields the bare name, and an existing trailing slash is not doubled.
std::string Joined(const std::string& folder, const std::string& name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + '/' + name;
}

// stat follows links, so a link to a folder counts as a directory; Exists uses lstat, so a
// dangling link still exists.
bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// "/" and the folders of the drives: removing one would empty a whole disk.
bool IsDriveRoot(const std::string& path) {
  std::error_code ignored;
  std::string clean = WithoutTrailingSlash(fs::absolute(path, ignored).string());
  if (clean == "/") return true;
  for (const Drive& drive : DriveTable()) {
    if (clean == drive.folder) return true;
  }
  return false;
}

bool Confirm(HWND owner, const std::wstring& caption, const std::wstring& text) {
  HWND boxOwner = owner && IsWindow(owner) ? owner : nullptr;
  return MessageBoxW(boxOwner, text.c_str(), caption.c_str(), MB_YESNO | MB_ICONWARNING) == IDYES;
}

DWORD ErrorOf(const std::error_code& error, const std::string& path) { return ErrorFromErrno(error.value(), path); }

// lstat checks the entry itself, so a link is removed as a link; drive roots are refused before
// anything is removed.
DWORD DeleteEntry(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return ErrorFromErrno(errno, path);
  if (IsDriveRoot(path)) return ERROR_ACCESS_DENIED;
  if (!S_ISDIR(info.st_mode)) return unlink(path.c_str()) == 0 ? ERROR_SUCCESS : ErrorFromErrno(errno, path);
  std::error_code error;
  fs::remove_all(path, error);  // removes links, never what they point to
  return error ? ErrorOf(error, path) : ERROR_SUCCESS;
}

DWORD CopyEntry(const std::string& from, const std::string& to);

DWORD CopyFolder(const std::string& from, const std::string& to, mode_t mode) {
  // The new folder gets the source's permissions plus owner rwx so its contents can be written; an
  // existing directory is reused, but an existing non-directory gives ERROR_ALREADY_EXISTS.
  if (mkdir(to.c_str(), (mode & 07777) | S_IRWXU) != 0) {
    if (errno != EEXIST) return ErrorFromErrno(errno, to);
    if (!IsDirectory(to)) return ERROR_ALREADY_EXISTS;
  }
  DIR* folder = opendir(from.c_str());
  if (!folder) return ErrorFromErrno(errno, from);
  // The listing is read in full and closed before recursing, so no directory stream stays open
  // while subfolders are copied.
  std::vector<std::string> names;
  while (dirent* entry = readdir(folder)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(folder);
  for (const std::string& name : names) {
    DWORD error = CopyEntry(Joined(from, name), Joined(to, name));
    if (error != ERROR_SUCCESS) return error;
  }
  return ERROR_SUCCESS;
}

// Recreates the link with the same target text; it replaces an existing file or link at the target
// but never a real directory.
DWORD CopyLink(const std::string& from, const std::string& to) {
  std::error_code error;
  fs::path target = fs::read_symlink(from, error);
  if (error) return ErrorOf(error, from);
  if (IsDirectory(to) && !fs::is_symlink(to, error)) return ERROR_ALREADY_EXISTS;
  if (Exists(to) && unlink(to.c_str()) != 0) return ErrorFromErrno(errno, to);
  return symlink(target.c_str(), to.c_str()) == 0 ? ERROR_SUCCESS : ErrorFromErrno(errno, to);
}

DWORD CopyEntry(const std::string& from, const std::string& to) {
  struct stat info {};
  if (lstat(from.c_str(), &info) != 0) return ErrorFromErrno(errno, from);
  if (S_ISLNK(info.st_mode)) return CopyLink(from, to);
  if (S_ISDIR(info.st_mode)) return CopyFolder(from, to, info.st_mode);
  if (!S_ISREG(info.st_mode)) return ERROR_SUCCESS;  // devices, pipes and sockets are not copied
  // A file never replaces a directory.
  if (IsDirectory(to)) return ERROR_ALREADY_EXISTS;
  return CopyFileNative(from, to, false, false, false) ? ERROR_SUCCESS : GetLastError();
}

// DE_SAMEFILE or DE_DESTSUBTREE when the copy would read what it writes.
int CopyConflict(const std::string& from, const std::string& to) {
  std::error_code ignored;
  // Both paths are made absolute and resolved as far as they exist, so different spellings of one
  // path compare equal.
  std::string source = WithoutTrailingSlash(fs::weakly_canonical(fs::absolute(from, ignored), ignored).string());
  std::string target = WithoutTrailingSlash(fs::weakly_canonical(fs::absolute(to, ignored), ignored).string());
  if (source == target) return DE_SAMEFILE;
  // Copying "/a" to "/a/b" is a subtree conflict; "/ab" is not, because the prefix includes the
  // slash.
  if (IsDirectory(source) && target.compare(0, source.size() + 1, source + "/") == 0) return DE_DESTSUBTREE;
  return 0;
}

// Several items get one count-based question; a single item gets a question naming the file or
// folder and its path.
int Delete(SHFILEOPSTRUCTW& operation, const std::vector<std::string>& sources) {
  if ((operation.fFlags & FOF_NOCONFIRMATION) == 0) {
    std::wstring caption = L"Delete Multiple Items";
    std::wstring text =
        L"Are you sure you want to permanently delete these " + std::to_wstring(sources.size()) + L" items?";
    if (sources.size() == 1) {
      bool folder = IsDirectory(sources[0]);
      caption = folder ? L"Delete Folder" : L"Delete File";
      text = std::wstring(L"Are you sure you want to permanently delete this ") + (folder ? L"folder" : L"file") +
             L"?\n\n" + FromUtf8(sources[0]);
    }
    if (!Confirm(operation.hwnd, caption, text)) {
      operation.fAnyOperationsAborted = TRUE;
      return static_cast<int>(ERROR_CANCELLED);
    }
  }
  for (const std::string& path : sources) {
    DWORD error = DeleteEntry(path);
    if (error != ERROR_SUCCESS) return static_cast<int>(error);
  }
  return 0;
}

int Copy(SHFILEOPSTRUCTW& operation, const std::vector<std::string>& sources) {
  std::vector<std::string> destinations;
  DWORD error = ReadList(operation.pTo, destinations);
  if (error != ERROR_SUCCESS) return static_cast<int>(error);
  if (destinations.size() != 1) return static_cast<int>(ERROR_INVALID_PARAMETER);
  const std::string& to = destinations[0];
  // Several sources, or an existing folder as destination, copy into that folder under their base
  // names, e.g. /x/f and /x/g to /y give /y/f and /y/g; one source to a missing /y/f.txt is copied
  // under that name.
  bool intoFolder = IsDirectory(to) || sources.size() > 1;
  std::vector<std::string> targets;
  for (const std::string& source : sources) targets.push_back(intoFolder ? Joined(to, BaseName(source)) : to);
  for (size_t i = 0; i < sources.size(); ++i) {
    // Every pair is checked before anything is copied, so a conflict leaves the disk unchanged.
    if (int conflict = CopyConflict(sources[i], targets[i])) return conflict;
  }
  bool replaces = false;
  // Any existing target triggers a single replace confirmation for the whole copy.
  for (const std::string& target : targets) replaces = replaces || Exists(target);
  if (replaces && (operation.fFlags & FOF_NOCONFIRMATION) == 0 &&
      !Confirm(operation.hwnd, L"Replace Files",
               L"The destination already has items with the same names. Do you want to replace them?")) {
    operation.fAnyOperationsAborted = TRUE;
    return static_cast<int>(ERROR_CANCELLED);
  }
  std::error_code made;
  // Creates the destination folder, or the parent of a single target; the result in made is not
  // checked, and a missing folder shows up as an error from CopyEntry.
  fs::create_directories(intoFolder ? fs::path(to) : fs::path(WithoutTrailingSlash(to)).parent_path(), made);
  for (size_t i = 0; i < sources.size(); ++i) {
    error = CopyEntry(sources[i], targets[i]);
    if (error != ERROR_SUCCESS) return static_cast<int>(error);
  }
  return 0;
}

}  // namespace

int SHFileOperationW(LPSHFILEOPSTRUCTW operation) {
  if (!operation) return static_cast<int>(ERROR_INVALID_PARAMETER);
  // Output fields are reset first, so they hold defined values on every return.
  operation->fAnyOperationsAborted = FALSE;
  operation->hNameMappings = nullptr;
  if ((operation->wFunc != FO_DELETE && operation->wFunc != FO_COPY) || (operation->fFlags & ~kServedFlags) != 0) {
    return static_cast<int>(ERROR_NOT_SUPPORTED);
  }
  std::vector<std::string> sources;
  DWORD error = ReadList(operation->pFrom, sources);
  if (error != ERROR_SUCCESS) return static_cast<int>(error);
  for (const std::string& source : sources) {
    // A missing source fails the whole operation, with an error derived from ENOENT, before any
    // change is made.
    if (!Exists(source)) return static_cast<int>(ErrorFromErrno(ENOENT, source));
  }
  return operation->wFunc == FO_DELETE ? Delete(*operation, sources) : Copy(*operation, sources);
}
