// A scripted person in front of the toolkit's windows of this process: a script of steps that wait
// for a window or a control, click, type, select and answer a box, run on the thread that created
// the first toolkit window, through whatever message loop that thread runs (a modal box's too). A
// step is tried on a timer until it succeeds or its time is up; there is no sleeping. Every step
// is logged when it begins and when it is done or has failed (typed text by its length only); the
// script stops at a failed step.
//
// The script is XML:
//
//   <Script>
//     <Wait window="LauncherWnd" control="btn_start" text="Start" timeout="30000"/>
//     <Click window="LauncherWnd" control="btn_start"/>
//     <Type window="LoginWnd" control="edit_account" text="player"/>
//     <Select window="LoginWnd" control="opt_agree"/>              (selected="false" clears it)
//     <Select window="LoginWnd" control="list_servers" item="2"/>
//     <Answer window="MsgBoxWnd" button="btn_apply"/>
//     <Complete window="LoginWnd" control="ActiveXIE" url="https://example.com/done"/>
//     <Folder path="D:/Games"/>
//     <Wait file="/tmp/world/go"/>
//   </Script>
//
// window is the window-class name; when several windows have it, the newest is used. Wait without
// control waits for the window; with it, for the control to be shown (and to show the text, when
// given). Answer waits for the box, logs the texts it shows, and clicks the button. timeout is in
// milliseconds (default 30000). Complete has the browser control report its document at the url
// (kept in text) as completed, as a page that landed there. Folder names no window: from then on
// the shell's folder dialogs of the process are answered with the path (kept in text), as a person
// who picks it. Wait with file names no window: it waits until the file exists, for a person who is
// told from outside the process when to go on (a test that must see something happen first).
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "duilib/types.h"

namespace duilib_impl {

struct UiScriptStep {
  enum class Kind { kWait, kClick, kType, kSelect, kAnswer, kComplete, kFolder };

  Kind kind = Kind::kWait;
  std::wstring window;
  std::wstring control;  // Answer: the button
  std::string file;      // Wait: the file that must exist, instead of a window
  std::optional<std::wstring> text;
  std::optional<int> item;  // Select: a list's item
  bool selected = true;     // Select: an option's state
  std::chrono::milliseconds timeout{30000};
};

// The steps of the script's XML text; nothing with the reason in error when it is not a script.
std::optional<std::vector<UiScriptStep>> ParseUiScript(const std::string& xml, std::string& error);

// What the step does, as a log line tells it.
std::string DescribeStep(const UiScriptStep& step);

// Runs the steps on the calling thread's timer. The thread must run a message loop; the runner
// must be destroyed on that thread.
class UiScriptRunner {
 public:
  using Log = std::function<void(const std::string& line)>;

  UiScriptRunner(std::vector<UiScriptStep> steps, Log log,
                 std::chrono::milliseconds poll = std::chrono::milliseconds(20));
  ~UiScriptRunner();
  UiScriptRunner(const UiScriptRunner&) = delete;
  UiScriptRunner& operator=(const UiScriptRunner&) = delete;

  // Every step is done, or one failed.
  bool ended() const { return ended_; }

 private:
  static void CALLBACK OnTimer(HWND hwnd, UINT message, UINT_PTR id, DWORD time);
  void Tick();
  // The step at next_ begins: logged, its deadline set.
  void Begin();
  // Tries the step once; true when it is done.
  bool TryStep(const UiScriptStep& step);
  // Logs the line and stops the timer.
  void End(const std::string& line);

  const std::vector<UiScriptStep> steps_;
  const Log log_;
  UINT_PTR timer_ = 0;
  size_t next_ = 0;  // the step being tried; advanced before a step acts, so a loop it runs goes on
  size_t begun_ = static_cast<size_t>(-1);  // the last step logged as begun
  std::chrono::steady_clock::time_point deadline_;
  bool ended_ = false;
};

// Starts the script that DV_DUILIB_SCRIPT names, once in the process, on the calling thread; its
// lines go where DV_DUILIB_SCRIPT_LOG says (line_sink.h), standard error when it is unset.
void StartUiScriptOnce();

}  // namespace duilib_impl
