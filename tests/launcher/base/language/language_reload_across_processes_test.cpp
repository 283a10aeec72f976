// The reload broadcast of a language switch, seen from a window of another real process.
#include <gtest/gtest.h>

#include <fstream>

#include "core/base/language/language_reload_message.h"
#include "core/base/language/languages.h"
#include "kit/child_process.h"
#include "kit/message_pump.h"
#include "kit/wait.h"
#include "language_skin_test.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// The listener's exit code tells which message reached its window first.
constexpr int kGotReload = 42;
// A reload message whose wParam or lParam differ from the agreed constants still ends the loop,
// but with this separate code so the test can tell the two cases apart.
constexpr int kGotReloadWithOtherParameters = 43;
constexpr int kGotProbe = 7;
constexpr int kNoWindow = 100;
// Returned when the message loop itself reports a negative result.
constexpr int kLoopFailed = 101;

// Sent after a refused switch: had the switch broadcast, its message would have come first.
constexpr const wchar_t* kProbeName = L"Dv.Test.LanguageProbe";

// Message ids registered by name inside the child before its window exists. ListenerProc compares
// every incoming message against them.
UINT reloadMessage = 0;
UINT probeMessage = 0;

// Whichever watched message arrives first posts the quit. The code given to PostQuitMessage comes
// back from RunMessageLoop and becomes the child's exit code.
LRESULT CALLBACK ListenerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == reloadMessage) {
    const bool expected = wParam == kLanguageReloadWParam && lParam == kLanguageReloadLParam;
    PostQuitMessage(expected ? kGotReload : kGotReloadWithOtherParameters);
    return 0;
  }
  if (message == probeMessage) {
    PostQuitMessage(kGotProbe);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A process with one top-level window, as a launcher window would be; args[0] is touched once the
// window exists.
KIT_CHILD_MODE(language_reload_listener) {
  // RegisterWindowMessageW returns the same id in every process for the same name, so the child
  // recognises the parent's broadcasts.
  reloadMessage = LanguageReloadMessage();
  probeMessage = RegisterWindowMessageW(kProbeName);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = ListenerProc;
  windowClass.lpszClassName = L"LanguageReloadListener";
  if (!RegisterClassExW(&windowClass) ||
      !CreateWindowExW(0, L"LanguageReloadListener", L"listener", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                       nullptr, nullptr, nullptr, nullptr)) {
    return kNoWindow;
  }
  // The ready file is written only after the window exists, so a broadcast made once the parent
  // sees the file cannot miss the window.
  std::ofstream(args.at(0)) << "ready";
  const int code = kit::RunMessageLoop();
  // A negative loop result maps to kLoopFailed. Any other result, such as 42 from a reload, passes
  // through unchanged.
  return code < 0 ? kLoopFailed : code;
}

class LanguageReloadAcrossProcesses : public LanguageSkinTest {
 protected:
  // The list has two languages and the startup choice is "en", so "zh_CN" is a real switch while
  // "en" is a refused one.
  void SetUp() override {
    LanguageSkinTest::SetUp();
    WriteSkin(kTwoLanguagesList);
    languages.LoadLanguageList(kLanguageScriptPrefix);
    languages.ChooseStartupLanguage();
    ASSERT_EQ(languages.GetLanguage(), "en");
  }

  kit::ChildProcess StartListener() {
    // The counter gives each listener its own ready file, so a file left by an earlier listener in
    // the same test cannot satisfy the wait early.
    const std::string ready = world.Path("listener-ready-" + std::to_string(++listeners));
    auto child = kit::ChildProcess::StartMode("language_reload_listener", {ready});
    EXPECT_TRUE(kit::WaitForFile(ready));
    return child;
  }

  static void BroadcastProbe() {
    DWORD recipients = BSM_APPLICATIONS;
    // With BSF_POSTMESSAGE the probe is posted to application windows. A positive result means the
    // broadcast went out.
    EXPECT_GT(BroadcastSystemMessageW(BSF_POSTMESSAGE, &recipients, RegisterWindowMessageW(kProbeName), 0, 0), 0);
  }

  Languages languages{AtFolder(WorkDir())};
  int listeners = 0;
};

TEST_F(LanguageReloadAcrossProcesses, ASwitchReachesAWindowOfAnotherProcess) {
  auto listener = StartListener();
  EXPECT_TRUE(languages.SwitchLanguage("zh_CN"));
  EXPECT_EQ(listener.Wait(), kGotReload);
}

TEST_F(LanguageReloadAcrossProcesses, ARefusedSwitchDoesNotReachIt) {
  struct Case {
    const char* name;
    const char* code;
  };
  const Case cases[] = {
      {"the current code", "en"},
      {"a code the list lacks", "de"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto listener = StartListener();
    // The probe follows the refused switch. If the switch had broadcast, its reload would be
    // queued first and the child would exit with kGotReload instead of kGotProbe.
    EXPECT_FALSE(languages.SwitchLanguage(c.code));
    BroadcastProbe();
    EXPECT_EQ(listener.Wait(), kGotProbe);
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
