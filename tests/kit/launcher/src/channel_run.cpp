#include "kit/channel_run.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "kit/placed_program.h"
#include "kit/zip_builder.h"
#include "support/crypto/md5.h"

namespace kit {
namespace {

using Json = nlohmann::json;

// The game executable's name, used inside the package, by InstallGame, and as init.dat's exe_name.
constexpr char kExeName[] = "DemoGame.exe";
// Zip entries marked as made on Unix carry a Unix file mode in the upper 16 bits of their external
// attributes; kExecutable is a regular file with mode 0755 placed there.
constexpr std::uint16_t kMadeOnUnix = 0x031E;
constexpr std::uint32_t kExecutable = 0100755u << 16;

// The hex MD5 of the package bytes, sent as the full version reply's "md5" so the launcher can
// check its download.
std::string PackageMd5Hex(const std::string& bytes) {
  unsigned char digest[16];
  GAMELAUNCHER::Md5Buffer(bytes.data(), static_cast<int>(bytes.size()), digest);
  char hex[33];
  GAMELAUNCHER::Md5DigestToHex(digest, hex);
  return hex;
}

// The entry's mode survives extraction only because versionMadeBy marks it as made on Unix, which
// lets the game keep its executable bit.
ZipEntry UnixEntry(const std::string& name, const std::string& content, std::uint32_t mode) {
  ZipEntry entry;
  entry.name = name;
  entry.content = content;
  entry.versionMadeBy = kMadeOnUnix;
  entry.externalAttributes = mode;
  return entry;
}

// The envelope an update check is answered with: code 0, message "ok", and the data.
Json VersionReply(const Json& data) { return {{"code", 0}, {"message", "ok"}, {"data", data}}; }

// A route that answers every matching request with the one body.
Json Route(const std::string& method, const std::string& path, const std::string& body) {
  return {{"method", method}, {"path", path}, {"replies", Json::array({{{"body", body}}})}};
}

// Records the link and whether the launcher's log already held its END line.
const char kUrlHandler[] = R"(#!/bin/sh
if cat "$DV_E2E_LOG_FOLDER"/* 2>/dev/null | iconv -f UTF-16LE -t UTF-8 2>/dev/null | grep -q -- '--- END ---'; then
  echo "after END $1" >>"$DV_E2E_LINKS"
else
  echo "before END $1" >>"$DV_E2E_LINKS"
fi
)";

}  // namespace

// The fixed game fields init.dat starts from; only the op id varies, and the constructor adds or
// overrides fields after this.
Json ChannelRun::GameFields(const std::string& opId) {
  return Json{{"op_id", opId},
              {"game_id", "408"},
              {"game_name", "Demo game"},
              {"exe_name", kExeName},
              {"dravo_sdk_url", "demo-namespace"},
              {"bind_flag", "-1"},
              {"bind_domain", "bind.example"},
              {"exe_extra_parame", "--fast"},
              {"rvn_server_id", "s7"},
              {"dravo_sdk_appid", "app-1"},
              {"dravo_sdk_appkey", "key-1"},
              {"dravo_sdk_appsecret", "secret-1"},
              {"dravo_sdk_token", "token-1"}};
}

// The services start with no routes because their URLs are needed to write init.dat and the
// version replies; the real script is set once the package and its MD5 exist.
ChannelRun::ChannelRun(const ChannelRunSetup& setup)
    : installation(setup.launcherProgram.empty() ? std::string(DV_LAUNCHER_PROGRAM) : setup.launcherProgram) {
  TempWorld& world = installation.world;
  installation.PlaceCrashWatcher();
  installation.PlacePlayhost();
  const ServicesProcess& services = installation.StartServices(R"({"routes": []})");
  installation.WriteCustomData(
      Json{{"wnd_visible", setup.windowVisible ? 1 : 0}, {"wnd_title", "Demo game launcher"}}.dump());
  Json initData = GameFields(setup.opId);
  initData["update_url"] = services.url();
  initData["collect_url"] = services.url("/collect");
  // Applied after the defaults so the setup's fields win, and servicesFields then turn the named
  // fields into services URLs.
  initData.update(setup.initFields);
  for (const auto& [field, path] : setup.servicesFields) initData[field] = services.url(path);
  installation.WriteInitData(initData.dump());

  Json gameScript = setup.gameScript;
  // Tells the demo game where to write the parameters it was started with; ReceivedParams reads
  // that file back.
  gameScript["params_file"] = ReceivedParamsPath();
  ZipBuilder package;
  package.Add(UnixEntry(kExeName, ReadFile(DV_DEMO_GAME_PROGRAM), kExecutable))
      .Add(UnixEntry("game_script.json", gameScript.dump(), 0100644u << 16))
      .AddFile("data/level.dat", std::string(300000, 'L'));
  const std::string packagePath = world.Path("services/pkg/game.zip");
  package.Write(packagePath);

  // The version without a download; the full reply adds the package's URL and MD5.
  const Json version{{"game_id", initData.value("game_id", "")},
                     {"op_id", setup.opId},
                     {"external_version", "1.0.1"},
                     {"interior_version", "1"}};
  Json full = version;
  full["url"] = services.url("/pkg/game.zip");
  full["md5"] = PackageMd5Hex(ReadFile(packagePath));
  // A check sending interior_version 0 matches the first route and gets the package; other checks
  // fall to the second route, which names the version only.
  Json routes = setup.routes;
  routes.push_back({{"method", "GET"},
                    {"path", "/client/update"},
                    {"query", {{"interior_version", "0"}}},
                    {"replies", Json::array({{{"body", VersionReply(full).dump()}}})}});
  routes.push_back(Route("GET", "/client/update", VersionReply(version).dump()));
  routes.push_back(Route("POST", "/collect", R"({"code":0})"));
  // Serves anything under /pkg/ from the folder the package was written to.
  routes.push_back({{"prefix", "/pkg/"}, {"files", world.Path("services/pkg")}});
  installation.services().SetScript(Json{{"routes", routes}}.dump());

  // The handler must be executable for the launcher to run it; the environment tells it where the
  // launcher's log folder and the links record are.
  const std::string handler = world.WriteFile("open_link", kUrlHandler);
  chmod(handler.c_str(), 0700);
  world.SetEnv("DV_WIN32_URL_HANDLER", handler);
  world.SetEnv("DV_E2E_LOG_FOLDER", installation.Path("log"));
  world.SetEnv("DV_E2E_LINKS", world.Path("opened_links"));
}

void ChannelRun::InstallGame(Json gameScript) const {
  gameScript["params_file"] = ReceivedParamsPath();
  PlaceProgram(DV_DEMO_GAME_PROGRAM, GameFolder() + kExeName);
  installation.world.WriteFile("game/app/game/game_script.json", gameScript.dump());
}

// Parses without throwing, so a missing or malformed file yields a discarded value rather than an
// exception.
Json ChannelRun::ReceivedParams() const { return Json::parse(ReadFile(ReceivedParamsPath()), nullptr, false); }

// Counts package downloads: GET requests whose path starts with /pkg/.
int ChannelRun::PackageGets() const {
  int gets = 0;
  for (const ServicesRequest& request : installation.services().requests()) {
    if (request.method == "GET" && request.path.rfind("/pkg/", 0) == 0) ++gets;
  }
  return gets;
}

// Each line reads "before END <url>" or "after END <url>"; WholeLines leaves out a line a handler
// is still writing.
std::vector<std::string> ChannelRun::OpenedLinks() const { return WholeLines(installation.world.Path("opened_links")); }

// Joins every log line and each other file into one text, then returns the secrets found in it, in
// the order they were given.
std::vector<std::string> ChannelRun::SecretsInLogs(const std::vector<std::string>& secrets,
                                                   const std::vector<std::string>& otherLogs) const {
  std::string text;
  for (const std::string& line : installation.LogLines()) text += line + "\n";
  for (const std::string& path : otherLogs) text += ReadFile(path) + "\n";
  std::vector<std::string> found;
  std::copy_if(secrets.begin(), secrets.end(), std::back_inserter(found),
               [&](const std::string& secret) { return text.find(secret) != std::string::npos; });
  return found;
}

void ChannelRun::KeepDebugOutput() {
  installation.world.SetEnv("DV_WIN32_DEBUG_OUTPUT", installation.world.Path("debug_output"));
}

// Skips symlinks and files with more than one hard link, so the linked resources and programs are
// not searched. Each secret is also searched as UTF-16LE, one zero byte after each char (e.g. "ab"
// becomes "a\0b\0"). A directory error stops the walk without failing.
std::vector<std::string> ChannelRun::SecretsInWorld(const std::vector<std::string>& secrets) const {
  namespace fs = std::filesystem;
  std::vector<std::string> found;
  std::error_code error;
  for (fs::recursive_directory_iterator it(installation.world.root(), error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_symlink() || !it->is_regular_file() || fs::hard_link_count(it->path()) > 1) continue;
    const std::string bytes = ReadFile(it->path().string());
    for (const std::string& secret : secrets) {
      std::string utf16;
      for (char c : secret) utf16 += std::string{c, '\0'};
      if (bytes.find(secret) != std::string::npos || bytes.find(utf16) != std::string::npos) {
        found.push_back(secret + " in " + it->path().string());
      }
    }
  }
  return found;
}

}  // namespace kit
