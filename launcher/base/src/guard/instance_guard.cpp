#include "core/base/guard/instance_guard.h"

#include <cstring>
#include <utility>

#include "core/base/guard/instance_settings.h"
#include "core/base/guard/kernel_object_names.h"
#include "support/files/path_text.h"
#include "support/shell/process_launch.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kRecordMappingBytes = 10240;
constexpr DWORD kExecutablePathUnits = 260;

// An abandoned lock (its last holder died) is taken all the same.
bool TookLock(DWORD waited, DWORD lockIndex) {
  return waited == WAIT_OBJECT_0 + lockIndex || waited == WAIT_ABANDONED_0 + lockIndex;
}

}  // namespace

InstanceGuard::InstanceGuard(std::wstring instanceName, std::wstring exeDir)
    : instanceName_(std::move(instanceName)), exeDir_(std::move(exeDir)) {}

InstanceGuard::~InstanceGuard() { Stop(5000); }

int InstanceGuard::Check() {
  const InstanceSettings settings = ReadInstanceSettings(exeDir_);
  sguid_ = settings.sguid;
  if (settings.severalAllowed) {
    switch (slots_.Take(sguid_, instanceName_, settings.limit)) {
      case InstanceSlots::Result::kTaken:
        break;
      case InstanceSlots::Result::kFull:
        MessageBoxW(nullptr, L"已经达到游戏多开的个数限制！", L"提示", MB_ICONWARNING);
        return -1;
      case InstanceSlots::Result::kCounterNotCreated:
        return -2;
      case InstanceSlots::Result::kCounterNotMapped:
        return -3;
    }
  }
  const HANDLE onlyMutex = CreateMutexW(nullptr, FALSE, OnlyInstanceMutexName(sguid_, instanceName_).c_str());
  const DWORD error = GetLastError();
  onlyMutex_ = OwnedHandle(onlyMutex);
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED) {
    if (settings.severalAllowed) {
      multiOpen_ = true;
      return 0;
    }
    onlyMutex_.Close();
    return -1;
  }
  return 0;
}

int InstanceGuard::ForwardToFirstInstance() {
  const OwnedHandle activate(OpenEventW(EVENT_ALL_ACCESS, FALSE, ActivateEventName(sguid_, instanceName_).c_str()));
  if (activate) SetEvent(activate.get());
  WriteCommandRecord();
  return 0;
}

bool InstanceGuard::WriteCommandRecord() {
  const OwnedHandle mapping(
      OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, RecordMappingName(sguid_, instanceName_).c_str()));
  if (!mapping) return false;
  const OwnedView view(MapViewOfFile(mapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(CommandRecord)));
  if (!view) return false;
  const CommandRecord record = MakeCommandRecord(GetCommandLineA());
  {
    const OwnedHandle lock(OpenMutexW(MUTEX_ALL_ACCESS, FALSE, RecordMutexName(sguid_, instanceName_).c_str()));
    const bool locked = lock && TookLock(WaitForSingleObject(lock.get(), INFINITE), 0);
    // A record not read yet is replaced.
    std::memcpy(view.get(), &record, sizeof record);
    if (locked) ReleaseMutex(lock.get());
  }
  const OwnedHandle written(OpenEventW(EVENT_ALL_ACCESS, FALSE, RecordEventName(sguid_, instanceName_).c_str()));
  if (written) SetEvent(written.get());
  return true;
}

void InstanceGuard::BindWindow(HWND window, int activateMessage, int recordMessage) {
  activateMsg_ = activateMessage;
  recordMsg_ = recordMessage;
  targetWnd_ = window;
  if (!listenerThread_ && IsWindow(window)) StartListener();
}

bool InstanceGuard::StartListener() {
  if (!recordMapping_) {
    recordMapping_ =
        OwnedHandle(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kRecordMappingBytes,
                                       RecordMappingName(sguid_, instanceName_).c_str()));
    if (!recordMapping_) return false;
  }
  if (!recordMutex_) {
    recordMutex_ = OwnedHandle(CreateMutexW(nullptr, FALSE, RecordMutexName(sguid_, instanceName_).c_str()));
  }
  if (!activateEvent_) {
    activateEvent_ = OwnedHandle(CreateEventW(nullptr, FALSE, FALSE, ActivateEventName(sguid_, instanceName_).c_str()));
  }
  // Unnamed: a shut event shared by name would let the first launcher to leave end the listeners
  // of all the others.
  if (!shutEvent_) shutEvent_ = OwnedHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!recordEvent_) {
    recordEvent_ = OwnedHandle(CreateEventW(nullptr, FALSE, FALSE, RecordEventName(sguid_, instanceName_).c_str()));
  }
  if (!listenerThread_) listenerThread_ = OwnedHandle(CreateThread(nullptr, 0, ListenerMain, this, 0, nullptr));
  return true;
}

