#include "channels/halls/qihoo360_hall/hall360_library.h"

#include "support/log/launcher_log.h"

namespace GAMELAUNCHER {
namespace {

constexpr char kUserAuthentic[] = "QH_UserAuthentic";
constexpr char kOpenPayUrl[] = "QH_OpenPayUrl";
constexpr char kOpen360Game[] = "QH_Open360Game";

}  // namespace

bool Hall360Library::Ready() {
  if (library_.loaded()) return true;
  const std::optional<PartnerLibraryFailure> failure = library_.Load(path_, {kUserAuthentic, kOpenPayUrl});
  if (!failure) return true;
  WriteLog(L"[360 gamehall] hall library unusable(%d,%d).", static_cast<int>(failure->kind),
           static_cast<int>(failure->systemError));
  return false;
}

std::optional<int> Hall360Library::UserAuthentic(HWND gameWnd) {
  if (!Ready()) return std::nullopt;
  return library_.Export<QhUserAuthenticFn>(kUserAuthentic)(gameWnd);
}

bool Hall360Library::OpenPayUrl(const std::string& url) {
  if (!Ready()) return false;
  library_.Export<QhOpenPayUrlFn>(kOpenPayUrl)(url.c_str());
  return true;
}

bool Hall360Library::Open360Game() {
  if (!Ready()) return false;
  const auto open360Game = library_.Export<QhOpen360GameFn>(kOpen360Game);
  if (open360Game == nullptr) {
    WriteLog(L"%s", L"[360 gamehall] hall library cannot reopen the hall.");
    return false;
  }
  open360Game();
  return true;
}

}  // namespace GAMELAUNCHER
