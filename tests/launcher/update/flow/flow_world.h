// One update run against a real services process: a work folder with an installed game (1.0.3,
// ver_code 3), the packages the services serve under /pkg/, a version service scripted per
// interior_version, a collection route the run's reports reach, and the run's callbacks recorded.
//
//   work/             the work folder (hardConfig.ini)
//   work/game/        the install folder
//   work/1.0.5_5/     the download folder of a run to 1.0.5 (5)
//   services/pkg/     the files the services serve
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/base/config/game_config.h"
#include "install/install_fixture.h"
#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "report/events/report_mgr.h"
#include "update/flow/full_package_failures.h"
#include "update/flow/incre_upgrade_handler.h"

namespace flow_test {

using Json = nlohmann::json;
using Files = std::map<std::string, std::string>;

// The games the packages hold.
const Files& GameV3();
const Files& GameV4();
const Files& GameV5();
// What the increments to 4 and to 5 add or replace.
const Files& IncrementTo4();
const Files& IncrementTo5();

struct Package {
  std::string name;  // under /pkg/
  std::string bytes;
  std::string md5;
};

// One client event as the collection service received it: "id|label|number|text|version".
std::vector<std::string> PostedEvents(const std::vector<kit::ServicesRequest>& requests);

// The install folder read back as the install tests read it.
using update_test::ListGame;

class FlowWorld {
 public:
  FlowWorld();
  ~FlowWorld();

  // The served packages: full4.zip, full5.zip, part0..part2 (full5.zip cut in three), inc4.zip,
  // inc5.zip, notzip.zip (not an archive).
  const Package& Served(const std::string& name) const;
  std::string Url(const std::string& name) const { return services->url("/pkg/" + name); }
  // Replaces a served file's bytes (the next request gets them).
  void Serve(const std::string& name, const std::string& bytes);
  // Serves one more package: a zip of the files, stored as they are.
  const Package& AddPackage(const std::string& name, const Files& files);

  // data of a version reply: versions and, when given, the full package.
  Json Data(const std::string& interior, const std::string& fullPackage = "") const;
  Json Entry(const std::string& kind, const std::string& package, const std::string& version = "") const;
  // The version service's answer to a query for this installed ver_code.
  void Answer(const std::string& installedVerCode, const Json& reply);
  void AnswerData(const std::string& installedVerCode, const Json& data) { Answer(installedVerCode, Reply(data)); }
  static Json Reply(const Json& data) { return {{"code", 0}, {"message", "ok"}, {"data", data}}; }
  // Routes tried before the version service, the files and the collection route.
  std::vector<Json> routesBefore;
  // Files route replies for GET (actions on the package requests, in turn).
  Json fileReplies = Json::array({Json::object()});

  // No game installed: no game folder, ver_code 0.
  void RemoveGame();
  // A file in the download folder of the run to 1.0.5 (5).
  void PlaceDownloaded(const std::string& name, const std::string& bytes);

  // Writes the script, runs one update and waits for its end (deadline).
  int Run(std::chrono::milliseconds deadline = std::chrono::seconds(60));
  // Starts a run without waiting.
  std::shared_ptr<GAMELAUNCHER::IncreUpgradeHandler> StartRun();
  void WriteScript();
  // Waits for the run's result callback.
  bool WaitForResult(std::chrono::milliseconds deadline);

  // The package paths requested with GET, in order ("full5.zip").
  std::vector<std::string> PackageGets() const;
  std::vector<kit::ServicesRequest> Requests(const std::string& method, const std::string& path) const;
  // The events posted once the reporter has been stopped.
  std::vector<std::string> Events();

  std::string WorkDir() const { return world.Path("work") + "/"; }
  std::string InstallDir() const { return world.Path("work/game") + "/"; }
  std::string DownloadDir() const { return world.Path("work/1.0.5_5") + "/"; }
  std::string VerIni(const char* key) const;

  std::vector<uint16_t> Statuses() const;
  std::vector<int> Results() const;
  std::vector<std::string> Warnings() const;  // "code:number"
  std::vector<int> Percents() const;

  kit::TempWorld world;
  std::unique_ptr<kit::ServicesProcess> services;
  std::shared_ptr<GAMELAUNCHER::GameConfig> config = std::make_shared<GAMELAUNCHER::GameConfig>();
  GAMELAUNCHER::UpdateFlowLimits limits;
  GAMELAUNCHER::FullPackageFailures failures;
  std::unique_ptr<GAMELAUNCHER::ReportMgr> reports;
  // Called with each result before it is recorded, on the run's worker.
  std::function<void(int)> onResult;
  // Called with each warning before it is recorded, on the thread that raised it.
  std::function<void(const GAMELAUNCHER::MonitorWarnInfo&)> onWarning;

 private:
  GAMELAUNCHER::UpdateFlowPlaces Places();

  std::map<std::string, Package> packages_;
  std::vector<std::pair<std::string, Json>> answers_;
  std::shared_ptr<GAMELAUNCHER::ReportContextTexts> texts_ = std::make_shared<GAMELAUNCHER::ReportContextTexts>();

  mutable std::mutex mutex_;
  std::condition_variable resulted_;
  std::vector<uint16_t> statuses_;
  std::vector<int> results_;
  std::vector<std::string> warnings_;
  std::vector<int> percents_;
};

}  // namespace flow_test
