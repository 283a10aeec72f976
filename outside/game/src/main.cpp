// The demo game: takes its parameters from the link playhost.dll gave it, opens a window and
// plays the commands of its script to the launcher (see README.md).
#include <fcntl.h>
#include <sys/stat.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <thread>

#include "game_script.h"
#include "launcher_link.h"
#include "windows.h"

namespace demo_game {
namespace {

constexpr wchar_t kWindowClass[] = L"DvDemoGameWindow";
constexpr char kLinkArgument[] = "--link-fd=";
// Longest prefix of a command printed to stdout; the whole line is still sent.
constexpr std::size_t kShownCommandBytes = 200;

// What the threads of the game share.
struct Shared {
  std::mutex lock;
  std::condition_variable changed;
  // Texts from the launcher not yet consumed: ReceiveEvents pushes them, and each waitEvent step
  // pops one.
  std::deque<std::string> events;
  // Set once Receive yields nothing, so waits for an event or for the link's end stop.
  bool linkEnded = false;
  // Set by Run after the window loop or the script ends; it cuts short every delay and event wait
  // in PlaySteps.
  bool quitting = false;
  bool scriptDone = false;
};

std::string ExeFolder() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string("./") : exe.parent_path().string() + "/";
}

// "--link-fd=7" gives descriptor 7; without the argument an empty UniqueFd is returned.
posix::UniqueFd LinkFromArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kLinkArgument, sizeof kLinkArgument - 1) == 0) {
      return posix::UniqueFd(std::atoi(argv[i] + sizeof kLinkArgument - 1));
    }
  }
  return posix::UniqueFd();
}

// Only the owner may read it: the parameters hold the player's keys.
void WritePrivateFile(const std::string& path, const std::string& text, bool append) {
  if (path.empty()) return;
  // Mode 0600 only applies when the file is created; events are appended, while the parameters
  // file is truncated on each write.
  posix::UniqueFd fd(open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0600));
  if (fd && write(fd.get(), text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    std::fprintf(stderr, "[game] cannot write %s\n", path.c_str());
  }
}

std::wstring Widen(const std::string& text) { return std::filesystem::path(text).wstring(); }

// What the window tells the launcher when it is asked to close.
struct CloseWords {
  LauncherLink* link = nullptr;
  std::string lines;
};

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    // The CloseWords pointer stored by Run after the window was made; until then it reads null and
    // nothing is sent. The lines go out before DefWindowProcW handles WM_CLOSE by destroying the
    // window.
    const auto* words = reinterpret_cast<const CloseWords*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (words && !words->lines.empty()) {
      std::printf("[game] window closing, commands to the launcher: %s\n", words->lines.c_str());
      words->link->Send(words->lines);
    }
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND OpenWindow(const std::string& title) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);
  HWND hwnd = CreateWindowExW(0, kWindowClass, Widen(title).c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 640,
                              480, nullptr, nullptr, nullptr, nullptr);
  if (hwnd) ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

// Runs on its own thread until the link ends or Shutdown wakes Receive; each event is logged,
// appended to the events file and queued, and at the end linkEnded is set.
void ReceiveEvents(LauncherLink& link, const GameScript& script, Shared& shared) {
  while (std::optional<std::string> event = link.Receive()) {
    std::printf("[game] event from the launcher: %s\n", event->c_str());
    WritePrivateFile(script.eventsFile, *event + "\n", true);
    std::lock_guard<std::mutex> lock(shared.lock);
    shared.events.push_back(std::move(*event));
    shared.changed.notify_all();
  }
  std::lock_guard<std::mutex> lock(shared.lock);
  shared.linkEnded = true;
  shared.changed.notify_all();
}

