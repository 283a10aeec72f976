// dvLauncher for the Epic channel as a real process, started from files and a version service that
// would otherwise keep it waiting for ever: with its window invisible ("wnd_visible" 0), a failed
// version check ends the run (999) instead of offering a retry nobody sees; and a named pipe in
// the place of a file it reads at start is refused instead of waited on.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "kit/installation.h"
#include "kit/named_pipe.h"
#include "kit/services_process.h"

namespace GAMELAUNCHER {
namespace {

using JsonDoc = nlohmann::json;

// What the shell sees of an exit code no step wrote (999), and of a failed start-up.
constexpr int kInvisibleUnsetExitCode = 999 & 0xFF;
constexpr int kInvisibleInitFailed = 151;
// The query and its three repeats.
constexpr std::size_t kVersionQueries = 4;

// An installation of the Epic channel whose version service the services stand-in plays.
class InvisibleEpicInstallation {
 public:
  explicit InvisibleEpicInstallation(const JsonDoc& versionReply)
      : services_(MadeFolder(installation_.world.Path("services")), Script(versionReply)) {
    installation_.WriteInitData(R"({"op_id":"3747","game_id":"408","exe_name":"game.exe","collect_url":")" +
                                services_.url("/collect") + R"(","update_url":")" + services_.url("/api") + R"("})");
    installation_.world.WriteFile("game/app/res/data/custom.dat", R"({"wnd_visible":0})");
  }

  kit::Installation& installation() { return installation_; }
  std::string AppPath(const std::string& relative) const { return installation_.Path(relative); }
  std::size_t VersionQueries() const {
    std::size_t count = 0;
    for (const kit::ServicesRequest& request : services_.requests()) count += request.path == "/api/client/update";
    return count;
  }

 private:
  static std::string MadeFolder(const std::string& path) {
    std::filesystem::create_directories(path);
    return path;
  }
  static std::string Script(const JsonDoc& versionReply) {
    return JsonDoc{{"routes",
                    {{{"method", "POST"}, {"path", "/collect"}, {"replies", {{{"body", R"({"code":0})"}}}}},
                     {{"method", "GET"}, {"path", "/api/client/update"}, {"replies", {versionReply}}}}}}
        .dump();
  }

  kit::Installation installation_;
  kit::ServicesProcess services_;
};

TEST(EpicInvisibleStartProcess, AFailedVersionCheckEndsTheRun) {
  const struct {
    const char* name;
    JsonDoc reply;
  } cases[] = {
      {"reset", {{"action", "reset"}}},
      {"closed without a reply", {{"action", "close"}}},
      {"not JSON", {{"body", "<html>busy</html>"}}},
      {"a code other than 0", {{"body", R"({"code":500})"}}},
      {"a build number past 32 bits", {{"body", R"({"code":0,"data":{"interior_version":99999999999}})"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InvisibleEpicInstallation epic(c.reply);
    EXPECT_EQ(epic.installation().Run(), kInvisibleUnsetExitCode);
    EXPECT_EQ(epic.VersionQueries(), kVersionQueries);
  }
}

TEST(EpicInvisibleStartProcess, ANamedPipeForAFileReadAtStartIsNotWaitedFor) {
  const struct {
    const char* name;
    const char* file;
    int exitCode;
    std::size_t versionQueries;
  } cases[] = {
      {"init.dat: no configuration", "res/data/init.dat", kInvisibleInitFailed, 0},
      {"custom.dat: no window settings", "res/data/custom.dat", kInvisibleInitFailed, 0},
      {"res/data/event: no instance settings", "res/data/event", kInvisibleUnsetExitCode, kVersionQueries},
      {"ver.ini: no installed version", "game/ver.ini", kInvisibleUnsetExitCode, kVersionQueries},
      {"hardConfig.ini: no settings", "hardConfig.ini", kInvisibleUnsetExitCode, kVersionQueries},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InvisibleEpicInstallation epic(JsonDoc{{"action", "reset"}});
    const std::string path = epic.AppPath(c.file);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::remove(path);
    const kit::NamedPipe pipe(path);
    std::optional<int> exitCode;
    EXPECT_TRUE(pipe.ReturnsWithoutAWriter([&] { exitCode = epic.installation().Run(); }, std::chrono::seconds(30)));
    EXPECT_EQ(exitCode, c.exitCode);
    EXPECT_EQ(epic.VersionQueries(), c.versionQueries);
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
