// Lenovo's SDK library, PCGameSDK.dll: handed the game's init text, it logs the player in and
// answers through the callback it was given, once, on a thread of its choosing, during the login
// call or later; a null answer before that does not count.
//
// Threads: Login runs on the UI thread and blocks it, without pumping messages, until the answer
// or the limit. The answer is handed over under a lock; one that comes after the limit, or after
// the object has gone, is dropped. A library, once loaded, stays loaded for the process: its
// threads may still run.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace GAMELAUNCHER {

enum class LenovoSdkOutcome {
  kReplied,
  kNoLibrary,  // the library is missing, does not load or lacks an export
  kNoReply,    // nothing came within the limit
};

struct LenovoSdkAnswer {
  LenovoSdkOutcome outcome = LenovoSdkOutcome::kNoReply;
  std::string reply;  // kReplied: the answer in UTF-8
};

class LenovoSdkLogin {
 public:
  LenovoSdkLogin() = default;
  // From here on no answer reaches this object.
  ~LenovoSdkLogin();
  LenovoSdkLogin(const LenovoSdkLogin&) = delete;
  LenovoSdkLogin& operator=(const LenovoSdkLogin&) = delete;

  // libraryPath: the library's full path. One login per object.
  LenovoSdkAnswer Login(const std::wstring& libraryPath, const std::wstring& initText, std::chrono::milliseconds limit);

 private:
  friend class LenovoSdkReplies;
  std::optional<std::string> reply_;  // guarded by the process's reply lock
};

}  // namespace GAMELAUNCHER
