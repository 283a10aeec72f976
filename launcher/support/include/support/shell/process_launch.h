// Starting programs through the shell. A process is started directly, never through a command
// interpreter: parameters are split by the Windows command-line rules and reach the program as
// its arguments, whatever characters they hold. show chooses between a normal and a hidden window.
#pragma once

#include <string>

#include "support/system/owned_handle.h"
#include "windows.h"

namespace GAMELAUNCHER {

// Starts file through ShellExecuteExW with the verb, parameters and working folder (each may be
// null) and the show command (SW_*). The new process's handle; none when the shell refuses or
// gives no process.
OwnedHandle StartThroughShell(const wchar_t* verb, const wchar_t* file, const wchar_t* params, const wchar_t* dir,
                              int show);
// The new process's handle, which the caller closes; 0 when the shell refuses.
HANDLE RunProcess(const wchar_t* file, const wchar_t* params, const wchar_t* dir, bool show, const wchar_t* verb);
// False when the shell refuses or gives no process. With wait, waits for the process without a
// time limit and stores its exit code through exitCode when that is not null; exitCode is not
// touched otherwise.
bool RunProcessAndWait(const wchar_t* file, const wchar_t* params, const wchar_t* dir, bool wait, bool show,
                       const wchar_t* verb, DWORD* exitCode);
// Starts with the verb "runas" (dir is not used). On failure stores the last error through result
// (when not null) and returns false; with wait, waits and stores the exit code there.
bool RunAsAdmin(const wchar_t* file, const wchar_t* params, const wchar_t* dir, bool wait, bool show, DWORD* result);
// RunAsAdmin that also prints why it failed, in code page 936, for a refused elevation (1223) and
// a missing file (2).
bool RunAsAdminVerbose(const wchar_t* file, const wchar_t* params, const wchar_t* dir, bool wait, bool show,
                       DWORD* result);
// Starts the program with the arguments and does not wait; false when the path does not exist or
// nothing was started.
bool LaunchDetached(const std::wstring& path, const std::wstring& args);

}  // namespace GAMELAUNCHER
