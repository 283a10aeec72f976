/*
 * Provides ShellExecuteExW and its wide and narrow short forms. A request is checked for mask and
 * verb, then its working folder and target are resolved. A program target runs with the parameters
 * split as a command line. A URL with a registered protocol command runs that command. Any other
 * target goes to the default URL handler with the target text as its only argument. Errors become
 * Win32 codes for the last error and the shell's small codes in hInstApp.
 */
#include "win32/shell_execute.h"

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "internal/files/native_path.h"
#include "internal/kernel/handle_table.h"
#include "internal/process/command_line_parse.h"
#include "internal/process/process_object.h"
#include "internal/shell/shell_target.h"
#include "internal/shell/url_protocol.h"
#include "internal/text/utf.h"
#include "win32/error.h"

using namespace win32_impl;

namespace {

// Any mask bit outside these yields ERROR_NOT_SUPPORTED.
constexpr ULONG kServedMasks = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI | SEE_MASK_NO_CONSOLE;
// What Windows' shell answers for a success.
constexpr INT_PTR kSuccess = 42;

HINSTANCE InstanceValue(INT_PTR value) { return reinterpret_cast<HINSTANCE>(value); }

// Errors without a shell equivalent map to 0.
INT_PTR ShellErrorOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return SE_ERR_FNF;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_READY:
      return SE_ERR_PNF;
    case ERROR_ACCESS_DENIED:
      return SE_ERR_ACCESSDENIED;
    case ERROR_NOT_ENOUGH_MEMORY:
      return SE_ERR_OOM;
    case ERROR_BAD_EXE_FORMAT:
      return SE_ERR_BAD_FORMAT;
    case ERROR_NO_ASSOCIATION:
    case ERROR_NOT_SUPPORTED:
      return SE_ERR_NOASSOC;
    default:
      return 0;
  }
}

// Null, empty, "open" and "runas" are accepted, ignoring case; all of them run the target the same
// way.
bool IsServedVerb(LPCWSTR verb) {
  std::wstring folded = FoldCase(verb ? verb : L"");
  return folded.empty() || folded == L"open" || folded == L"runas";
}

// The native working folder: empty for ours.
DWORD WorkingFolderOf(LPCWSTR directory, std::string& folder) {
  folder.clear();
  if (!directory || !*directory) return ERROR_SUCCESS;
  DWORD error = TranslatePath(directory, folder);
  if (error != ERROR_SUCCESS) return error;
  struct stat info {};
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? ERROR_SUCCESS : ERROR_DIRECTORY;
}

DWORD Execute(const SHELLEXECUTEINFOW& info, std::shared_ptr<ProcessObject>& process) {
  if ((info.fMask & ~kServedMasks) != 0) return ERROR_NOT_SUPPORTED;
  if (!IsServedVerb(info.lpVerb)) return ERROR_NO_ASSOCIATION;
  std::string folder;
  DWORD error = WorkingFolderOf(info.lpDirectory, folder);
  if (error != ERROR_SUCCESS) return error;
  ShellTarget target;
  error = ResolveShellTarget(info.lpFile ? info.lpFile : L"", folder, target);
  if (error != ERROR_SUCCESS) return error;

  std::string program;
  std::vector<std::string> arguments;
  if (target.isProgram) {
    program = target.text;
    for (const std::wstring& argument : SplitCommandLine(info.lpParameters ? info.lpParameters : L"", false)) {
      arguments.push_back(ToUtf8(argument));
    }
  } else if (!target.isUrl || FindUrlProtocolCommand(info.lpFile, program, arguments) != ERROR_SUCCESS) {
    error = FindUrlHandler(program);
    if (error != ERROR_SUCCESS) return error;
    arguments.assign(1, target.text);
  }
  process = StartProcess(program, arguments, folder);
  // When no process starts, the thread's last error is returned.
  return process ? ERROR_SUCCESS : GetLastError();
}

}  // namespace

BOOL ShellExecuteExW(LPSHELLEXECUTEINFOW info) {
  if (!info || info->cbSize != sizeof(SHELLEXECUTEINFOW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Cleared first so every failure leaves it null.
  info->hProcess = nullptr;
  std::shared_ptr<ProcessObject> process;
  DWORD error = Execute(*info, process);
  if (error != ERROR_SUCCESS) {
    info->hInstApp = InstanceValue(ShellErrorOf(error));
    SetLastError(error);
    return FALSE;
  }
  info->hInstApp = InstanceValue(kSuccess);
  // A process handle is added only when the caller asked to keep it, and the caller then owns it.
  if ((info->fMask & SEE_MASK_NOCLOSEPROCESS) != 0) info->hProcess = AddHandle(process);
  return TRUE;
}

HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int showCommand) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.hwnd = hwnd;
  info.lpVerb = verb;
  info.lpFile = file;
  info.lpParameters = parameters;
  info.lpDirectory = directory;
  info.nShow = showCommand;
  // hInstApp holds 42 on success and a shell error code or 0 on failure.
  ShellExecuteExW(&info);
  return info.hInstApp;
}

HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int showCommand) {
  // Null arguments stay null rather than becoming empty strings.
  auto wide = [](LPCSTR text) { return FromUtf8(text ? text : ""); };
  std::wstring wideVerb = wide(verb), wideFile = wide(file), wideParameters = wide(parameters),
               wideDirectory = wide(directory);
  return ShellExecuteW(hwnd, verb ? wideVerb.c_str() : nullptr, file ? wideFile.c_str() : nullptr,
                       parameters ? wideParameters.c_str() : nullptr, directory ? wideDirectory.c_str() : nullptr,
                       showCommand);
}
