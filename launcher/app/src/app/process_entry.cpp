/*
 * Sets up the launcher process and tears it down. It spots a browser-engine child from its command
 * line and runs the browser host's loop for it. It reads the web menu flag and loads UI resources
 * with the current language. It also fixes the shutdown order: the app ends, workers are joined,
 * the browser is unloaded and COM is released. A post-exit URL is opened only after all that.
 */
#include "core/app/app/process_entry.h"

#include <cwchar>

#include "UIlib.h"
#include "core/app/app/exit_codes.h"
#include "core/app/browser/browser_host.h"
#include "report/ads/ads_report.h"
#include "support/files/file_existence.h"
#include "support/log/launcher_log.h"
#include "support/threads/owned_worker.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr wchar_t kBrowserChildSwitch[] = L"--type=";
constexpr int kBrowserChildMinArguments = 4;
constexpr DWORD kWebMenuCapacity = 64;
constexpr DWORD kTailPauseMs = 150;

}  // namespace

bool IsBrowserChildCommandLine(const wchar_t* commandLine) {
  int count = 0;
  // CommandLineToArgvW returns one block that must be released with LocalFree. A null result
  // counts as "not a child".
  LPWSTR* arguments = CommandLineToArgvW(commandLine, &count);
  if (!arguments) return false;
  // Only the second argument is tested, and only by prefix. For example, "app.exe --type=renderer
  // x y" is a child, but the same line with three arguments is not.
  const bool child = count >= kBrowserChildMinArguments &&
                     std::wcsncmp(arguments[1], kBrowserChildSwitch, std::wcslen(kBrowserChildSwitch)) == 0;
  LocalFree(arguments);
  return child;
}

bool IsBrowserChildProcess() { return IsBrowserChildCommandLine(GetCommandLineW()); }

int RunBrowserChild(HINSTANCE instance) {
  BrowserHost& host = BrowserHost::GetInstance();
  host.Load(instance, L"", L"", false);
  host.RunLoop();
  host.Shutdown();
  host.Unload();
  // The order matters: RunLoop returns first, then the host shuts down, and only then is its
  // library unloaded.
  return kExitBrowserChild;
}

bool ReadWebMenuFlag(const std::wstring& workDir) {
  const std::wstring settings = workDir + L"hardConfig.ini";
  if (!FileExists(settings)) return false;
  wchar_t value[kWebMenuCapacity] = {};
  GetPrivateProfileStringW(L"General", L"web_menu_show", L"", value, kWebMenuCapacity, settings.c_str());
  // Only the exact value "1" turns the menu on. A missing file, a missing key or "true" all give
  // false.
  return std::wcscmp(value, L"1") == 0;
}

void LoadUiResources(HINSTANCE instance, LauncherApp& app) {
  // The paint manager's instance and file resource path must be set before res.xml is loaded from
  // "res/". The language is chosen before its texts are loaded.
  DuiLib::CPaintManagerUI::SetInstance(instance);
  DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
  DuiLib::CPaintManagerUI::SetResourcePath(L"res/");
  DuiLib::CResourceManager& resources = *DuiLib::CResourceManager::GetInstance();
  resources.LoadResource(L"res.xml");
  app.LoadLanguageList();
  std::string texts;
  app.GetCurrentLanguageText(texts);
  resources.SetLanguage(Utf8ToWide(app.GetLanguage()).c_str());
  resources.LoadLanguage(texts);
}

void EndApplication(LauncherApp& app) {
  app.End();
  AdsReport::GetInstance().JoinAll();
  // After the channel's calls and pages: they may still answer the page inside the library.
  BrowserHost& browser = BrowserHost::GetInstance();
  browser.Shutdown();
  browser.Unload();
  DuiLib::CPaintManagerUI::Term();
  JoinHandedOverWorkers();
  // A partner library's thread may still log: the log only stops writing.
  CloseLogForWriting();
  CoUninitialize();
}

int FinishRun(LauncherApp& app) {
  app.StopWorkers();
  const int32_t exitCode = app.GetExitCode();
  WriteLog(L"[glauncher] after msgloop %d.", exitCode);
  Sleep(kTailPauseMs);
  // The URL is read before EndApplication tears the app down, and opened only after teardown. The
  // exit code was captured earlier for the same reason.
  const std::string url = app.GetPostExitUrl();
  EndApplication(app);
  if (!url.empty()) ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return exitCode;
}

}  // namespace GAMELAUNCHER
