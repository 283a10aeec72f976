/*
 * Decides what a shell open request points at. It is either a URL passed through as text, or a
 * file path resolved on the native file system and flagged as a program when it is an executable
 * regular file. Relative paths are tried against the working folder, then the current folder, then
 * the program search path. FindUrlHandler picks the program that opens URLs, from
 * DV_WIN32_URL_HANDLER or else xdg-open.
 */
#include "internal/shell/shell_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "internal/files/current_folder.h"
#include "internal/files/file_errors.h"
#include "internal/files/native_path.h"
#include "internal/process/program_search.h"
#include "internal/text/utf.h"
#include "win32/error.h"

namespace win32_impl {
namespace {

constexpr const char* kHandlerVariable = "DV_WIN32_URL_HANDLER";
constexpr const char* kDefaultHandler = "xdg-open";

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

// A scheme of two or more characters (one would be a drive letter) before the first ':'.
bool IsUrl(const std::wstring& file) {
  size_t colon = file.find(L':');
  // colon < 2 rejects a one-letter scheme, so C:\x is not taken for a URL while "ab:x" is.
  if (colon == std::wstring::npos || colon < 2 || !IsAsciiLetter(file[0])) return false;
  for (size_t i = 1; i < colon; ++i) {
    wchar_t c = file[i];
    if (!IsAsciiLetter(c) && !(c >= L'0' && c <= L'9') && c != L'+' && c != L'-' && c != L'.') return false;
  }
  return true;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

DWORD TargetOf(const std::string& path, ShellTarget& target) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return ErrorFromErrno(errno, path);
  // stat follows symbolic links, so a link to an executable file counts as a program.
  target.isProgram = S_ISREG(info.st_mode) && IsExecutableFile(path);
  target.text = NormalizeNative(path);
  return ERROR_SUCCESS;
}

}  // namespace

DWORD ResolveShellTarget(const std::wstring& file, const std::string& workingFolder, ShellTarget& target) {
  if (file.empty()) return ERROR_FILE_NOT_FOUND;
  if (IsUrl(file) && !StartsWithDriveLetter(file)) {
    target.isProgram = false;
    target.isUrl = true;
    target.text = ToUtf8(file);
    return ERROR_SUCCESS;
  }
  std::string path;
  DWORD error = TranslatePath(file.c_str(), path);
  if (error != ERROR_SUCCESS) return error;
  if (path.empty()) return ERROR_FILE_NOT_FOUND;
  if (path.front() == '/') return TargetOf(path, target);

  std::vector<std::string> candidates;
  if (!workingFolder.empty()) candidates.push_back(JoinNative(workingFolder, path));
  candidates.push_back(JoinNative(CurrentFolder(), path));
  for (const std::string& candidate : candidates) {
    if (Exists(candidate)) return TargetOf(candidate, target);
  }
  // The program search path is consulted only when neither folder holds the name.
  if (auto found = FindOnPath(path)) return TargetOf(*found, target);
  return TargetOf(candidates.front(), target);  // reports why the first place failed
}

DWORD FindUrlHandler(std::string& handler) {
  const char* setting = std::getenv(kHandlerVariable);
  std::string name = setting ? setting : kDefaultHandler;
  // A variable set to an empty value turns URL opening off instead of falling back to xdg-open.
  if (name.empty()) return ERROR_NO_ASSOCIATION;
  // A name with a slash is used as a path and must itself be executable; a bare name is searched
  // on the path.
  if (name.find('/') != std::string::npos) {
    if (!IsExecutableFile(name)) return ERROR_NO_ASSOCIATION;
    handler = name;
    return ERROR_SUCCESS;
  }
  auto found = FindOnPath(name);
  if (!found) return ERROR_NO_ASSOCIATION;
  handler = *found;
  return ERROR_SUCCESS;
}

}  // namespace win32_impl