DWORD WINAPI InstanceGuard::ListenerMain(LPVOID guard) {
  static_cast<InstanceGuard*>(guard)->Listen();
  return 0;
}

void InstanceGuard::Listen() {
  const HANDLE events[] = {shutEvent_.get(), activateEvent_.get(), recordEvent_.get()};
  for (;;) {
    const DWORD signalled = WaitForMultipleObjects(3, events, FALSE, INFINITE);
    if (signalled == WAIT_OBJECT_0 + 1) {
      const HWND window = targetWnd_;
      const int message = activateMsg_;
      if (window && IsWindow(window) && message != 0) PostMessageW(window, static_cast<UINT>(message), 0, 0);
    } else if (signalled == WAIT_OBJECT_0 + 2) {
      PassOnRecord();
    } else {
      return;  // told to end, or the wait itself failed
    }
  }
}

void InstanceGuard::PassOnRecord() {
  const HWND window = targetWnd_;
  const int message = recordMsg_;
  // Without a window the record stays in the mapping, where the next one replaces it.
  if (!window || !IsWindow(window) || message == 0) return;
  CommandRecord record;
  if (!ReadCommandRecord(record)) return;
  {
    const std::lock_guard<std::mutex> lock(recordsLock_);
    records_.push_back(record);
  }
  PostMessageW(window, static_cast<UINT>(message), 0, sizeof(CommandRecord));
}

bool InstanceGuard::ReadCommandRecord(CommandRecord& record) {
  if (!recordMapping_ || !recordMutex_ || !shutEvent_) return false;
  const OwnedView view(MapViewOfFile(recordMapping_.get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(CommandRecord)));
  if (!view) return false;
  // The shut event is waited for too: a writer that keeps the lock must not keep Stop waiting.
  const HANDLE waits[] = {shutEvent_.get(), recordMutex_.get()};
  const DWORD waited = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
  if (!TookLock(waited, 1)) return false;
  auto* shared = static_cast<CommandRecord*>(view.get());
  // A writer that died holding the lock may have left half a record.
  const bool read = shared->length > 0 && waited != WAIT_ABANDONED_0 + 1;
  if (read) std::memcpy(&record, shared, sizeof record);
  *shared = CommandRecord();
  ReleaseMutex(recordMutex_.get());
  return read;
}

std::vector<CommandRecord> InstanceGuard::TakeCommandRecords() {
  const std::lock_guard<std::mutex> lock(recordsLock_);
  std::vector<CommandRecord> taken(records_.begin(), records_.end());
  records_.clear();
  return taken;
}

bool InstanceGuard::Stop(DWORD milliseconds) {
  activateMsg_ = 0;
  recordMsg_ = 0;
  targetWnd_ = nullptr;
  if (shutEvent_) SetEvent(shutEvent_.get());
  bool ended = false;
  if (listenerThread_) {
    // TerminateThread does not exist here, and the listener uses this object: it has to end by
    // itself. Every wait of the listener includes the shut event, so it ends well within the
    // time given; should it not, waiting on is still better than freeing the guard under it.
    if (WaitForSingleObject(listenerThread_.get(), milliseconds) == WAIT_TIMEOUT) {
      WaitForSingleObject(listenerThread_.get(), INFINITE);
    }
    listenerThread_.Close();
    ended = true;
  }
  shutEvent_.Close();
  activateEvent_.Close();
  recordEvent_.Close();
  recordMutex_.Close();
  recordMapping_.Close();
  slots_.Leave();
  // From now on a new launcher of this game finds no running instance.
  onlyMutex_.Close();
  return ended;
}

bool InstanceGuard::Relaunch(const std::wstring& arguments) {
  // The new launcher must not find this one running.
  onlyMutex_.Close();
  wchar_t executable[kExecutablePathUnits] = {};
  GetModuleFileNameW(nullptr, executable, kExecutablePathUnits);
  const std::wstring folder = GetDirectoryOfPath(executable);
  if (!PathFileExistsW(executable)) return false;
  StartThroughShell(nullptr, executable, arguments.c_str(), folder.c_str(), SW_SHOWNORMAL);
  return true;
}

}  // namespace GAMELAUNCHER
