#include "channels/halls/lenovo/lenovo_sdk_login.h"

#include <map>
#include <mutex>

#include "support/system/partner_library.h"
#include "support/threads/one_shot_wait.h"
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

// The process's one wait for a login's answer, which the library's callback gives. Never
// destroyed: a library's thread may answer while the process ends.
OneShotWait<std::string>& ReplyWait() {
  static auto* const wait = new OneShotWait<std::string>();
  return *wait;
}

// A null answer does not count.
bool TakeReply(char16_t* reply) {
  if (reply) ReplyWait().Give(WideToUtf8(Utf16ToWide(reply)));
  return true;
}

}  // namespace

LenovoSdkAnswer LenovoSdkLogin::Login(const std::wstring& libraryPath, const std::wstring& initText,
                                      std::chrono::milliseconds limit) {
  const PartnerLibrary* library = KeptLibrary(libraryPath);
  if (!library) return {LenovoSdkOutcome::kNoLibrary, ""};
  ReplyWait().Begin();
  library->Export<InitFn>(kInitExport)(&TakeReply);
  const std::u16string text = WideToUtf16(initText);
  library->Export<LoginFn>(kLoginExport)(text.c_str());
  std::optional<std::string> reply = ReplyWait().End(limit);
  if (!reply) return {LenovoSdkOutcome::kNoReply, ""};
  return {LenovoSdkOutcome::kReplied, std::move(*reply)};
}

}  // namespace GAMELAUNCHER
