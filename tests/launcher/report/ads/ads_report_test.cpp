#include "report/ads/ads_report.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "collection/collection_service.h"
#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

using report_test::Answer;
using report_test::kClose;
using report_test::kStall;
using report_test::RouteScript;

// Writes the attribution values (absent ones are not written) under the user's adsdata key.
void WriteAttribution(const std::wstring& registryId, const std::map<std::wstring, std::wstring>& values) {
  const std::wstring path = L"Software\\Microsoft\\" + registryId + L"\\adsdata";
  HKEY key = nullptr;
  // RegCreateKeyExW also opens a key that already exists, so later writes for the same id add to
  // or overwrite its values.
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  for (const auto& [name, value] : values) {
    // REG_SZ sizes are in bytes and include the terminating null: L"a7" takes (2 + 1) *
    // sizeof(wchar_t) bytes.
    const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    EXPECT_EQ(RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes),
              ERROR_SUCCESS);
  }
  RegCloseKey(key);
}

class AdsReportTest : public testing::Test {
 protected:
  // The ad service with the replies for /upload.php, and a reporter that sends to it.
  void Serve(const std::vector<std::string>& replies) {
    service = std::make_unique<kit::ServicesProcess>(world.root(), RouteScript("GET", "/upload.php", replies));
    settings.serviceUrl = service->url();
  }
  std::vector<std::string> Queries() const {
    std::vector<std::string> queries;
    for (const auto& request : service->requests()) queries.push_back(request.query);
    return queries;
  }

  kit::TempWorld world;
  // serviceUrl stays empty until Serve fills it in.
  AdsSettings settings{"", 1, std::chrono::milliseconds(100)};
  std::unique_ptr<kit::ServicesProcess> service;
};

TEST_F(AdsReportTest, TheAttributionIsValidOnlyForSourceTypeOneWithAnAdId) {
  struct Case {
    const char* name;
    bool init;
    std::map<std::wstring, std::wstring> values;
    bool valid;
  };
  const Case cases[] = {
      {"source type 1 with an ad id", true, {{L"source_type", L"1"}, {L"ad_id", L"a7"}}, true},
      {"without Init nothing is read", false, {{L"source_type", L"1"}, {L"ad_id", L"a7"}}, false},
      {"no key", true, {}, false},
      {"an empty ad id", true, {{L"source_type", L"1"}, {L"ad_id", L""}}, false},
      {"no ad id", true, {{L"source_type", L"1"}}, false},
      {"another source type", true, {{L"source_type", L"2"}, {L"ad_id", L"a7"}}, false},
      {"a source type that only starts with 1", true, {{L"source_type", L"10"}, {L"ad_id", L"a7"}}, false},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh id for each case keeps one case's values out of the next: round 1 reads Game1, round
    // 2 reads Game2.
    const std::wstring registryId = L"Game" + std::to_wstring(++round);
    // The "no key" case writes nothing, so no adsdata key exists for its id.
    if (!c.values.empty()) WriteAttribution(registryId, c.values);
    AdsReport ads(settings);
    if (c.init) ads.Init(registryId, "3501", "408", "dev1");
    EXPECT_EQ(ads.IsValid(), c.valid);
  }
}

TEST_F(AdsReportTest, AnAttributionWrittenWhileTheLauncherRunsIsSeenAtTheNextCall) {
  AdsReport ads(settings);
  ads.Init(L"Late", "3501", "408", "dev1");
  EXPECT_FALSE(ads.IsValid());
  // The values are read again at each IsValid call rather than kept from Init, so writing them
  // after Init turns the answer to true.
  WriteAttribution(L"Late", {{L"source_type", L"1"}, {L"ad_id", L"a7"}});
  EXPECT_TRUE(ads.IsValid());
}

