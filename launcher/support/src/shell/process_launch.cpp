/*
 * Starts programs through ShellExecuteExW with a verb, asking for the process handle so callers
 * can wait for exit. RunProcess hands the raw handle to its caller, who then owns it; the other
 * functions keep it in an OwnedHandle. The admin variants use "runas" and report either the launch
 * error or the exit code through one out value.
 */
#include "support/shell/process_launch.h"

#include <cstdio>

#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kElevationCancelled = 1223;

int ShowCommand(bool show) { return show ? SW_SHOWNORMAL : SW_HIDE; }

DWORD WaitForExit(const OwnedHandle& process) {
  // Blocks until exit with no timeout; a failed exit-code read leaves 0.
  WaitForSingleObject(process.get(), INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.get(), &code);
  return code;
}

void PrintInChineseCodePage(const wchar_t* text) {
  char bytes[256] = {};
  // A conversion that fails or does not fit 256 bytes prints nothing.
  if (WideCharToMultiByte(CP_GBK, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr) > 0) std::fputs(bytes, stdout);
}

}  // namespace

OwnedHandle StartThroughShell(const wchar_t* verb, const wchar_t* file, const wchar_t* params, const wchar_t* dir,
                              int show) {
  // Everything unset stays zero.
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = verb;
  info.lpFile = file;
  info.lpParameters = params;
  info.lpDirectory = dir;
  info.nShow = show;
  if (!ShellExecuteExW(&info)) return OwnedHandle();
  return OwnedHandle(info.hProcess);
}

HANDLE RunProcess(const wchar_t* file, const wchar_t* params, const wchar_t* dir, bool show, const wchar_t* verb) {
  return StartThroughShell(verb, file, params, dir, ShowCommand(show)).release();
}

bool RunProcessAndWait(const wchar_t* file, const wchar_t* params, const wchar_t* dir, bool wait, bool show,
                       const wchar_t* verb, DWORD* exitCode) {
  const OwnedHandle process = StartThroughShell(verb, file, params, dir, ShowCommand(show));
  if (!process) return false;
  if (wait) {
    const DWORD code = WaitForExit(process);
    if (exitCode) *exitCode = code;
  }
  return true;
}

bool RunAsAdmin(const wchar_t* file, const wchar_t* params, const wchar_t*, bool wait, bool show, DWORD* result) {
  const OwnedHandle process = StartThroughShell(L"runas", file, params, nullptr, ShowCommand(show));
  if (!process) {
    // A launch failure stores the system error, which RunAsAdminVerbose turns into messages.
    if (result) *result = GetLastError();
    return false;
  }
  if (wait) {
    const DWORD code = WaitForExit(process);
    if (result) *result = code;
  }
  return true;
}

bool RunAsAdminVerbose(const wchar_t* file, const wchar_t* params, const wchar_t* dir, bool wait, bool show,
                       DWORD* result) {
  DWORD error = 0;
  if (RunAsAdmin(file, params, dir, wait, show, &error)) {
    // Example: a launch without waiting leaves error at 0, so result becomes 0.
    if (result) *result = error;
    return true;
  }
  // Only cancelled elevation and a missing file print a message; other errors pass through
  // silently.
  if (error == kElevationCancelled) PrintInChineseCodePage(L"提升权限被用户拒绝\n");
  if (error == ERROR_FILE_NOT_FOUND) PrintInChineseCodePage(L"所要执行的文件没有找到\n");
  if (result) *result = error;
  return false;
}

bool LaunchDetached(const std::wstring& path, const std::wstring& args) {
  if (!PathFileExistsW(path.c_str())) return false;
  // The handle is not kept; the result only says whether a handle came back.
  return static_cast<bool>(StartThroughShell(nullptr, path.c_str(), args.c_str(), nullptr, SW_SHOWNORMAL));
}

}  // namespace GAMELAUNCHER
