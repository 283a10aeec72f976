#include "support/shell/process_launch.h"

#include <cstdio>

#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kElevationCancelled = 1223;

// The shell-execute record of the launches: a process handle wanted, everything unset stays zero.
HANDLE ShellStart(const wchar_t* verb, const wchar_t* file, const wchar_t* params, const wchar_t* dir, int show) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = verb;
  info.lpFile = file;
  info.lpParameters = params;
  info.lpDirectory = dir;
  info.nShow = show;
  if (!ShellExecuteExW(&info)) return nullptr;
  return info.hProcess;
}

int ShowCommand(bool show) { return show ? SW_SHOWNORMAL : SW_HIDE; }

DWORD WaitForExit(HANDLE process) {
  WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  return code;
}

void PrintInChineseCodePage(const wchar_t* text) {
  char bytes[256] = {};
  if (WideCharToMultiByte(CP_GBK, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr) > 0) std::fputs(bytes, stdout);
}

}  // namespace

HANDLE RunProcess(const wchar_t* file, const wchar_t* params, const wchar_t* dir, bool show, const wchar_t* verb) {
  return ShellStart(verb, file, params, dir, ShowCommand(show));
}

bool RunProcessAndWait(const wchar_t* file, const wchar_t* params, const wchar_t* dir, bool wait, bool show,
                       const wchar_t* verb, DWORD* exitCode) {
  HANDLE process = ShellStart(verb, file, params, dir, ShowCommand(show));
  if (!process) return false;
  if (wait) {
    const DWORD code = WaitForExit(process);
    if (exitCode) *exitCode = code;
  }
  CloseHandle(process);
  return true;
}

bool RunAsAdmin(const wchar_t* file, const wchar_t* params, const wchar_t*, bool wait, bool show, DWORD* result) {
  HANDLE process = ShellStart(L"runas", file, params, nullptr, ShowCommand(show));
  if (!process) {
    if (result) *result = GetLastError();
    return false;
  }
  if (wait) {
    const DWORD code = WaitForExit(process);
    if (result) *result = code;
  }
  CloseHandle(process);
  return true;
}

bool RunAsAdminVerbose(const wchar_t* file, const wchar_t* params, const wchar_t* dir, bool wait, bool show,
                       DWORD* result) {
  DWORD error = 0;
  if (RunAsAdmin(file, params, dir, wait, show, &error)) {
    if (result) *result = error;
    return true;
  }
  if (error == kElevationCancelled) PrintInChineseCodePage(L"提升权限被用户拒绝\n");
  if (error == ERROR_FILE_NOT_FOUND) PrintInChineseCodePage(L"所要执行的文件没有找到\n");
  if (result) *result = error;
  return false;
}

bool LaunchDetached(const std::wstring& path, const std::wstring& args) {
  if (!PathFileExistsW(path.c_str())) return false;
  HANDLE process = ShellStart(nullptr, path.c_str(), args.c_str(), nullptr, SW_SHOWNORMAL);
  if (!process) return false;
  CloseHandle(process);
  return true;
}

}  // namespace GAMELAUNCHER
