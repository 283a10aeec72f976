// Keeps one launcher of a game running, or as many as the game allows. A launcher that may not
// run hands its command line to a running one and wakes it; the running one listens on a thread
// of its own and tells its launcher window.
//
// Objects shared by the launchers of a game (names in kernel_object_names.h): the only-instance
// mutex, the instance slots and count (instance_slots.h), the 10240-byte record mapping with the
// CommandRecord at its start, the record mutex, the record event and the activate event. The shut
// event that ends the listener is private to the process, so one launcher leaving never ends the
// listener of another.
//
// Thread rules:
// - Check, BindWindow, Stop, Relaunch and the destructor run on one thread (the UI thread), which
//   owns the instance slot from Check until Stop.
// - The listener thread posts the activate message (wParam 0, lParam 0) and the record message
//   (wParam 0, lParam sizeof(CommandRecord)) to the bound window. The record message only says
//   that records wait: the window takes them with TakeCommandRecords, so a record message posted
//   by anyone else finds nothing.
// - TakeCommandRecords may be called from any thread.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "core/base/guard/command_record.h"
#include "core/base/guard/instance_slots.h"
#include "support/system/owned_handle.h"
#include "windows.h"

namespace GAMELAUNCHER {

class InstanceGuard {
 public:
  // exeDir: the folder (with its trailing separator) that holds "res/data/event"; the launcher
  // passes GetExeDir.
  InstanceGuard(std::wstring instanceName, std::wstring exeDir);
  // Stop(5000) for whatever is still open.
  ~InstanceGuard();
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

  // 0: go on. -1: a launcher of the game runs and only one is allowed, or all allowed launchers
  // run (after the limit box). -2: the count or a slot cannot be created. -3: the count cannot be
  // mapped. Called once.
  int Check();
  // Wakes the running launcher and hands it this process's command line; always 0.
  int ForwardToFirstInstance();
  // Writes this process's narrow command line to the running launcher's record mapping and
  // signals it; false when no launcher listens.
  bool WriteCommandRecord();
  // Binds the window the listener posts to; the first valid window starts the listener, later
  // ones only take its place.
  void BindWindow(HWND window, int activateMessage, int recordMessage);
  // Creates what the listener waits on and starts it; false only when the record mapping cannot
  // be created.
  bool StartListener();
  // Takes the waiting record out of the record mapping; false when none waits or the listener is
  // told to end.
  bool ReadCommandRecord(CommandRecord& record);
  // The records the listener received since the last call, oldest first.
  std::vector<CommandRecord> TakeCommandRecords();
  // Ends the listener and lets every object go; after it a new launcher of the game finds this
  // one gone. True when a listener ran and has ended. A second call only returns false.
  bool Stop(DWORD milliseconds);
  // Starts the executable again with the arguments; false when it does not exist.
  bool Relaunch(const std::wstring& arguments);

  const std::wstring& sguid() const { return sguid_; }
  // This launcher runs as one of several allowed ones beside another.
  bool multiOpen() const { return multiOpen_; }

 private:
  static DWORD WINAPI ListenerMain(LPVOID guard);
  void Listen();
  void PassOnRecord();

  const std::wstring instanceName_;
  const std::wstring exeDir_;
  std::wstring sguid_;
  OwnedHandle onlyMutex_;
  InstanceSlots slots_;
  OwnedHandle recordMapping_;
  OwnedHandle recordMutex_;
  OwnedHandle listenerThread_;
  OwnedHandle shutEvent_;
  OwnedHandle recordEvent_;
  OwnedHandle activateEvent_;
  std::atomic<HWND> targetWnd_{nullptr};
  std::atomic<int> activateMsg_{0};
  std::atomic<int> recordMsg_{0};
  bool multiOpen_ = false;
  std::mutex recordsLock_;
  std::deque<CommandRecord> records_;
};

}  // namespace GAMELAUNCHER
