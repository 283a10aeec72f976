/*
 * Decides whether a folder may be cleared and deletes only such folders. CheckFolderToClear first
 * resolves links with weakly_canonical. It then refuses an empty or relative path, a root or drive
 * folder, and any folder that contains the launcher's own folder. RemoveFolderTreeChecked runs
 * that check, logs a refusal through Describe, and otherwise deletes through the shell.
 */
#include "update/install/folder_guard.h"

#include <system_error>
#include <vector>

#include "native_path.h"
#include "support/folders/exe_paths.h"
#include "support/log/launcher_log.h"
#include "support/shell/shell_delete.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;

// Symbolic links followed as far as the path exists.
fs::path Resolved(const fs::path& path) {
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(path, error);
  // On error the path is only normalized lexically, so "a/./b/../c" becomes "a/c" without touching
  // the disk.
  return error ? path.lexically_normal() : resolved;
}

// Matches text such as "C:" or "c:\x"; the letter must be ASCII.
bool IsDrivePath(const std::wstring& path) {
  return path.size() >= 2 && path[1] == L':' &&
         ((path[0] >= L'a' && path[0] <= L'z') || (path[0] >= L'A' && path[0] <= L'Z'));
}

// Expects non-empty text; CheckFolderToClear rejects empty text first.
bool IsAbsoluteText(const std::wstring& path) { return path[0] == L'/' || path[0] == L'\\' || IsDrivePath(path); }

// The folders of the drive table, resolved.
std::vector<fs::path> DriveFolders() {
  std::vector<fs::path> folders;
  // A call with a zero size returns the buffer length needed; the second call fills it.
  const DWORD needed = GetLogicalDriveStringsW(0, nullptr);
  if (needed == 0) return folders;
  std::vector<wchar_t> list(needed + 1, L'\0');
  GetLogicalDriveStringsW(static_cast<DWORD>(list.size()), list.data());
  // The list is a run of NUL-ended roots closed by an empty one, so the loop stops at the first
  // empty string.
  for (const wchar_t* root = list.data(); *root; root += std::wcslen(root) + 1) {
    const fs::path folder = NativePath(root);
    // Roots that cannot be mapped are skipped.
    if (!folder.empty()) folders.push_back(Resolved(folder));
  }
  return folders;
}

// True when `inner` is `outer` or lies below it, name by name.
bool IsSameOrBelow(const fs::path& inner, const fs::path& outer) {
  auto innerName = inner.begin();
  for (auto outerName = outer.begin(); outerName != outer.end(); ++outerName, ++innerName) {
    if (outerName->empty()) continue;  // a trailing separator
    if (innerName == inner.end() || *innerName != *outerName) return false;
  }
  return true;
}

const wchar_t* Describe(FolderCheck check) {
  switch (check) {
    case FolderCheck::kAllowed:
      return L"allowed";
    case FolderCheck::kEmpty:
      return L"empty path";
    case FolderCheck::kRelative:
      return L"relative path";
    case FolderCheck::kRoot:
      return L"a root folder";
    case FolderCheck::kHoldsLauncher:
      return L"holds the launcher";
  }
  return L"";
}

}  // namespace

FolderCheck CheckFolderToClear(const std::wstring& folder) {
  if (folder.empty()) return FolderCheck::kEmpty;
  if (!IsAbsoluteText(folder)) return FolderCheck::kRelative;
  const fs::path native = NativePath(folder);
  if (native.empty()) return FolderCheck::kRelative;
  const fs::path resolved = Resolved(native);
  // Catches the file-system root itself, e.g. "/".
  if (resolved == resolved.root_path()) return FolderCheck::kRoot;
  for (const fs::path& drive : DriveFolders()) {
    if (resolved == drive) return FolderCheck::kRoot;
  }
  const fs::path exeFolder = NativePath(GetExeDir());
  // Refuses a folder that is the launcher's folder or any of its parents; if the launcher's folder
  // cannot be mapped, every folder is refused.
  if (exeFolder.empty() || IsSameOrBelow(Resolved(exeFolder), resolved)) return FolderCheck::kHoldsLauncher;
  return FolderCheck::kAllowed;
}

bool RemoveFolderTreeChecked(const std::wstring& folder) {
  const FolderCheck check = CheckFolderToClear(folder);
  if (check != FolderCheck::kAllowed) {
    WriteLog(L"[install] refused to delete folder %s: %s\n", folder.c_str(), Describe(check));
    return false;
  }
  const fs::path native = NativePath(folder);
  std::error_code error;
  // symlink_status lets a dangling link count as present; a missing path counts as already
  // removed.
  if (!fs::exists(fs::symlink_status(native, error))) return true;
  ShellDeletePath(Utf8ToWide(native.string()).c_str());
  // Success is judged by the path being gone, not by the delete call's result.
  return !fs::exists(fs::symlink_status(native, error));
}

}  // namespace GAMELAUNCHER
