/*
 * Each public call gets its export from Find and, when that is null, answers none or false without
 * calling anything; otherwise it passes its arguments straight to the library.
 */
#include "channels/halls/qihoo360_hall/hall360_library.h"

#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr char kUserAuthentic[] = "QH_UserAuthentic";
constexpr char kOpenPayUrl[] = "QH_OpenPayUrl";
constexpr char kOpen360Game[] = "QH_Open360Game";

}  // namespace

template <typename Fn>
Fn Hall360Library::Find(const char* exportName) {
  if (!library_.loaded()) {
    // No exports are named for the load, so a library lacking one still loads and each lookup is
    // checked on its own; a failed load leaves the library unloaded, so the next Find tries again.
    if (const std::optional<PartnerLibraryFailure> failure = library_.Load(path_, {})) {
      WriteLog(L"[360 gamehall] hall library unusable(%d,%d).", static_cast<int>(failure->kind),
               static_cast<int>(failure->systemError));
      return nullptr;
    }
  }
  const Fn found = library_.Export<Fn>(exportName);
  if (!found) WriteLog(L"[360 gamehall] hall library lacks %s.", Utf8ToWide(exportName).c_str());
  return found;
}

std::optional<int> Hall360Library::UserAuthentic(HWND gameWnd) {
  const auto userAuthentic = Find<QhUserAuthenticFn>(kUserAuthentic);
  if (!userAuthentic) return std::nullopt;
  return userAuthentic(gameWnd);
}

bool Hall360Library::OpenPayUrl(const std::string& url) {
  const auto openPayUrl = Find<QhOpenPayUrlFn>(kOpenPayUrl);
  if (!openPayUrl) return false;
  openPayUrl(url.c_str());
  return true;
}

bool Hall360Library::Open360Game() {
  const auto open360Game = Find<QhOpen360GameFn>(kOpen360Game);
  if (!open360Game) return false;
  open360Game();
  return true;
}

}  // namespace GAMELAUNCHER
