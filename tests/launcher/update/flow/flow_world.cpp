/*
 * Builds the environment for update-flow tests: zip packages served from a folder under /pkg/ by a
 * scripted services process, game version 3 installed under work/game with its ver.ini and
 * installed-file list, a config, short limits, and a report manager posting to /collect. Tests add
 * answers and packages; Run then writes the route script, starts an IncreUpgradeHandler and waits
 * for its result callback. The handler's callbacks append results, percents, statuses and warnings
 * under mutex_, and the accessors return copies under the same lock. Events stops the reports
 * before reading the posted records.
 */
#include "flow/flow_world.h"

#include <filesystem>
#include <fstream>

#include "kit/zip_builder.h"
#include "report/events/client_event_record.h"
#include "support/crypto/md5.h"
#include "support/text/text_conversion.h"
#include "support/text/url_escape.h"
#include "update/install/installed_files.h"
#include "windows.h"

namespace flow_test {

namespace fs = std::filesystem;
using namespace GAMELAUNCHER;

namespace {

std::string Md5Of(const std::string& bytes) {
  unsigned char digest[16];
  Md5Buffer(bytes.data(), static_cast<int>(bytes.size()), digest);
  // Holds 32 hex digits plus the terminating zero.
  char hex[33];
  Md5DigestToHex(digest, hex);
  return hex;
}

// Each call overwrites the scratch file, so one path serves every build. The bytes returned are
// the archive as written.
std::string ZipBytes(const Files& files, const std::string& scratch, bool deflate = true) {
  kit::ZipBuilder zip;
  for (const auto& [name, content] : files) {
    kit::ZipEntry entry;
    entry.name = name;
    entry.content = content;
    entry.deflate = deflate;
    zip.Add(entry);
  }
  zip.Write(scratch);
  return kit::ReadFile(scratch);
}

// Where each column sits in a record's field line.
std::size_t ColumnOf(const std::string& field) {
  // Marks only the wanted field with "@@", then counts the '|' separators before the marker after
  // the first tab: for columns "a|b|@@|c" the index is 2.
  RecordFields marked{{field, "@@"}};
  const std::string line = BuildExtraLine(marked);
  const std::string columns = line.substr(line.find('\t') + 1);
  std::size_t index = 0;
  for (std::size_t at = 0; at < columns.find("@@"); ++at) {
    if (columns[at] == '|') ++index;
  }
  return index;
}

std::vector<std::string> Columns(const std::string& line) {
  std::vector<std::string> columns;
  std::string column;
  // Only text followed by a '|' becomes a column; the part after the last '|' is not kept.
  for (char c : line.substr(line.find('\t') + 1)) {
    if (c == '|') {
      columns.push_back(column);
      column.clear();
    } else {
      column += c;
    }
  }
  return columns;
}

}  // namespace

const Files& GameV3() {
  static const Files files{{"game.exe", "v3 exe"}, {"data/level.dat", "v3 level"}, {"saves/slot1.sav", "save"}};
  return files;
}

const Files& GameV4() {
  static const Files files{{"game.exe", "v4 exe"}, {"data/level.dat", "v4 level"}};
  return files;
}

const Files& GameV5() {
  static const Files files{{"game.exe", "v5 exe"}, {"data/level.dat", "v5 level"}, {"data/music.ogg", "v5 music"}};
  return files;
}

const Files& IncrementTo4() {
  static const Files files{{"game.exe", "v4 exe"}, {"patch4.txt", "patch 4"}};
  return files;
}

const Files& IncrementTo5() {
  static const Files files{{"game.exe", "v5 exe"}, {"data/level.dat", "v5 level"}, {"patch5.txt", "patch 5"}};
  return files;
}

std::vector<std::string> PostedEvents(const std::vector<kit::ServicesRequest>& requests) {
  // Indices are computed once, on the first call.
  static const std::size_t label = ColumnOf("extra_1");
  static const std::size_t number = ColumnOf("extra_2");
  static const std::size_t text = ColumnOf("extra_3");
  static const std::size_t version = ColumnOf("extra_6");
  std::vector<std::string> events;
  for (const auto& request : requests) {
    if (request.path != "/collect") continue;
    // Parsing with exceptions off yields a discarded value for a body that is not JSON. That value
    // fails the array check and is skipped.
    const Json batch = Json::parse(request.body, nullptr, false);
    if (!batch.is_array()) continue;
    for (const Json& record : batch) {
      const std::vector<std::string> columns = Columns(record.value("extra", ""));
      // Records without the version column are skipped.
      if (columns.size() <= version) continue;
      // Each event reads event_id|label|number|decoded text|version.
      events.push_back(record.value("event_id", "") + "|" + columns[label] + "|" + columns[number] + "|" +
                       UrlDecode(columns[text]) + "|" + columns[version]);
    }
  }
  return events;
}

FlowWorld::FlowWorld() {
  const std::string scratch = world.Path("scratch.zip");
  const std::string full5 = ZipBytes(GameV5(), scratch);
  // The three parts cover full5 exactly: with 100 bytes, third is 33, giving bytes 0-32, 33-65 and
  // 66-99.
  const std::size_t third = full5.size() / 3;
  const std::vector<std::pair<std::string, std::string>> served{
      {"full4.zip", ZipBytes(GameV4(), scratch)},
      {"full5.zip", full5},
      {"part0", full5.substr(0, third)},
      {"part1", full5.substr(third, third)},
      {"part2", full5.substr(2 * third)},
      {"inc4.zip", ZipBytes(IncrementTo4(), scratch)},
      {"inc5.zip", ZipBytes(IncrementTo5(), scratch)},
      {"notzip.zip", "these bytes are no zip archive"},
  };
  fs::create_directories(world.Path("services/pkg"));
  for (const auto& [name, bytes] : served) {
    // Every served name gets its md5 recorded so Data and Entry can answer with the right
    // checksum.
    packages_[name] = {name, bytes, Md5Of(bytes)};
    Serve(name, bytes);
  }
  // Starts with no routes; WriteScript installs the real ones before each run.
  services = std::make_unique<kit::ServicesProcess>(world.Path("services"), R"({"routes": []})");

  std::vector<fs::path> installed;
  for (const auto& [name, content] : GameV3()) {
    world.WriteFile("work/game/" + name, content);
    installed.emplace_back(name);
  }
  world.WriteFile("work/game/ver.ini", "[General]\nversion=1.0.3\nver_code=3\n");
  // The listed names match the files just written, so the install starts out consistent with
  // version 3.
  GAMELAUNCHER::WriteInstalledFiles(InstallDir(), installed);

  config->gameId = "408";
  config->opId = "3501";
  config->sguid = "sg-1";
  config->gameFolder.Set(InstallDir());
  config->verCode = 3;
  config->gameVersion.Set("1.0.3");
  config->updateQueryUrl = services->url("/client/update");

  limits.queryTimeoutSeconds = 5;
  limits.sizeRequest.timeoutMs = 5000;
  limits.retryPause = std::chrono::milliseconds(10);
  limits.downloadPoll = std::chrono::milliseconds(5);
  limits.download.stall_timeout_ms = 5000;

  ReportLimits reportLimits;
  reportLimits.loneRecordWait = std::chrono::milliseconds(20);
  reportLimits.post = {5, 5};
  auto context = texts_->Get();
  context.collectUrl = services->url("/collect");
  texts_->Set(context);
  reports = std::make_unique<ReportMgr>(reportLimits);
  reports->Start(config, texts_);

  // By default an installed ver code 5 gets version data with no package, and ver code 3 is
  // offered full5.zip.
  AnswerData("5", Data("5"));
  AnswerData("3", Data("5", "full5.zip"));
}

// Stops the report manager before the members are destroyed.
FlowWorld::~FlowWorld() { reports->Stop(); }

const Package& FlowWorld::Served(const std::string& name) const { return packages_.at(name); }

void FlowWorld::Serve(const std::string& name, const std::string& bytes) {
  const std::string path = world.Path("services/pkg/" + name);
  const std::string temporary = path + ".new";
  // Writing to a side file and renaming it means the served path changes from the old bytes to the
  // new ones in one step.
  std::ofstream(temporary, std::ios::binary) << bytes;
  fs::rename(temporary, path);
}

const Package& FlowWorld::AddPackage(const std::string& name, const Files& files) {
  // Packages added by tests are stored, not deflated.
  const std::string bytes = ZipBytes(files, world.Path("scratch.zip"), false);
  packages_[name] = {name, bytes, Md5Of(bytes)};
  Serve(name, bytes);
  return packages_[name];
}

Json FlowWorld::Data(const std::string& interior, const std::string& fullPackage) const {
  Json data{
      {"game_id", "408"}, {"op_id", "3501"}, {"external_version", "1.0." + interior}, {"interior_version", interior}};
  if (!fullPackage.empty()) {
    // url and md5 are added only when a full package is named. Served throws std::out_of_range for
    // a name never served.
    data["url"] = Url(fullPackage);
    data["md5"] = Served(fullPackage).md5;
  }
  return data;
}

Json FlowWorld::Entry(const std::string& kind, const std::string& package, const std::string& version) const {
  // Keys carry the kind as a prefix: kind "inc" gives inc_url and inc_md5. The version key is
  // added only when given.
  Json entry{{kind + "_url", Url(package)}, {kind + "_md5", Served(package).md5}};
  if (!version.empty()) entry[kind + "_version"] = version;
  return entry;
}

void FlowWorld::Answer(const std::string& installedVerCode, const Json& reply) {
  // An answer for an existing ver code replaces it in place, keeping route order; a new ver code
  // is appended.
  for (auto& [verCode, answer] : answers_) {
    if (verCode == installedVerCode) {
      answer = reply;
      return;
    }
  }
  answers_.emplace_back(installedVerCode, reply);
}

void FlowWorld::RemoveGame() {
  fs::remove_all(InstallDir());
  config->verCode = 0;
  config->gameVersion.Set("");
}

void FlowWorld::PlaceDownloaded(const std::string& name, const std::string& bytes) {
  world.WriteFile("work/1.0.5_5/" + name, bytes);
}

void FlowWorld::WriteScript() {
  Json routes = Json::array();
  // routesBefore go ahead of the generated routes.
  for (const Json& route : routesBefore) routes.push_back(route);
  for (const auto& [verCode, answer] : answers_) {
    routes.push_back(
        {{"method", "GET"},
         {"path", "/client/update"},
         {"query", {{"interior_version", verCode}}},
         {"replies", Json::array({{{"body", answer.is_string() ? answer.get<std::string>() : answer.dump()}}})}});
  }
  routes.push_back({{"method", "POST"}, {"path", "/collect"}, {"replies", Json::array({{{"body", R"({"code":0})"}}})}});
  routes.push_back(
      {{"method", "GET"}, {"prefix", "/pkg/"}, {"files", world.Path("services/pkg")}, {"replies", fileReplies}});
  routes.push_back({{"method", "HEAD"}, {"prefix", "/pkg/"}, {"files", world.Path("services/pkg")}});
  services->SetScript(Json{{"routes", routes}}.dump());
}

UpdateFlowPlaces FlowWorld::Places() {
  UpdateFlowPlaces places;
  places.workDir = Utf8ToWide(WorkDir());
  places.reports = reports.get();
  places.fullPackageFailures = &failures;
  places.warn = [this](const MonitorWarnInfo& warning) {
    // onWarning runs before the lock is taken. The stored form is "code:number".
    if (onWarning) onWarning(warning);
    std::lock_guard<std::mutex> lock(mutex_);
    warnings_.push_back(warning.code + ":" + warning.number);
  };
  return places;
}

std::shared_ptr<IncreUpgradeHandler> FlowWorld::StartRun() {
  auto handler = std::make_shared<IncreUpgradeHandler>(Places(), limits);
  handler->Start(
      config,
      [this](int result) {
        if (onResult) onResult(result);
        {
          std::lock_guard<std::mutex> lock(mutex_);
          results_.push_back(result);
        }
        // Waiters are woken after the lock is released, and WaitForResult's predicate then sees
        // the new result.
        resulted_.notify_all();
      },
      [this](int percent, int64_t, int64_t) {
        std::lock_guard<std::mutex> lock(mutex_);
        percents_.push_back(percent);
      },
      [](int64_t) {},
      [this](uint16_t status) {
        std::lock_guard<std::mutex> lock(mutex_);
        statuses_.push_back(status);
      },
      [](const std::wstring&) {});
  return handler;
}

bool FlowWorld::WaitForResult(std::chrono::milliseconds deadline) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Returns false only when the deadline passes with no result recorded.
  return resulted_.wait_for(lock, deadline, [this] { return !results_.empty(); });
}

