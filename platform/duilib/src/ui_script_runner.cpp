// The script's steps, tried on a thread timer until each is done or its time is up.
#include <filesystem>
#include <map>

#include "duilib/inspect.h"
#include "internal/show_log.h"
#include "internal/ui_script.h"
#include "internal/utf.h"
#include "win32/shell_browse.h"

namespace duilib_impl {
namespace {

using Kind = UiScriptStep::Kind;
namespace Inspect = DuiLib::Inspect;

// The runners by their timers on this thread.
std::map<UINT_PTR, UiScriptRunner*>& RunnersOfThread() {
  // A thread timer with no window is delivered on the thread that set it, so OnTimer finds its
  // runner by timer id here.
  thread_local std::map<UINT_PTR, UiScriptRunner*> runners;
  return runners;
}

// The newest shown window of the class, or null.
HWND ShownWindowOfClass(const std::wstring& className) {
  std::vector<HWND> windows = Inspect::WindowsOfClass(className.c_str());
  // The list is walked from the end, so the last listed visible window is taken.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (IsWindowVisible(*it)) return *it;
  }
  return nullptr;
}

bool ControlShows(HWND hwnd, const UiScriptStep& step) {
  std::optional<Inspect::ControlState> state = Inspect::ReadControl(hwnd, step.control.c_str());
  // The text must match exactly, and only when the step names one.
  return state && state->shown && (!step.text || state->text == *step.text);
}

std::string ShownTexts(HWND hwnd) {
  std::wstring texts;
  Inspect::RunOnWindowThread(hwnd, [&texts](DuiLib::CPaintManagerUI& manager) {
    if (DuiLib::CControlUI* root = manager.GetRoot()) AppendShownTexts(*root, texts);
  });
  return WideToUtf8(texts);
}

}  // namespace

UiScriptRunner::UiScriptRunner(std::vector<UiScriptStep> steps, Log log, std::chrono::milliseconds poll)
    : steps_(std::move(steps)), log_(std::move(log)) {
  // The timer id returned here is the key OnTimer looks up.
  timer_ = SetTimer(nullptr, 0, static_cast<UINT>(poll.count()), &UiScriptRunner::OnTimer);
  if (!timer_) {
    // Without a timer the script is ended at once and nothing will run.
    End("script not started: no timer");
    return;
  }
  RunnersOfThread()[timer_] = this;
  log_("script of " + std::to_string(steps_.size()) + " steps started");
}

UiScriptRunner::~UiScriptRunner() {
  if (timer_) KillTimer(nullptr, timer_);
  RunnersOfThread().erase(timer_);
}

void CALLBACK UiScriptRunner::OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
  auto found = RunnersOfThread().find(id);
  if (found != RunnersOfThread().end()) found->second->Tick();
}

void UiScriptRunner::Tick() {
  // One tick runs as many steps as succeed in a row. A step that fails before its deadline is
  // tried again on the next tick. For example, with a 5000 ms timeout it keeps retrying until five
  // seconds after its first attempt, and then the script ends.
  while (!ended_ && next_ < steps_.size()) {
    const size_t index = next_;
    if (begun_ != index) Begin();
    if (!TryStep(steps_[index])) {
      // An action's nested run may already have ended the script, so the deadline is checked only
      // if it is still going.
      if (!ended_ && std::chrono::steady_clock::now() > deadline_) {
        End("step " + std::to_string(index + 1) + " failed: not done in " +
            std::to_string(steps_[index].timeout.count()) + " ms");
      }
      return;
    }
    log_("step " + std::to_string(index + 1) + " done");
    // A wait does not move on by itself; an action moved on before it acted.
    if (next_ == index) next_ = index + 1;
  }
  if (!ended_) End("script done");
}

void UiScriptRunner::Begin() {
  begun_ = next_;
  // The deadline counts from the step's first attempt, not from the end of the previous step.
  deadline_ = std::chrono::steady_clock::now() + steps_[next_].timeout;
  log_("step " + std::to_string(next_ + 1) + ": " + DescribeStep(steps_[next_]));
}

bool UiScriptRunner::TryStep(const UiScriptStep& step) {
  if (step.kind == Kind::kFolder) {
    // This installs an answer for later folder dialogs and is done at once.
    const std::wstring folder = *step.text;
    win32_standin::SetBrowseForFolderHandler(
        [folder](win32_standin::BrowseForFolderDialog&) { return std::optional<std::wstring>(folder); });
    return true;
  }
  if (!step.file.empty()) {
    std::error_code unreadable;
    // The error_code overload makes an unreadable path count as not existing instead of throwing.
    return std::filesystem::exists(step.file, unreadable);
  }
  HWND hwnd = ShownWindowOfClass(step.window);
  if (!hwnd) return false;
  // A wait is done once the window is shown and, if it names a control, the control shows the
  // wanted text.
  if (step.kind == Kind::kWait) return step.control.empty() || ControlShows(hwnd, step);

  // What the action runs (a modal loop, say) may need the next steps: they are tried meanwhile.
  const size_t index = next_;
  next_ = index + 1;
  bool done = false;
  switch (step.kind) {
    case Kind::kClick:
      done = Inspect::Click(hwnd, step.control.c_str());
      break;
    case Kind::kType:
      done = Inspect::TypeText(hwnd, step.control.c_str(), step.text->c_str());
      break;
    case Kind::kSelect:
      done = step.item ? Inspect::SelectListItem(hwnd, step.control.c_str(), *step.item)
                       : Inspect::SelectOption(hwnd, step.control.c_str(), step.selected);
      break;
    case Kind::kAnswer: {
      // The texts are read before the click, which may close the box.
      const std::string texts = ShownTexts(hwnd);
      done = Inspect::Click(hwnd, step.control.c_str());
      if (done) log_("step " + std::to_string(index + 1) + ": the box showed" + texts);
      break;
    }
    case Kind::kComplete:
      done = Inspect::FireDocumentComplete(hwnd, step.control.c_str(), step.text->c_str());
      break;
    case Kind::kWait:
    case Kind::kFolder:
      break;
  }
  // An action that was refused ran nothing, so no later step was tried: this one is tried again.
  if (!done) next_ = index;
  return done;
}

void UiScriptRunner::End(const std::string& line) {
  // After this, timer_ is 0, so the destructor kills no timer twice. Each call still logs its
  // line.
  ended_ = true;
  log_(line);
  if (!timer_) return;
  KillTimer(nullptr, timer_);
  RunnersOfThread().erase(timer_);
  timer_ = 0;
}

}  // namespace duilib_impl
