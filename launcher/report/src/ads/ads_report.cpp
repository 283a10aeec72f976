/*
 * Reports ad-attribution events. The ad id, source type and source value come from the current
 * user's registry key named by the id given to Init. Each event becomes one or two upload queries
 * sent on a background thread. Init must run first, since an empty registry id skips the read.
 * Report builds every query on the calling thread from the current fields, then hands copies of
 * the settings and queries to threads_. JoinAll, also run by the destructor, waits for those
 * threads.
 */
#include "report/ads/ads_report.h"

#include <thread>
#include <utility>
#include <vector>

#include "support/log/launcher_log.h"
#include "support/net/http_client.h"
#include "support/text/text_conversion.h"
#include "support/text/url_escape.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// Maps an event to the eid fragments to upload, in sending order. kAdsRegisterThenLogin sends
// register before login, and an unknown event gives none, so Report returns without uploading.
std::vector<std::string> RequestsOf(int event) {
  switch (event) {
    case kAdsLogin:
      return {"eid=login"};
    case kAdsRegister:
      return {"eid=register"};
    case kAdsRegisterThenLogin:
      return {"eid=register", "eid=login"};
    case kAdsInstalledByUpdate:
      return {"eid=mini-install"};
    case kAdsGameOpened:
      return {"eid=mini-open"};
    default:
      return {};
  }
}

// Reads a registry value in two calls: the first asks only for its size in bytes, and the second
// fills a zeroed buffer two wide characters longer than that, so the text ends even when the
// stored value lacks a terminator. For example, 10 bytes gives 5 + 2 = 7 characters. A missing or
// empty value, or a failed read, gives an empty string.
std::string ReadRegistryText(HKEY key, const wchar_t* name) {
  DWORD bytes = 0;
  if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &bytes) != ERROR_SUCCESS || bytes == 0) return {};
  std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 2, L'\0');
  if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer.data()), &bytes) != ERROR_SUCCESS) {
    return {};
  }
  return WideToUtf8(std::wstring(buffer.data()));
}

// Sends one GET to serviceUrl/upload.php. If the first answer is not kHttpOk, it waits retryDelay
// and tries once more; the second result is only logged. The delay blocks only the report thread
// this runs on.
void Upload(const AdsSettings& settings, const std::string& query) {
  const std::string url = settings.serviceUrl + "/upload.php?" + query;
  std::string reply;
  int result = HttpClient().Get(url, reply, L"", "", settings.getTimeoutSeconds);
  if (result != kHttpOk) {
    WriteLog(L"[ads report] request ads one error: %d, param: %s", result, Utf8ToWide(query).c_str());
    std::this_thread::sleep_for(settings.retryDelay);
    result = HttpClient().Get(url, reply, L"", "", settings.getTimeoutSeconds);
  }
  WriteLog(L"[ads report] report ads param: %s", Utf8ToWide(query).c_str());
  if (result != kHttpOk) {
    WriteLog(L"[ads report] request ads error: %d, data: %s", result, Utf8ToWide(reply).c_str());
  } else {
    WriteLog(L"[ads report] request ads data: %s", Utf8ToWide(reply).c_str());
  }
}

}  // namespace

// Constructed on the first call; the language makes concurrent first calls wait for that one
// construction.
AdsReport& AdsReport::GetInstance() {
  static AdsReport instance;
  return instance;
}

AdsReport::AdsReport(AdsSettings settings) : settings_(std::move(settings)) {}

// Joins the outstanding uploads so no report thread outlives threads_.
AdsReport::~AdsReport() { JoinAll(); }

void AdsReport::Init(const std::wstring& registryId, const std::string& opId, const std::string& gameId,
                     const std::string& deviceId) {
  registryId_ = registryId;
  opId_ = opId;
  gameId_ = gameId;
  deviceId_ = deviceId;
}

// Reads all three values again on every call. A value missing from an opened key becomes empty,
// but a key that will not open leaves the earlier values as they were.
void AdsReport::ReadRegistry() {
  if (registryId_.empty()) return;
  const std::wstring path = L"Software\\Microsoft\\" + registryId_ + L"\\adsdata";
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  adId_ = ReadRegistryText(key, L"ad_id");
  sourceType_ = ReadRegistryText(key, L"source_type");
  sourceValue_ = ReadRegistryText(key, L"source_value");
  RegCloseKey(key);
}

// Re-reads the registry on every call, then requires the source type text to be exactly "1" and
// the ad id to be non-empty.
bool AdsReport::IsValid() {
  ReadRegistry();
  return sourceType_ == "1" && !adId_.empty();
}

void AdsReport::Report(const std::string& account, int event) {
  // Reads the registry only while no ad id is known, so later changes to the key reach Report only
  // through IsValid's re-read.
  if (adId_.empty()) ReadRegistry();
  const std::vector<std::string> requests = RequestsOf(event);
  if (requests.empty()) return;
  std::vector<std::string> queries;
  const std::string params = BuildParams(account);
  // Every fragment gets the same parameter tail, e.g. "eid=login&q=...&game_id=...".
  for (const auto& word : requests) queries.push_back(word + params);

  // The lambda holds its own copies of the settings and queries, so the upload never reads this
  // object's fields. Both queries of kAdsRegisterThenLogin go in order on one thread.
  threads_.Start([settings = settings_, queries = std::move(queries)] {
    for (const auto& query : queries) Upload(settings, query);
  });
}

void AdsReport::JoinAll() { threads_.JoinAll(); }

// uuid and device_id both carry deviceId_.
std::string AdsReport::BuildParams(const std::string& account) const {
  // Every value is encoded: an ad id or account with "&" or "#" would otherwise cut the query.
  return "&q=" + UrlEncodeForm(adId_) + "&account=" + UrlEncodeForm(account) + "&uuid=" + UrlEncodeForm(deviceId_) +
         "&opid=" + UrlEncodeForm(opId_) + "&ext=" + UrlEncodeForm(sourceValue_) +
         "&device_id=" + UrlEncodeForm(deviceId_) + "&game_id=" + UrlEncodeForm(gameId_);
}

}  // namespace GAMELAUNCHER
