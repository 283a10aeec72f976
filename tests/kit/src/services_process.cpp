#include "kit/services_process.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <signal.h>
#include <strings.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "kit/temp_world.h"
#include "kit/test_certificate.h"
#include "kit/wait.h"

namespace kit {
namespace {

using Json = nlohmann::json;

constexpr auto kStartDeadline = std::chrono::seconds(20);
constexpr auto kStopDeadline = std::chrono::seconds(20);

// Written whole and renamed over the old file, so the program never reads half a file.
void ReplaceFile(const std::string& path, const std::string& content) {
  const std::string temporary = path + ".new";
  std::ofstream(temporary, std::ios::binary | std::ios::trunc) << content;
  if (std::rename(temporary.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot replace " + path);
}

std::string KeyPem(EVP_PKEY* key) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
  char* data = nullptr;
  const long length = BIO_ctrl(bio.get(), BIO_CTRL_INFO, 0, &data);
  return std::string(data, static_cast<size_t>(length));
}

std::string FromBase64(const std::string& text) {
  std::string bytes(3 * (text.size() / 4), '\0');
  const int length =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                      reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (length < 0) throw std::runtime_error("the request log holds bad base64");
  // The decoder counts padding as zero bytes.
  size_t padding = 0;
  for (auto c = text.rbegin(); c != text.rend() && *c == '='; ++c) ++padding;
  bytes.resize(static_cast<size_t>(length) - padding);
  return bytes;
}

ServicesRequest ParseLine(const std::string& line) {
  const Json json = Json::parse(line);
  ServicesRequest request;
  request.seq = json.at("seq").get<int>();
  request.time = json.at("time").get<std::string>();
  request.method = json.at("method").get<std::string>();
  request.path = json.at("path").get<std::string>();
  request.query = json.at("query").get<std::string>();
  for (const auto& [name, value] : json.at("headers").items()) request.headers.emplace_back(name, value);
  request.bodyBase64 = json.at("bodyBase64").get<bool>();
  const std::string body = json.at("body").get<std::string>();
  request.body = request.bodyBase64 ? FromBase64(body) : body;
  return request;
}

}  // namespace

std::string ServicesRequest::header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  }
  return "";
}

std::string ServicesProcess::ProgramPath() { return DV_SERVICES_PROGRAM; }

ServicesProcess::ServicesProcess(const std::string& folder, const std::string& script)
    : ServicesProcess(folder, script, nullptr) {}

ServicesProcess::ServicesProcess(const std::string& folder, const std::string& script,
                                 const TestCertificate& certificate)
    : ServicesProcess(folder, script, &certificate) {}

ServicesProcess::ServicesProcess(const std::string& folder, const std::string& script,
                                 const TestCertificate* certificate) {
  std::string pattern = folder + "/services-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder in " + folder);
  folder_ = pattern;
  ReplaceFile(folder_ + "/script.json", script);
  std::vector<std::string> args = {"--script", folder_ + "/script.json", "--log", folder_ + "/requests.log",
                                   "--ready",  folder_ + "/ready"};
  if (certificate) {
    scheme_ = "https";
    ReplaceFile(folder_ + "/cert.pem", certificate->pem());
    ReplaceFile(folder_ + "/key.pem", KeyPem(certificate->key()));
    args.insert(args.end(), {"--cert", folder_ + "/cert.pem", "--key", folder_ + "/key.pem"});
  }
  process_.emplace(ChildProcess::Start(ProgramPath(), args));
  const std::string ready = folder_ + "/ready";
  WaitUntil([&] { return std::filesystem::exists(ready) || !process_->running(); }, kStartDeadline,
            std::chrono::milliseconds(1));
  const std::string port = ReadFile(ready);
  if (port.empty()) {
    const auto code = process_->running() ? std::nullopt : process_->Wait(std::chrono::milliseconds(0));
    throw std::runtime_error("the services program did not start" +
                             (code ? " (exit code " + std::to_string(*code) + ")" : std::string()));
  }
  port_ = std::stoi(port);
}

ServicesProcess::~ServicesProcess() { Stop(); }

std::string ServicesProcess::url(const std::string& path) const {
  return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<ServicesRequest> ServicesProcess::requests() const {
  std::istringstream log(ReadFile(folder_ + "/requests.log"));
  std::vector<ServicesRequest> requests;
  std::string line;
  while (std::getline(log, line)) {
    if (log.eof()) break;  // a line not yet ended is not yet whole
    requests.push_back(ParseLine(line));
  }
  return requests;
}

void ServicesProcess::SetScript(const std::string& script) { ReplaceFile(folder_ + "/script.json", script); }

std::optional<int> ServicesProcess::Stop() {
  if (!process_) return std::nullopt;
  process_->Kill(SIGTERM);
  std::optional<int> code = process_->Wait(kStopDeadline);
  if (!code) {
    process_->Kill(SIGKILL);
    process_->Wait();
  }
  return code;
}

std::string PatchInstallerProgramPath() { return DV_PATCH_INSTALLER_PROGRAM; }

std::vector<PatchInstallerRun> PatchInstallerRuns(const std::string& record) {
  std::istringstream lines(ReadFile(record));
  std::vector<PatchInstallerRun> runs;
  std::string line;
  while (std::getline(lines, line)) {
    if (lines.eof()) break;  // a line not yet ended is not yet whole
    const Json json = Json::parse(line);
    const int pid = json.at("pid").get<int>();
    if (json.at("event") == "start") {
      PatchInstallerRun run;
      run.pid = pid;
      run.program = json.at("program").get<std::string>();
      run.argv0 = json.at("argv0").get<std::string>();
      run.args = json.at("args").get<std::vector<std::string>>();
      run.folder = json.at("folder").get<std::string>();
      runs.push_back(run);
      continue;
    }
    for (PatchInstallerRun& run : runs) {
      if (run.pid == pid && !run.exitCode) run.exitCode = json.at("exitCode").get<int>();
    }
  }
  return runs;
}

}  // namespace kit