// Plays the steps [from, to); false when the game quit first.
bool PlaySteps(LauncherLink& link, const GameScript& script, Shared& shared, std::size_t from, std::size_t to) {
  // The index also stops at the step count, so a stepsBeforeWindow beyond the list plays every
  // step early and the later call plays none.
  for (std::size_t index = from; index < to && index < script.steps.size(); ++index) {
    const ScriptStep& step = script.steps[index];
    std::unique_lock<std::mutex> lock(shared.lock);
    // The delay is a wait on the condition, not a sleep, so quitting ends it at once.
    if (shared.changed.wait_for(lock, step.delay, [&] { return shared.quitting; })) return false;
    if (step.waitEvent) {
      // A waiting step sends nothing: it consumes one queued event, or passes when the link has
      // ended with none queued.
      shared.changed.wait(lock, [&] { return shared.quitting || shared.linkEnded || !shared.events.empty(); });
      if (shared.quitting) return false;
      if (!shared.events.empty()) shared.events.pop_front();
      continue;
    }
    lock.unlock();
    const std::string line = step.message.dump();
    // A long command is shown by its start only.
    std::printf("[game] command to the launcher (%d times): %.*s%s\n", step.repeat,
                static_cast<int>(kShownCommandBytes), line.c_str(), line.size() > kShownCommandBytes ? "..." : "");
    std::string lines = line;
    // A repeat of 3 sends the line three times joined by newlines in one Send; a repeat of 0 or
    // less still sends it once.
    for (int i = 1; i < step.repeat; ++i) lines += "\n" + line;
    link.Send(lines);
  }
  return true;
}

// Plays the steps after the window, waits for the link's end only with stayOpen and no window,
// marks the script done, then closes the window unless it should stay open.
void PlayScript(LauncherLink& link, const GameScript& script, Shared& shared, HWND window) {
  if (!PlaySteps(link, script, shared, script.stepsBeforeWindow, script.steps.size())) return;
  std::unique_lock<std::mutex> lock(shared.lock);
  if (script.stayOpen && !window) shared.changed.wait(lock, [&] { return shared.quitting || shared.linkEnded; });
  shared.scriptDone = true;
  shared.changed.notify_all();
  // WM_CLOSE is handled on the main thread, so the on-close lines are sent there before the
  // message loop ends.
  if (window && !script.stayOpen) PostMessageW(window, WM_CLOSE, 0, 0);
}

int Run(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::string error;
  const std::optional<GameScript> script = LoadGameScript(ExeFolder(), &error);
  if (!script) {
    std::fprintf(stderr, "[game] unusable game_script.json: %s\n", error.c_str());
    return 2;
  }
  LauncherLink link(LinkFromArguments(argc, argv));
  // The first framed text is taken as the parameters before the event thread starts, so it is
  // never queued as an event.
  const std::optional<std::string> params = link.Receive();
  if (params) WritePrivateFile(script->paramsFile, *params, false);
  std::printf("[game] started, pid %d, %s\n", static_cast<int>(getpid()),
              params ? "parameters received" : "no parameters");

  Shared shared;
  std::thread events([&] { ReceiveEvents(link, *script, shared); });
  PlaySteps(link, *script, shared, 0, script->stepsBeforeWindow);
  CloseWords closeWords{&link, ""};
  for (const nlohmann::json& command : script->onClose) {
    closeWords.lines += (closeWords.lines.empty() ? "" : "\n") + command.dump();
  }
  HWND window = nullptr;
  if (script->window) {
    std::this_thread::sleep_for(script->windowDelay);
    window = OpenWindow(script->title);
    if (window) SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&closeWords));
    std::printf("[game] window \"%s\" %s\n", script->title.c_str(), window ? "shown" : "could not be opened");
  }
  std::thread player([&] { PlayScript(link, *script, shared, window); });
  if (window) {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  } else {
    std::unique_lock<std::mutex> lock(shared.lock);
    shared.changed.wait(lock, [&] { return shared.scriptDone; });
  }
  {
    std::lock_guard<std::mutex> lock(shared.lock);
    shared.quitting = true;
    shared.changed.notify_all();
  }
  player.join();
  // Shutdown wakes Receive on the event thread, which sets linkEnded and returns, so events.join
  // does not wait on a silent launcher.
  link.Shutdown();
  events.join();
  std::printf("[game] ends, exit code %d\n", script->exitCode);
  return script->exitCode;
}

}  // namespace
}  // namespace demo_game

int main(int argc, char** argv) { return demo_game::Run(argc, argv); }
