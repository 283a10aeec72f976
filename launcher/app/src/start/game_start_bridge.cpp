#include "core/app/start/game_start_bridge.h"

#include <algorithm>
#include <utility>

#include "core/app/relay/game_message_sink.h"
#include "support/folders/exe_paths.h"
#include "support/log/launcher_log.h"
#include "support/shell/process_windows.h"

namespace GAMELAUNCHER {
namespace {

// Only the first start of the process tells the application that no game window is shown yet.
std::atomic<int> windowStateAnnouncements{0};

// How long the watcher waits on the game's process before it looks at the stop flag again.
constexpr DWORD kProcessWaitSliceMs = 50;

std::chrono::steady_clock::rep Now() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

}  // namespace

GameStartBridge::GameStartBridge(GameStartBridgeLimits limits, std::wstring libraryFolder)
    : limits_(limits), libraryFolder_(std::move(libraryFolder)) {}

GameStartBridge::~GameStartBridge() {
  if (GameMessageSink* sink = sink_.exchange(nullptr)) sink->OnLinkEnding();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    windowStateCallback_ = nullptr;
  }
  // The library hands this object back as its callback's context: it must stop before we go.
  Stop();
}

bool GameStartBridge::Load() {
  if (library_.loaded()) return true;
  const std::wstring path = (libraryFolder_.empty() ? GetExeDir() : libraryFolder_) + L"playhost.dll";
  if (library_.Load(path, {"start", "stop", "postEvent"})) return false;
  startFn_ = library_.Export<PlayhostStartFn>("start");
  stopFn_ = library_.Export<PlayhostStopFn>("stop");
  postEventFn_ = library_.Export<PlayhostPostEventFn>("postEvent");
  return true;
}

bool GameStartBridge::Start(std::wstring folder, std::wstring exeName, std::string paramsJson, GameMessageSink* sink) {
  // A start ends the link to the previous game.
  if (GameMessageSink* previous = sink_.exchange(sink)) previous->OnLinkEnding();
  if (!Load()) return false;
  const std::wstring exePath = folder + exeName;
  if (!PathFileExistsW(exePath.c_str())) {
    WriteLog(L"[playhost] game exe file not exist: %s", exePath.c_str());
    return false;
  }
  if (windowStateAnnouncements.fetch_add(1) == 0) {
    std::function<void(bool)> callback;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      callback = windowStateCallback_;
    }
    if (callback) callback(false);
    WriteLog(L"%s", L"[playhost] channeConrextFun state false");
  }
  // One finder at a time: the previous start's ends before the next game is looked for.
  EndFinder();
  const int processId = startFn_(&GameStartBridge::OnLibraryMessage, this, exePath.c_str(), paramsJson.c_str());
  if (processId == 0) return false;
  gamePid_.store(processId);
  lastMessageAt_.store(Now());
  WriteLog(L"[playhost]start find game wnd:%d", processId);
  finder_.Start([this, processId] { RunFinder(processId); });
  // Opened at once, so that the handle names this game even once its id is given to another.
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(processId));
  if (!watcher_.Start([this, processId, process] { WatchProcess(processId, process); }) && process) {
    CloseHandle(process);
  }
  return true;
}

void GameStartBridge::SetWindowStateCallback(std::function<void(bool)> callback) {
  std::lock_guard<std::mutex> lock(mutex_);
  windowStateCallback_ = std::move(callback);
}

bool GameStartBridge::PostEvent(std::string text) {
  if (!postEventFn_) return false;
  postEventFn_(text.c_str());
  return true;
}

std::vector<HWND> GameStartBridge::GetGameWnds() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return gameWnds_;
}

int GameStartBridge::GetGamePid() const { return gamePid_.load(); }

void GameStartBridge::MarkStopped() {
  // Before the list is cleared: a finder that kept a window before the request has its list
  // cleared here, one after it keeps none.
  RequestStops();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    gameWnds_.clear();
  }
  gamePid_.store(0);
}

