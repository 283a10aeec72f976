/*
 * Builds a complete launcher installation inside a temporary world, then reads back what the runs
 * left behind. The constructor places the launcher programs, resources, custom.dat and init.dat
 * under install/app/. It zips the demo game with the test's script into the services folder,
 * scripts the services' routes, and points the shell's URL handler at a script that appends to
 * opened_links. The accessors read the params file the game writes, the UTF-16LE log files, the
 * requests the services recorded and the handler's lines. The destructor closes crash watcher
 * windows that outlive their launchers.
 */
#include "demo_installation.h"

#include <sys/stat.h>

#include <filesystem>

#include "kit/init_data.h"
#include "kit/placed_program.h"
#include "kit/wait.h"
#include "kit/zip_builder.h"
#include "support/crypto/md5.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr char kExeName[] = "DemoGame.exe";
constexpr char kCatalogItemId[] = "0123456789abcdef0123456789abcdef";
constexpr char kArtifactId[] = "fedcba9876543210fedcba9876543210";
constexpr std::uint16_t kMadeOnUnix = 0x031E;
// Zip entries carry a Unix mode in the upper 16 bits of their external attributes; UnixEntry pairs
// such a mode with kMadeOnUnix as versionMadeBy.
constexpr std::uint32_t kExecutable = 0100755u << 16;

std::string Md5Hex(const std::string& bytes) {
  unsigned char digest[16];
  GAMELAUNCHER::Md5Buffer(bytes.data(), static_cast<int>(bytes.size()), digest);
  // 32 hex digits for the 16-byte digest plus the terminator.
  char hex[33];
  GAMELAUNCHER::Md5DigestToHex(digest, hex);
  return hex;
}

kit::ZipEntry UnixEntry(const std::string& name, const std::string& content, std::uint32_t mode) {
  kit::ZipEntry entry;
  entry.name = name;
  entry.content = content;
  entry.versionMadeBy = kMadeOnUnix;
  entry.externalAttributes = mode;
  return entry;
}

// Returns the path so the services member can be handed a folder that already exists, from its
// initializer.
std::string MadeFolder(const std::string& path) {
  fs::create_directories(path);
  return path;
}

Json VersionReply(const Json& data) { return {{"code", 0}, {"message", "ok"}, {"data", data}}; }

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

