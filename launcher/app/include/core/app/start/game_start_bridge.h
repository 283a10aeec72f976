// The launcher's side of the game-start library "playhost.dll": loads it, starts the game through
// its "start" export with the parameter JSON, relays the game's messages to a GameMessageSink,
// passes texts to the game ("postEvent"), watches for the game's first window on a finder thread
// of its own, and watches the game's process on another, so that a game that crashes or is killed
// is reported as ended (the library says nothing of it).
//
// Thread rules:
// - Start, PostEvent, GetGameWnds, GetGamePid, MarkStopped, Stop and the destructor run on the
//   owner's (UI) thread; GetGameWnds and GetGamePid may also be called from any thread.
// - The finder and the watcher are owned workers of the bridge: a new Start, Stop and the
//   destructor end them and join them, so they never outlive the bridge; MarkStopped asks them to
//   end. The finder writes the window list under the bridge's lock; the readers copy it under the
//   same lock.
// - The window-state callback and the sink's OnGameStarted are called on the finder thread, the
//   sink's OnGameEnded on the watcher, the sink's OnGameMessage on the library's reader thread;
//   none of them with a lock of the bridge held. Each must only store or post; OnGameMessage may
//   also wait for the UI thread, since the sink's OnLinkEnding is called on the owner thread
//   before the library's link is ended (a new Start, Stop, the destructor). The sink and the
//   callback must stay valid until Stop or the destructor has returned.
// - After Stop (or the destructor) returns, the library calls back no more and is unloaded.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "support/system/partner_library.h"
#include "support/threads/owned_worker.h"
#include "windows.h"

namespace GAMELAUNCHER {

class GameMessageSink;

struct GameStartBridgeLimits {
  // How long the game's window is looked for before the start counts as failed: the span of 50
  // searches 200 ms apart. A slow search does not stretch it; the last search falls at or after it.
  std::chrono::milliseconds searchTime{9800};
  // Pause between two searches.
  std::chrono::milliseconds searchPause{200};
  // The game's end is reported once the library has delivered nothing for this long after it: the
  // lines the game wrote just before it ended may still be on their way.
  std::chrono::milliseconds quietAfterEnd{1000};
};

// The exports of the game-start library.
using PlayhostMessageFn = void (*)(const char* text, void* context);
using PlayhostStartFn = int (*)(PlayhostMessageFn onMessage, void* context, const wchar_t* exePath,
                                const char* paramsJson);
using PlayhostStopFn = void (*)();
using PlayhostPostEventFn = void (*)(const char* text);

class GameStartBridge {
 public:
  // libraryFolder: where "playhost.dll" lies, ending with a separator; empty: the executable's
  // folder.
  explicit GameStartBridge(GameStartBridgeLimits limits = GameStartBridgeLimits(), std::wstring libraryFolder = L"");
  // Stops like Stop, without reports.
  ~GameStartBridge();
  GameStartBridge(const GameStartBridge&) = delete;
  GameStartBridge& operator=(const GameStartBridge&) = delete;

  // Loads the library and looks up its three exports; false when it is missing, cannot be loaded
  // or lacks an export (then it is unloaded again).
  bool Load();
  // Starts folder + exeName (folder ends with a separator) with the parameter JSON and starts the
  // window finder. False when the library or the executable is missing or "start" returned 0.
  bool Start(std::wstring folder, std::wstring exeName, std::string paramsJson, GameMessageSink* sink);
  // Called with false before the first start of the process, and with true when the window appears.
  void SetWindowStateCallback(std::function<void(bool)> callback);
  // Hands the text to the running game; false before the library is loaded or after Stop.
  bool PostEvent(std::string text);
  // The game's window found by the finder (at most one); empty before that.
  std::vector<HWND> GetGameWnds() const;
  // The game's process id; 0 before a start and after MarkStopped or Stop.
  int GetGamePid() const;
  // The game asked for the launcher again: the finder and the watcher end, the window and the id
  // are forgotten.
  void MarkStopped();
  // Ends the finder and the watcher (joined), stops the library (no callbacks after it) and
  // unloads it.
  void Stop();

 private:
  static void OnLibraryMessage(const char* text, void* context);
  void RunFinder(int processId);
  // Reports the end of the process (null: it had ended before it could be opened), then closes it.
  void WatchProcess(int processId, HANDLE process);
  // Asks the finder and the watcher to end, waking their waits.
  void RequestStops();
  // RequestStops, then joins both.
  void EndFinder();
  // Waits until the library has delivered nothing for quietAfterEnd; false when stopped first.
  bool AwaitQuietLibrary();
  void Unload();
  void Report(bool found);

  const GameStartBridgeLimits limits_;
  const std::wstring libraryFolder_;

  PartnerLibrary library_;
  PlayhostStartFn startFn_ = nullptr;
  PlayhostStopFn stopFn_ = nullptr;
  PlayhostPostEventFn postEventFn_ = nullptr;
  std::atomic<GameMessageSink*> sink_{nullptr};
  std::atomic<int32_t> gamePid_{0};
  // When the library last delivered a message, and how many of its hand-overs are under way.
  std::atomic<std::chrono::steady_clock::rep> lastMessageAt_{0};
  std::atomic<int> handingOver_{0};

  mutable std::mutex mutex_;  // guards the members below
  std::vector<HWND> gameWnds_;
  std::function<void(bool)> windowStateCallback_;

  // A stop request of the finder also means the game was forgotten (MarkStopped).
  OwnedWorker finder_{{L"playhost finder", std::chrono::seconds(2), nullptr}};
  OwnedWorker watcher_{{L"playhost watcher", std::chrono::seconds(2), nullptr}};
};

}  // namespace GAMELAUNCHER
