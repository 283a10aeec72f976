/*
 * Loads the 360 engine library from a given path, starts it for the game's window with the game's
 * key, and keeps the engine object it hands out for the parameter text and the payment window.
 * Init releases any earlier load first, so a second call starts over. Release, also run by the
 * destructor, calls the library's release export, then drops the object and frees the library, in
 * that order because the export lives in the library. GameParamValue reads one value out of the
 * engine's key=value&... text.
 */
#include "channels/halls/qihoo360_engine/game_engine360.h"

#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr char kInitExport[] = "GameEngine_Init";
constexpr char kGetInterfaceExport[] = "GameEngine_GetInterface";
constexpr char kReleaseExport[] = "GameEngine_Release";
// How the launcher asks the engine to run; the engine defines it.
constexpr int kEngineMode = 2;

void LogLoadFailure(const PartnerLibraryFailure& failure) {
  if (failure.kind == PartnerLibraryFailure::Kind::kExportMissing) {
    WriteLog(L"[C360GameEngineHelper] %s function error: %d", Utf8ToWide(failure.exportName).c_str(), 0);
  } else {
    WriteLog(L"[C360GameEngineHelper] Load dll error: %d (%d)", static_cast<int>(failure.systemError),
             static_cast<int>(failure.kind));
  }
}

}  // namespace

GameEngine360::~GameEngine360() { Release(); }

bool GameEngine360::Init(const std::string& gameKey, HWND gameWnd) {
  Release();
  // The key the engine is started with is a credential of the game: the log tells only its size.
  WriteLog(L"[C360GameEngineHelper] 360SDK start init (%d bytes) ...", static_cast<int>(gameKey.size()));
  // All three exports are named for the load; a failure, whether a missing export or a library
  // that would not load, is logged by its kind and ends Init.
  if (const std::optional<PartnerLibraryFailure> failure =
          library_.Load(path_, {kInitExport, kGetInterfaceExport, kReleaseExport})) {
    LogLoadFailure(*failure);
    return false;
  }
  if (!library_.Export<GameEngineInitFn>(kInitExport)(gameKey.c_str(), kEngineMode, gameWnd)) {
    WriteLog(L"%s", L"[C360GameEngineHelper] GameEngine_Init init failed!!!");
    return false;
  }
  I360GameEngine* engine = nullptr;
  // A non-zero answer and a null object both count as failure, and no object is kept.
  if (library_.Export<GameEngineGetInterfaceFn>(kGetInterfaceExport)(&engine) != 0 || !engine) {
    WriteLog(L"%s", L"[C360GameEngineHelper] GameEngine_GetInterface failed!!!");
    return false;
  }
  engine_.Take(engine);
  WriteLog(L"%s", L"[C360GameEngineHelper] 360SDK init OK.");
  return true;
}

std::string GameEngine360::GetGameParam() {
  // Only a non-empty text is cached; an empty one sends the next call to the engine again.
  if (!gameParam_.empty()) return gameParam_;
  if (!engine_.held()) {
    WriteLog(L"%s", L"[C360GameEngineHelper] GetGameParam not init.");
    return "";
  }
  // Two calls: the first, with no buffer, asks the size with the terminating zero, e.g. 12 for an
  // 11-byte text; the second fills a zeroed buffer of that size, and strnlen then gives 11.
  const int size = engine_.Call(&I360GameEngine::GetGameParam, nullptr, 0);
  if (size <= 0) {
    WriteLog(L"[C360GameEngineHelper] GetGameParam size %d.", size);
    return "";
  }
  const std::unique_ptr<char[]> buffer(new (std::nothrow) char[size]());
  if (!buffer) {
    WriteLog(L"[C360GameEngineHelper] GetGameParam new buffer size error: %d", size);
    return "";
  }
  // An engine that fills the buffer without a terminating zero gives the buffer, not what follows it.
  if (engine_.Call(&I360GameEngine::GetGameParam, buffer.get(), size) > 0)
    gameParam_.assign(buffer.get(), strnlen(buffer.get(), static_cast<std::size_t>(size)));
  return gameParam_;
}

bool GameEngine360::ShowMiniPaySalesWnd(const std::string& userId, const std::string& channelSkey,
                                        const std::string& amount, const std::string& roleId,
                                        const std::string& productId, const std::string& strExt,
                                        const std::string& appKey) {
  if (!engine_.held()) {
    WriteLog(L"%s", L"[C360GameEngineHelper] ShowMiniPaySalesWnd not init.");
    return false;
  }
  return engine_.Call(&I360GameEngine::ShowMiniPaySalesWnd, userId.c_str(), channelSkey.c_str(), amount.c_str(),
                      roleId.c_str(), productId.c_str(), strExt.c_str(), appKey.c_str());
}

void GameEngine360::Release() {
  // Nothing loaded means nothing to release, so a second Release, or one after a failed load, does
  // nothing.
  if (!library_.loaded()) return;
  library_.Export<GameEngineReleaseFn>(kReleaseExport)();
  WriteLog(L"%s", L"[C360GameEngineHelper] PFUN_360GAMEENGINE_RELEASE end.");
  engine_.Drop();
  library_.Free();
}

std::string GameParamValue(const std::string& text, const std::string& key) {
  const std::string_view pairs(text);
  std::size_t start = 0;
  while (start < pairs.size()) {
    std::size_t end = pairs.find('&', start);
    if (end == std::string_view::npos) end = pairs.size();
    const std::string_view pair = pairs.substr(start, end - start);
    // The entry must be longer than the key and have '=' right after it: for key "uid", "uid=42"
    // gives "42" and "uid=" gives "", while "uid" and "uidx=1" are skipped; the first match wins.
    if (pair.size() > key.size() && pair.compare(0, key.size(), key) == 0 && pair[key.size()] == '=') {
      return std::string(pair.substr(key.size() + 1));
    }
    start = end + 1;
  }
  return "";
}

}  // namespace GAMELAUNCHER
