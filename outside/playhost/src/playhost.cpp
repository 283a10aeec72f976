// The exports the launcher looks up by name. One game at a time: a new start ends the link to the
// previous game first.
#include <memory>
#include <mutex>
#include <string>

#include "game_link.h"
#include "posix/utf8_text.h"

namespace {

// Unlocked while a link ends: its reader may be inside the callback, which must not wait for us.
struct Library {
  std::mutex lock;
  std::unique_ptr<playhost::GameLink> link;

  std::unique_ptr<playhost::GameLink> Take() {
    std::lock_guard<std::mutex> guard(lock);
    return std::move(link);
  }
};

// Ends a link still standing when the launcher unloads the library without "stop".
Library library;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int start(playhost::MessageCallback onMessage, void* context,
                                                 const wchar_t* exePath, const char* paramsJson) {
  if (!exePath) return 0;
  library.Take().reset();
  std::unique_ptr<playhost::GameLink> link =
      playhost::GameLink::Start(posix::Utf8FromWide(exePath), paramsJson ? paramsJson : "", onMessage, context);
  if (!link) return 0;
  const int pid = static_cast<int>(link->pid());
  std::lock_guard<std::mutex> guard(library.lock);
  library.link = std::move(link);
  return pid;
}

__attribute__((visibility("default"))) void stop() { library.Take().reset(); }

__attribute__((visibility("default"))) void postEvent(const char* text) {
  if (!text) return;
  std::lock_guard<std::mutex> guard(library.lock);
  if (library.link) library.link->Send(text);
}

}  // extern "C"
