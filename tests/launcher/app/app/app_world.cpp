/*
 * Builds a temporary world for application tests and reads back what the application posted there.
 * The constructor makes the executable folder "inst/app/" and starts a services process that
 * scripts POST /collect with the given replies, plus any extra routes. Parts points a new
 * application at that folder and at this world's report manager, monitor and chosen data folder.
 * StartReporter must come after the application exists, since it gives the application's report
 * context the service's /collect URL before starting the reporter. CollectedEvents then parses the
 * posted bodies.
 */
#include "app/app_world.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/json/json_text.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

namespace {

// Creates the folder and any missing parents, and returns its path with a trailing '/' so that
// file names can be appended to exeDir directly.
std::string FolderMadeIn(const kit::TempWorld& world, const std::string& relative) {
  std::filesystem::create_directories(world.Path(relative));
  return world.Path(relative) + "/";
}

}  // namespace

AppWorld::AppWorld(const std::string& collectReply, const std::string& moreRoutes)
    : exeDir(FolderMadeIn(world, "inst/app")) {
  std::filesystem::create_directories(world.Path("services"));
  // With the defaults this gives {"routes":[{"method":"POST","path":"/collect","replies":[{"body":
  // ...}]}]}. A non-empty moreRoutes goes after a comma inside the same routes array.
  services = std::make_unique<kit::ServicesProcess>(
      world.Path("services"), R"({"routes":[{"method":"POST","path":"/collect","replies":[)" + collectReply + "]}" +
                                  (moreRoutes.empty() ? "" : "," + moreRoutes) + "]}");
}

AppWorld::~AppWorld() {
  // A test that opened the launcher log in the world closes it before the world goes.
  InitLog(true, false, nullptr);
}

AppParts AppWorld::Parts() {
  const std::wstring folder = Utf8ToWide(exeDir);
  AppParts parts;
  // The work-folder lookup ignores the game id and returns the executable's folder for every game.
  parts.context.paths = LoadPaths{folder, folder + L"dvLauncher", [folder](const std::string&) { return folder; }};
  parts.context.dataFolder = &dataFolder;
  parts.exeParentDir = Utf8ToWide(world.Path("inst/"));
  parts.reports = &reports;
  parts.monitor = &monitor;
  return parts;
}

void AppWorld::StartReporter(LauncherApp& app) {
  ReportContext texts;
  texts.collectUrl = services->url("/collect");
  app.reportContext()->Set(texts);
  reports.Start(nullptr, app.reportContext());
}

std::vector<std::string> AppWorld::CollectedEvents() const {
  std::vector<std::string> events;
  for (const kit::ServicesRequest& request : services->requests()) {
    Json::Value batch;
    // Bodies that are not JSON arrays are skipped. Within an array, a record without event_id adds
    // "".
    if (!ParseJsonText(request.body, batch) || !batch.isArray()) continue;
    for (const Json::Value& record : batch) events.push_back(record.get("event_id", "").asString());
  }
  return events;
}

}  // namespace GAMELAUNCHER
