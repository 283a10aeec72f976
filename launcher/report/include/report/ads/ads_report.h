// Ad attribution: when the current user's registry holds a valid attribution under
// "Software\Microsoft\<registry id>\adsdata" (source_type "1" and an ad id), each reported event
// becomes one or two GETs of the ad service's "/upload.php", sent from a thread of their own:
// "?eid=<word>&q=<ad id>&account=...&uuid=<device id>&opid=...&ext=<source value>&device_id=...
// &game_id=...", every value form-encoded. A failed GET is tried once more after
// settings.retryDelay; replies are only logged.
//
// Threads: Init, ReadRegistry, IsValid and Report belong to one thread (the UI thread). Each
// event's thread works on its own copy of the query and touches nothing of the reporter; the
// reporter owns the threads and joins them in JoinAll and its destructor. Every GET is bounded by
// settings.getTimeoutSeconds.
#pragma once

#include <chrono>
#include <string>

#include "support/threads/owned_workers.h"

namespace GAMELAUNCHER {

inline constexpr char kAdsServiceUrl[] = "https://ads.dravon.example";

struct AdsSettings {
  std::string serviceUrl = kAdsServiceUrl;  // "/upload.php" is appended
  // Seconds to connect; the whole GET may take two more. With its retry an event's thread ends
  // within about 15 s, which the destructor may wait at exit.
  int getTimeoutSeconds = 5;
  std::chrono::milliseconds retryDelay{100};
};

// The events and the requests each sends, in order.
enum AdsEvent : int {
  kAdsLogin = 1,              // eid=login
  kAdsRegister = 2,           // eid=register
  kAdsRegisterThenLogin = 3,  // eid=register, then eid=login
  kAdsInstalledByUpdate = 4,  // eid=mini-install
  kAdsGameOpened = 5,         // eid=mini-open
};

class AdsReport {
 public:
  static AdsReport& GetInstance();

  explicit AdsReport(AdsSettings settings = AdsSettings());
  ~AdsReport();
  AdsReport(const AdsReport&) = delete;
  AdsReport& operator=(const AdsReport&) = delete;

  void Init(const std::wstring& registryId, const std::string& opId, const std::string& gameId,
            const std::string& deviceId);
  // Refreshes source type, ad id and source value; nothing before Init or when the key cannot be
  // opened.
  void ReadRegistry();
  // Refreshes, then: source type "1" and an ad id.
  bool IsValid();
  // Sends the event (any other number sends nothing) in the background and returns at once.
  void Report(const std::string& account, int event);
  // Waits until every event's requests are done.
  void JoinAll();

 private:
  std::string BuildParams(const std::string& account) const;

  const AdsSettings settings_;
  std::wstring registryId_;
  std::string sourceType_;
  std::string adId_;
  std::string sourceValue_;
  std::string opId_;
  std::string gameId_;
  std::string deviceId_;

  OwnedWorkers threads_{{L"ads report", std::chrono::seconds(2), nullptr}};
};

}  // namespace GAMELAUNCHER
