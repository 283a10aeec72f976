/*
 * Implements the Win32 process calls on top of a handle table of ProcessObject values. ProcessOf
 * resolves a handle. The pseudo-handle -1 becomes a newly built object for the current process
 * with full access, and any other value is looked up in the table. Each call then checks rights
 * with HasAccess before asking the object for its result.
 */
#include "win32/processes.h"

#include <unistd.h>

#include <memory>

#include "internal/kernel/handle_table.h"
#include "internal/process/process_object.h"
#include "internal/text/buffer_copy.h"
#include "internal/text/utf.h"
#include "win32/error.h"

namespace {

using win32_impl::ProcessObject;

// The same all-ones value that GetCurrentProcess returns; it is never added to the handle table.
HANDLE CurrentProcessPseudoHandle() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)); }

std::shared_ptr<ProcessObject> ProcessOf(HANDLE process) {
  if (process == CurrentProcessPseudoHandle()) {
    // A new object is built on each call, with no child state attached.
    return std::make_shared<ProcessObject>(win32_impl::CurrentProcessIdentity(), nullptr,
                                           win32_impl::kAllProcessAccess);
  }
  return win32_impl::FindHandleOf<ProcessObject>(process);
}

bool HasAccess(const ProcessObject& process, DWORD rights) {
  // Any one of the given bits is enough; for example a handle with only
  // PROCESS_QUERY_LIMITED_INFORMATION passes a check for both query rights.
  if ((process.Access() & rights) != 0) return true;
  SetLastError(ERROR_ACCESS_DENIED);
  return false;
}

}  // namespace

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

HANDLE GetCurrentProcess() { return CurrentProcessPseudoHandle(); }

HANDLE OpenProcess(DWORD access, BOOL, DWORD processId) {
  auto process = win32_impl::OpenProcessObject(processId, access);
  // Failure returns null rather than INVALID_HANDLE_VALUE.
  return process ? win32_impl::AddHandle(process) : nullptr;
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
  auto object = ProcessOf(process);
  if (!object || !HasAccess(*object, PROCESS_TERMINATE)) return FALSE;
  // Terminating this process exits at once through _exit, so no destructors or atexit handlers
  // run.
  if (object->Id() == GetCurrentProcessId()) _exit(static_cast<int>(exitCode));
  return object->Terminate(exitCode) ? TRUE : FALSE;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
  if (!exitCode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto object = ProcessOf(process);
  if (!object || !HasAccess(*object, PROCESS_QUERY_INFORMATION | PROCESS_QUERY_LIMITED_INFORMATION)) return FALSE;
  return object->ExitCode(*exitCode) ? TRUE : FALSE;
}

DWORD GetModuleFileNameExW(HANDLE process, HMODULE module, LPWSTR fileName, DWORD size) {
  if (!fileName || size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (module) {  // modules of other processes are not listed here
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  auto object = ProcessOf(process);
  if (!object) return 0;
  // Holding both PROCESS_QUERY_INFORMATION and PROCESS_VM_READ is sufficient; otherwise the
  // limited query right is required. Both paths read the same image path.
  bool full = (object->Access() & (PROCESS_QUERY_INFORMATION | PROCESS_VM_READ)) ==
              (PROCESS_QUERY_INFORMATION | PROCESS_VM_READ);
  if (!full && !HasAccess(*object, PROCESS_QUERY_LIMITED_INFORMATION)) return 0;
  std::string path;
  if (!object->ImagePath(path)) return 0;
  return static_cast<DWORD>(win32_impl::CopyTerminated(win32_impl::FromUtf8(path), fileName, size));
}