void GameStartBridge::Stop() {
  EndFinder();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    gameWnds_.clear();
  }
  gamePid_.store(0);
  // The library calls back no more once stopped: the sink is not needed after this.
  if (GameMessageSink* sink = sink_.exchange(nullptr)) sink->OnLinkEnding();
  if (stopFn_) stopFn_();
  Unload();
}

void GameStartBridge::OnLibraryMessage(const char* text, void* context) {
  if (!context || !text) return;
  auto* bridge = static_cast<GameStartBridge*>(context);
  // Before the hand-over, which may wait: a watcher that sees it waits for this message to be
  // queued first.
  bridge->handingOver_.fetch_add(1);
  bridge->lastMessageAt_.store(Now());
  GameMessageSink* sink = bridge->sink_.load();
  if (sink) sink->OnGameMessage(std::string(text));
  bridge->lastMessageAt_.store(Now());
  bridge->handingOver_.fetch_sub(1);
}

void GameStartBridge::RunFinder(int processId) {
  const auto giveUpAt = std::chrono::steady_clock::now() + limits_.searchTime;
  const StopSignal& stop = finder_.signal();
  for (;;) {
    if (stop.requested()) return;
    std::vector<HWND> found = FindProcessWindows(static_cast<DWORD>(processId), &stop.flag(), L"", L"");
    if (!found.empty() && IsWindow(found.front())) {
      std::function<void(bool)> callback;
      bool kept = false;
      {
        // MarkStopped may have forgotten the game meanwhile; its window is then not kept.
        std::lock_guard<std::mutex> lock(mutex_);
        if (!stop.requested()) {
          gameWnds_ = std::move(found);
          callback = windowStateCallback_;
          kept = true;
        }
      }
      if (kept) {
        if (callback) callback(true);
        WriteLog(L"%s", L"[playhost] channeConrextFun state true");
        Report(true);
        WriteLog(L"%s", L"[playhost] game start success.");
        return;
      }
    }
    if (stop.requested()) {
      Report(false);
      WriteLog(L"%s", L"[playhost] exit_.load()");
      return;
    }
    if (std::chrono::steady_clock::now() >= giveUpAt) {
      Report(false);
      WriteLog(L"%s", L"[playhost] find game wnd failed.");
      return;
    }
    if (stop.WaitFor(limits_.searchPause)) return;
  }
}

void GameStartBridge::WatchProcess(int processId, HANDLE process) {
  while (process && !watcher_.signal().requested()) {
    if (WaitForSingleObject(process, kProcessWaitSliceMs) != WAIT_TIMEOUT) break;
  }
  if (process) CloseHandle(process);
  if (watcher_.signal().requested() || !AwaitQuietLibrary()) return;
  WriteLog(L"%s", L"[playhost] game process ended");
  GameMessageSink* sink = sink_.load();
  if (sink) sink->OnGameEnded(processId);
}

bool GameStartBridge::AwaitQuietLibrary() {
  const auto quiet = std::chrono::duration_cast<std::chrono::steady_clock::duration>(limits_.quietAfterEnd);
  const auto endSeen = std::chrono::steady_clock::now();
  for (;;) {
    const std::chrono::steady_clock::time_point lastMessage =
        handingOver_.load() > 0 ? std::chrono::steady_clock::now()
                                : std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(lastMessageAt_.load()));
    const auto quietFrom = std::max(endSeen, lastMessage);
    if (std::chrono::steady_clock::now() >= quietFrom + quiet) return true;
    if (watcher_.signal().WaitUntil(quietFrom + quiet)) return false;
  }
}

void GameStartBridge::RequestStops() {
  finder_.RequestStop();
  watcher_.RequestStop();
}

void GameStartBridge::EndFinder() {
  RequestStops();
  finder_.Join();
  watcher_.Join();
}

void GameStartBridge::Unload() {
  startFn_ = nullptr;
  stopFn_ = nullptr;
  postEventFn_ = nullptr;
  library_.Free();
}

void GameStartBridge::Report(bool found) {
  GameMessageSink* sink = sink_.load();
  if (sink) sink->OnGameStarted(found);
}

}  // namespace GAMELAUNCHER
