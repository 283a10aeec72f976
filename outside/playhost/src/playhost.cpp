// The exports the launcher looks up by name. One game at a time: a new start ends the link to the
// previous game first.
#include <memory>
#include <mutex>
#include <string>

#include "game_link.h"

namespace {

// The executable path comes as wide characters, one code point each.
std::string ToUtf8(const wchar_t* wide) {
  std::string out;
  for (; *wide; ++wide) {
    const auto c = static_cast<char32_t>(*wide);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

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
      playhost::GameLink::Start(ToUtf8(exePath), paramsJson ? paramsJson : "", onMessage, context);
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