TEST_F(AdsReportTest, EachEventSendsItsRequestsInOrder) {
  struct Case {
    const char* name;
    int event;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"login", 1, {"eid=login"}},
      {"registration", 2, {"eid=register"}},
      {"registration then the first login", 3, {"eid=register", "eid=login"}},
      {"installed by the update", 4, {"eid=mini-install"}},
      {"game opened", 5, {"eid=mini-open"}},
      {"an unknown event", 6, {}},
  };
  // source_value shows up in the queries as ext.
  WriteAttribution(L"Game", {{L"source_type", L"1"}, {L"ad_id", L"a7"}, {L"source_value", L"s"}});
  // The tail shared by every request: the ad id as q, the account, the device id as both uuid and
  // device_id, the op id, source_value as ext and the game id.
  const std::string params = "&q=a7&account=acc_u1&uuid=dev1&opid=3501&ext=s&device_id=dev1&game_id=408";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Serve({Answer("ok")});
    AdsReport ads(settings);
    ads.Init(L"Game", "3501", "408", "dev1");
    ASSERT_TRUE(ads.IsValid());
    ads.Report("acc_u1", c.event);
    ads.JoinAll();
    std::vector<std::string> expected;
    // Event 3 expects two requests, register then login, each with the same tail, and event 6
    // expects none.
    for (const auto& word : c.words) expected.push_back(word + params);
    EXPECT_EQ(Queries(), expected);
    for (const auto& request : service->requests()) EXPECT_EQ(request.method, "GET");
  }
}

TEST_F(AdsReportTest, EveryValueIsFormEncoded) {
  WriteAttribution(L"Game", {{L"source_type", L"1"}, {L"ad_id", L"ad 7&x=1"}, {L"source_value", L"a b&c=d/é"}});
  Serve({Answer("ok")});
  AdsReport ads(settings);
  ads.Init(L"Game", "35 01", "4#8", "dev+1");
  ASSERT_TRUE(ads.IsValid());
  ads.Report("sys_user name", kAdsLogin);
  ads.JoinAll();
  // Spaces become +, reserved characters become %XX, and é becomes its two UTF-8 bytes %C3%A9.
  EXPECT_EQ(Queries(), std::vector<std::string>{"eid=login&q=ad+7%26x%3D1&account=sys_user+name&uuid=dev%2B1&opid=35+01"
                                                "&ext=a+b%26c%3Dd%2F%C3%A9&device_id=dev%2B1&game_id=4%238"});
}

TEST_F(AdsReportTest, OnlyAFailedTransferIsTriedOnceMore) {
  struct Case {
    const char* name;
    std::vector<std::string> replies;
    std::size_t requests;
  };
  const Case cases[] = {
      {"answered", {Answer("ok")}, 1},
      {"an error status is an answer", {Answer("no", 500)}, 1},
      {"closed, then answered", {kClose, Answer("ok")}, 2},
      {"closed twice", {kClose}, 2},
      {"stalled past the bound twice", {kStall}, 2},
  };
  WriteAttribution(L"Game", {{L"source_type", L"1"}, {L"ad_id", L"a7"}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Serve(c.replies);
    AdsReport ads(settings);
    ads.Init(L"Game", "3501", "408", "dev1");
    ASSERT_TRUE(ads.IsValid());
    ads.Report("acc_u1", kAdsGameOpened);
    ads.JoinAll();
    EXPECT_EQ(service->requests().size(), c.requests);
  }
}

TEST_F(AdsReportTest, TheReporterWaitsForItsThreadsWhenDestroyed) {
  WriteAttribution(L"Game", {{L"source_type", L"1"}, {L"ad_id", L"a7"}});
  // The one closed connection adds a retry: two requests for register then login and one for game
  // opened, plus the retry, makes four.
  Serve({kClose, Answer("ok")});
  {
    AdsReport ads(settings);
    ads.Init(L"Game", "3501", "408", "dev1");
    ads.Report("acc_u1", kAdsRegisterThenLogin);
    ads.Report("acc_u1", kAdsGameOpened);
  }
  // Both threads ended before the destructor returned: every request has been sent.
  EXPECT_EQ(service->requests().size(), 4u);
}

}  // namespace
}  // namespace GAMELAUNCHER
