// An application object in a temporary world: the executable's folder "inst/app/" (the work
// folder too), and the collection service played by a real services process, which a reporter
// and a warning monitor of the test's own post to.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/app/app/launcher_app.h"
#include "kit/services_process.h"
#include "kit/temp_world.h"

namespace GAMELAUNCHER {

class AppWorld {
 public:
  // collectReply: the scripted reply object of POST /collect; moreRoutes: route objects after it.
  explicit AppWorld(const std::string& collectReply = R"({"body": "{\"code\":0}"})",
                    const std::string& moreRoutes = "");
  ~AppWorld();

  // Parts for an application in this world; its reporter is started with the application's texts
  // by StartReporter.
  AppParts Parts();
  void StartReporter(LauncherApp& app);
  // The event ids of the records posted to the collection service so far, in order.
  std::vector<std::string> CollectedEvents() const;

  kit::TempWorld world;
  const std::string exeDir;  // ends with '/'
  std::unique_ptr<kit::ServicesProcess> services;
  ReportMgr reports;
  MonitorWarnMgr monitor;
  ChosenDataFolder dataFolder;
};

}  // namespace GAMELAUNCHER
