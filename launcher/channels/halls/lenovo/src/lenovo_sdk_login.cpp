#include "channels/halls/lenovo/lenovo_sdk_login.h"

#include <condition_variable>
#include <map>
#include <mutex>

#include "support/system/partner_library.h"
#include "support/text/text_conversion.h"
#include "support/text/utf16_text.h"

namespace GAMELAUNCHER {
namespace {

constexpr char kInitExport[] = "LGSDKInit";
constexpr char kLoginExport[] = "LGSDKLogin";

using ReplyCallback = bool (*)(char16_t* reply);
using InitFn = void (*)(ReplyCallback callback);
using LoginFn = void (*)(const char16_t* initText);

// Each library loaded once and kept for the process: after a login gave up, its threads may still
// answer, into the callback.
const PartnerLibrary* KeptLibrary(const std::wstring& path) {
  static std::mutex lock;
  static auto* const libraries = new std::map<std::wstring, PartnerLibrary>();
  std::lock_guard<std::mutex> hold(lock);
  auto found = libraries->find(path);
  if (found != libraries->end()) return &found->second;
  PartnerLibrary library;
  if (library.Load(path, {kInitExport, kLoginExport})) return nullptr;
  return &libraries->emplace(path, std::move(library)).first->second;
}

}  // namespace

// The process's one waiting login, which the library's callback answers. Never destroyed: a
// library's thread may answer while the process ends.
class LenovoSdkReplies {
 public:
  static void Wait(LenovoSdkLogin* login) {
    std::lock_guard<std::mutex> hold(Shared().lock);
    Shared().waiting = login;
  }
  static void Forget(LenovoSdkLogin* login) {
    std::lock_guard<std::mutex> hold(Shared().lock);
    if (Shared().waiting == login) Shared().waiting = nullptr;
  }
  static bool Callback(char16_t* reply) {
    State& shared = Shared();
    std::lock_guard<std::mutex> hold(shared.lock);
    if (reply && shared.waiting && !shared.waiting->reply_) {
      shared.waiting->reply_ = WideToUtf8(Utf16ToWide(reply));
      shared.arrived.notify_all();
    }
    return true;
  }
  static std::optional<std::string> Reply(LenovoSdkLogin* login, std::chrono::milliseconds limit) {
    State& shared = Shared();
    std::unique_lock<std::mutex> hold(shared.lock);
    shared.arrived.wait_for(hold, limit, [login] { return login->reply_.has_value(); });
    return login->reply_;
  }

 private:
  struct State {
    std::mutex lock;
    std::condition_variable arrived;
    LenovoSdkLogin* waiting = nullptr;
  };
  static State& Shared() {
    static State* const state = new State();
    return *state;
  }
};

LenovoSdkLogin::~LenovoSdkLogin() { LenovoSdkReplies::Forget(this); }

LenovoSdkAnswer LenovoSdkLogin::Login(const std::wstring& libraryPath, const std::wstring& initText,
                                      std::chrono::milliseconds limit) {
  const PartnerLibrary* library = KeptLibrary(libraryPath);
  if (!library) return {LenovoSdkOutcome::kNoLibrary, ""};
  LenovoSdkReplies::Wait(this);
  library->Export<InitFn>(kInitExport)(&LenovoSdkReplies::Callback);
  const std::u16string text = WideToUtf16(initText);
  library->Export<LoginFn>(kLoginExport)(text.c_str());
  std::optional<std::string> reply = LenovoSdkReplies::Reply(this, limit);
  if (!reply) return {LenovoSdkOutcome::kNoReply, ""};
  return {LenovoSdkOutcome::kReplied, std::move(*reply)};
}

}  // namespace GAMELAUNCHER