// exe_name is the name the package stores the game under, so the installed file and this field
// agree.
Json DemoInstallation::GameFields() {
  return Json{{"op_id", "3747"},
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

// world is declared before services and appDir_, so it exists when their initializers call
// world.Path; appDir_ keeps its trailing slash so every path below is a plain concatenation.
DemoInstallation::DemoInstallation(nlohmann::json gameScript, bool windowVisible)
    : services(MadeFolder(world.Path("services")), R"({"routes": []})"), appDir_(world.Path("install/app") + "/") {
  kit::PlaceProgram(DV_LAUNCHER_PROGRAM, appDir_ + "dvLauncher");
  kit::PlaceProgram(DV_CRASH_WATCHER_PROGRAM, appDir_ + "crash_watcher.exe");
  kit::PlaceProgram(DV_PLAYHOST_LIBRARY, appDir_ + "playhost.dll");
  fs::create_directories(appDir_ + "res/data");
  // Links the repository's resources instead of copying them; res/data stays a real folder because
  // custom.dat is written into it.
  for (const char* entry : {"res.xml", "xml", "lang"}) {
    fs::create_symlink(fs::path(DV_RES_DIR) / entry, fs::path(appDir_) / "res" / entry);
  }
  world.WriteFile("install/app/res/data/custom.dat",
                  Json{{"wnd_visible", windowVisible ? 1 : 0}, {"wnd_title", "Demo game launcher"}}.dump());
  Json initData = GameFields();
  initData["update_url"] = services.url();
  initData["collect_url"] = services.url("/collect");
  initData["epic_catalog_item_id"] = kCatalogItemId;
  initData["epic_artifact_id"] = kArtifactId;
  kit::WriteInitData(appDir_, initData.dump());

  // The demo game writes the parameters it receives to this path, which ReceivedParams reads.
  gameScript["params_file"] = world.Path("received_params.json");
  kit::ZipBuilder package;
  package.Add(UnixEntry(kExeName, kit::ReadFile(DV_DEMO_GAME_PROGRAM), kExecutable))
      .Add(UnixEntry("game_script.json", gameScript.dump(), 0100644u << 16))
      .AddFile("data/level.dat", std::string(300000, 'L'));
  const std::string packagePath = world.Path("services/pkg/game.zip");
  package.Write(packagePath);

  const Json version{{"game_id", "408"}, {"op_id", "3747"}, {"external_version", "1.0.1"}, {"interior_version", "1"}};
  Json full = version;
  full["url"] = services.url("/pkg/game.zip");
  // The digest is taken from the written file, so it matches the bytes the /pkg/ route serves.
  full["md5"] = Md5Hex(kit::ReadFile(packagePath));
  Json routes = Json::array();
  // A query with interior_version 0 gets the full reply with url and md5; this route is listed
  // before the one without a query, which answers with the bare version.
  routes.push_back({{"method", "GET"},
                    {"path", "/client/update"},
                    {"query", {{"interior_version", "0"}}},
                    {"replies", Json::array({{{"body", VersionReply(full).dump()}}})}});
  routes.push_back(Route("GET", "/client/update", VersionReply(version).dump()));
  routes.push_back(Route("POST", "/collect", R"({"code":0})"));
  // Serves any path under /pkg/ from the folder the package was written to.
  routes.push_back({{"prefix", "/pkg/"}, {"files", world.Path("services/pkg")}});
  services.SetScript(Json{{"routes", routes}}.dump());

  // The handler must be executable for the shell to run it; the environment tells it which log
  // files to search and where to append its lines.
  const std::string handler = world.WriteFile("open_link", kUrlHandler);
  chmod(handler.c_str(), 0700);
  world.SetEnv("DV_WIN32_URL_HANDLER", handler);
  world.SetEnv("DV_E2E_LOG_FOLDER", appDir_ + "log");
  world.SetEnv("DV_E2E_LINKS", world.Path("opened_links"));
}

DemoInstallation::~DemoInstallation() {
  // Closing repeats until no watcher window is found, and stops when a closed window does not go
  // away in time, so the loop cannot spin on one window.
  while (HWND server = FindWindowW(L"CrashWatcherWindow", nullptr)) {
    PostMessageW(server, WM_CLOSE, 0, 0);
    if (!kit::WaitUntil([server] { return !IsWindow(server); })) break;
  }
}

kit::ChildProcess DemoInstallation::StartLauncher() const { return kit::ChildProcess::Start(appDir_ + "dvLauncher"); }

std::optional<int> DemoInstallation::RunLauncher() const { return StartLauncher().Wait(std::chrono::seconds(60)); }

nlohmann::json DemoInstallation::ReceivedParams() const {
  // With exceptions off, content that is not whole JSON parses to a discarded value instead of
  // throwing, so callers check is_object.
  return Json::parse(kit::ReadFile(world.Path("received_params.json")), nullptr, false);
}

std::vector<std::string> DemoInstallation::LogLines() const {
  std::vector<std::string> lines;
  std::error_code error;
  // With an error code, a missing log folder yields no entries instead of throwing.
  for (const fs::directory_entry& entry : fs::directory_iterator(appDir_ + "log", error)) {
    const std::string bytes = kit::ReadFile(entry.path().string());
    std::wstring text;
    // Decodes UTF-16LE by hand: bytes 0x41 0x00 become L'A'; an odd trailing byte is dropped.
    for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
      text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[at]) |
                                   (static_cast<unsigned char>(bytes[at + 1]) << 8));
    }
    std::string line;
    // Splits on '\n' and drops '\r', so "a\r\nb\r\n" gives "a" and "b"; text after the last
    // newline is not returned.
    for (char c : GAMELAUNCHER::WideToUtf8(text)) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else if (c != '\r') {
        line += c;
      }
    }
  }
  return lines;
}

int DemoInstallation::PackageGets() const {
  int gets = 0;
  for (const kit::ServicesRequest& request : services.requests()) {
    // rfind at position 0 is a prefix test.
    if (request.method == "GET" && request.path.rfind("/pkg/", 0) == 0) ++gets;
  }
  return gets;
}

std::vector<std::string> DemoInstallation::ReportedEvents() const {
  std::vector<std::string> events;
  for (const kit::ServicesRequest& request : services.requests()) {
    if (request.path != "/collect") continue;
    // Bodies that are not a JSON array are skipped; a record without event_id contributes an empty
    // string.
    const Json batch = Json::parse(request.body, nullptr, false);
    if (!batch.is_array()) continue;
    for (const Json& record : batch) events.push_back(record.value("event_id", ""));
  }
  return events;
}

std::vector<std::string> DemoInstallation::OpenedLinks() const {
  std::vector<std::string> links;
  const std::string text = kit::ReadFile(world.Path("opened_links"));
  // Only lines ended by '\n' are taken, so a line the handler is still appending is left for a
  // later call: "a\nb" gives just "a".
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    links.push_back(text.substr(start, end - start));
  }
  return links;
}

}  // namespace e2e