int FlowWorld::Run(std::chrono::milliseconds deadline) {
  WriteScript();
  std::shared_ptr<IncreUpgradeHandler> handler = StartRun();
  if (!WaitForResult(deadline)) {
    // After a timeout the handler is stopped and given one more deadline to report. The run counts
    // as -1 whatever it then reports.
    handler->Stop();
    WaitForResult(deadline);
    return -1;
  }
  handler.reset();  // joins the worker
  std::lock_guard<std::mutex> lock(mutex_);
  // When several results are recorded, the last one is the run's.
  return results_.back();
}

std::vector<std::string> FlowWorld::PackageGets() const {
  std::vector<std::string> gets;
  for (const auto& request : services->requests()) {
    // Keeps the part after "/pkg/", dropping its five characters.
    if (request.method == "GET" && request.path.rfind("/pkg/", 0) == 0) gets.push_back(request.path.substr(5));
  }
  return gets;
}

std::vector<kit::ServicesRequest> FlowWorld::Requests(const std::string& method, const std::string& path) const {
  std::vector<kit::ServicesRequest> found;
  for (const auto& request : services->requests()) {
    if (request.method == method && request.path == path) found.push_back(request);
  }
  return found;
}

std::vector<std::string> FlowWorld::Events() {
  reports->Stop();
  return PostedEvents(services->requests());
}

std::string FlowWorld::VerIni(const char* key) const {
  wchar_t buffer[260] = {};
  // Reads the key from the General section of ver.ini in the install folder. A missing key or file
  // gives an empty string.
  GetPrivateProfileStringW(L"General", Utf8ToWide(key).c_str(), L"", buffer, 260,
                           Utf8ToWide(InstallDir() + "ver.ini").c_str());
  return WideToUtf8(buffer);
}

std::vector<uint16_t> FlowWorld::Statuses() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return statuses_;
}

std::vector<int> FlowWorld::Results() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return results_;
}

std::vector<std::string> FlowWorld::Warnings() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return warnings_;
}

std::vector<int> FlowWorld::Percents() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return percents_;
}

}  // namespace flow_test
