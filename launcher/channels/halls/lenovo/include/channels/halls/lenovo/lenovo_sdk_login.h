// Lenovo's SDK library, PCGameSDK.dll: handed the game's init text, it logs the player in and
// answers through the callback it was given, once, on a thread of its choosing, during the login
// call or later; a null answer before that does not count.
//
// Threads: Login runs on the UI thread and blocks it, without pumping messages, until the answer
// or the limit. The answer is handed over through a one-shot wait; one that comes after the limit
// is dropped. A library, once loaded, stays loaded for the process: its threads may still run.
#pragma once

#include <chrono>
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
  // libraryPath: the library's full path. One login at a time.
  LenovoSdkAnswer Login(const std::wstring& libraryPath, const std::wstring& initText, std::chrono::milliseconds limit);
};

}  // namespace GAMELAUNCHER
