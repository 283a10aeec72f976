// A folder text found once and kept for the life of the process.
#pragma once

#include <functional>
#include <mutex>
#include <string>

namespace GAMELAUNCHER {

class KeptFolder {
 public:
  // The kept text; while there is none, asks compute and keeps a non-empty answer, creating the
  // folder when it is missing. The pointer stays valid: the text never changes once kept.
  const wchar_t* Get(const std::function<std::wstring()>& compute);

 private:
  std::mutex mutex_;
  std::wstring text_;
};

// The special folder as the shell tells it (MAX_PATH units); "" when it cannot.
std::wstring ShellFolderPath(int folder);

}  // namespace GAMELAUNCHER
