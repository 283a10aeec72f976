// The game configuration: what one installation knows about its game and channel, deciphered from
// res/data/init.dat and worked out at start (LoadGameConfig), then shared by pointer with the
// channel state, the reports and the update handlers.
//
// Threads: the load fills the record on the UI thread before any worker exists; afterwards the
// plain fields are only read. The fields that the UI thread, the update and progress threads, the
// login workers or the folder migration change at run time are atomics, SharedText or
// GuardedCallback, so any thread may read them at any time.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "core/base/config/guarded.h"
#include "core/base/config/guarded_callback.h"
#include "core/base/config/init_data.h"

namespace GAMELAUNCHER {

struct GameConfig {
  int32_t test = 0;  // "test" of the game parameters; 0 after every load
  int32_t extraInt = -1;
  int32_t checkRetries = 3;  // tries of the version query
  int32_t retryIntervalMs = 3000;
  std::string sguid;           // the instance id
  std::string infoUrl;         // apiBaseUrl + "/client/info"
  std::string updateQueryUrl;  // apiBaseUrl + "/client/update"
  SharedText gameFolder;       // the game's install folder, ends with a separator; moved by the migration

  // Set by the update handlers' start (the launch timeout by the game start) and called from
  // their threads.
  GuardedCallback<void(int result)> onUpdateResult;
  GuardedCallback<void(int percent, int64_t totalBytes, int64_t doneBytes)> onProgress;
  GuardedCallback<void(uint16_t status)> onStatus;
  GuardedCallback<void(int64_t bytesPerSecond)> onSpeed;
  GuardedCallback<void()> onLaunchTimeout;
  GuardedCallback<void(const std::wstring& text)> onText;

  int32_t gameType = 0;
  std::string gameId;
  std::string gameName;
  std::string exeName;     // the game executable's file name
  SharedText gameVersion;  // the game folder's ver.ini, trimmed; re-read after an update
  std::string sdkVersion;  // the launcher's own version
  std::atomic<int32_t> verCode{0};
  std::string opId;                 // the channel id
  std::string updateWarningSource;  // what the update flow's warnings name; the channel's row's
  std::string accSystemId;
  std::string opGameId;
  std::string opGameName;
  std::string opName;
  SharedText channelId;
  std::string appId;
  std::string opAppId;
  std::string opAppKey;
  SharedText userId;
  SharedText userText;
  SharedText userKey;
  int32_t bindFlag = 0;
  std::string bindDomain;
  int32_t reservedInt = 0;
  std::atomic<uint16_t> status{0};  // index into the status texts
  std::atomic<int64_t> speed{0};    // bytes per second
  std::atomic<int64_t> doneBytes{0};
  std::atomic<int64_t> totalBytes{0};
  std::string os;
  std::string screenResolution;  // "1920*1080"
  std::string deviceId;
  std::string deviceName;
  std::string language;
  std::string confId;
  std::string sdkId;
  std::string mainDomain;
  std::string schemeId;
  std::string packageId;
  std::string srvUrl;
  std::string roleUrl;
  std::string vsdkAppId;
  std::string vsdkKey;
  std::string antiAddictUrl;
  std::string patchUpdate;          // empty: no runtime check
  std::string openAutoInstallPath;  // "1" turns the install-path rule on
  SharedText updateSeconds;
  std::string bintangUrl;
  std::string exeExtraParam;
  std::string rvnPayUrl;
  std::string rvnServerId;
  SharedText loginData;
  SharedText loginResult;
  std::string collectUrl;
  std::string apiBaseUrl;  // never empty after a load
  SharedText reportExtra;
  std::string dumpUrl;
  std::string gameDumpDir;
  std::string branchId;
  std::string microUpUrl;
  std::string brandSdkAppId;
  std::string brandSdkAppKey;
  std::string brandSdkAppSecret;
  std::string brandSdkUrl;
  SharedText brandSdkToken;  // the access token; some logins replace it from their workers
  std::string brandSdkToDownload;
  std::string brandSdkPrivacyPolicy;
  std::string brandSdkServiceAgreement;
  SharedText channelText;
  std::wstring sdkFolderName;  // the install folder's name
  // The parsed init.dat, for the keys only one channel reads (InitData::Find).
  InitData initData;
  std::string spareText;
};

}  // namespace GAMELAUNCHER
