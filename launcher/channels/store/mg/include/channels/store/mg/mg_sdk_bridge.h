// The launcher's side of "MgSDKCSharpDLL.dll": start-up, sign-in, the store, rating prompts, the
// bubble and the exit advertisement. Each answer of the library, and each failure found here,
// becomes one call of the result callback (action, code, text); a missing library or export is
// reported with code -1. The library stays loaded until the process ends, since its threads may
// still call back after the launcher is done with it.
//
// Threads: the operations on the UI thread; the result callback on the library's threads (or the
// caller's), so it must only hand the answer on. Only one bridge serves the process at a time.
#pragma once

#include <functional>
#include <string>

namespace GAMELAUNCHER {

using MgResultCallback = std::function<void(const std::string& action, int code, const std::string& text)>;

class MgSdkBridge {
 public:
  // libraryPath: the full path of the library.
  explicit MgSdkBridge(std::wstring libraryPath);
  // Answers that come later reach no callback.
  ~MgSdkBridge();
  MgSdkBridge(const MgSdkBridge&) = delete;
  MgSdkBridge& operator=(const MgSdkBridge&) = delete;

  // Keeps the callback, loads the library and starts it; false (reported as "MG_init") when the
  // library or one of its exports is missing. The answer arrives as "MG_init".
  bool Init(const std::string& appId, MgResultCallback callback);
  // False (reported as "MG_Login") when the library has no sign-in event.
  bool Login();
  // A second store while one is open, unless only Microsoft payment is asked for, is refused.
  bool OpenStore(const std::string& params, bool onlyMsPay);
  bool IsRatingReview();
  bool ShowRatingReview();
  bool IsOpenMgBubble();
  void OpenMgBubble();
  void LoadMgExitAdvert(const std::string& text);
  void OpenExitAdvert();

 private:
  const std::wstring libraryPath_;
  bool loaded_ = false;
};

}  // namespace GAMELAUNCHER
