#include "kit/services_process.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <strings.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "kit/stand_in_process.h"
#include "kit/test_certificate.h"

namespace kit {
namespace {

using Json = nlohmann::json;

// Writes the key unencrypted into a memory BIO, then copies the BIO's buffer out. BIO_CTRL_INFO
// returns the length and points data at bytes the BIO still owns, so the copy must happen before
// the BIO is freed on return.
std::string KeyPem(EVP_PKEY* key) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
  char* data = nullptr;
  const long length = BIO_ctrl(bio.get(), BIO_CTRL_INFO, 0, &data);
  return std::string(data, static_cast<size_t>(length));
}

// Every field must be present with the right JSON type, or nlohmann's at/get throws. A body
// flagged as base64 is decoded, so body always holds the raw bytes.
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
  request.body = request.bodyBase64 ? LogBase64Bytes(body) : body;
  return request;
}

}  // namespace

// Compares names without regard to case, and the first match wins. A missing header gives an empty
// string, the same result as a header that is present but empty.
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

// A non-null certificate switches scheme_ to https and adds the --cert and --key arguments. A null
// one leaves both out.
ServicesProcess::ServicesProcess(const std::string& folder, const std::string& script,
                                 const TestCertificate* certificate) {
  folder_ = MakeStandInFolder(folder, "services");
  ReplaceFileWhole(folder_ + "/script.json", script);
  std::vector<std::string> args = {"--script", folder_ + "/script.json", "--log", folder_ + "/requests.log",
                                   "--ready",  folder_ + "/ready"};
  if (certificate) {
    scheme_ = "https";
    ReplaceFileWhole(folder_ + "/cert.pem", certificate->pem());
    ReplaceFileWhole(folder_ + "/key.pem", KeyPem(certificate->key()));
    args.insert(args.end(), {"--cert", folder_ + "/cert.pem", "--key", folder_ + "/key.pem"});
  }
  // Blocks until the ready file appears or the child exits, and throws if no port was written.
  port_ = StartStandIn(process_, ProgramPath(), args, folder_ + "/ready");
}

ServicesProcess::~ServicesProcess() { Stop(); }

std::string ServicesProcess::url(const std::string& path) const {
  return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<ServicesRequest> ServicesProcess::requests() const {
  std::vector<ServicesRequest> requests;
  for (const std::string& line : WholeLogLines(folder_ + "/requests.log")) requests.push_back(ParseLine(line));
  return requests;
}

std::vector<ServicesRequest> ServicesProcess::requestsTo(const std::string& path) const {
  std::vector<ServicesRequest> found;
  for (const ServicesRequest& request : requests()) {
    // Only the path field is compared. The query sits in its own field and plays no part.
    if (request.path == path) found.push_back(request);
  }
  return found;
}

void ServicesProcess::SetScript(const std::string& script) { ReplaceFileWhole(folder_ + "/script.json", script); }

std::optional<int> ServicesProcess::Stop() { return StopStandIn(process_); }

std::string PatchInstallerProgramPath() { return DV_PATCH_INSTALLER_PROGRAM; }

// Pairs events by pid. Each start line appends a run, and any other line sets exitCode on every
// run with that pid that still has none. For example, start 10, exit 10 with 1, start 10, exit 10
// with 3 gives two runs with codes 1 and 3.
std::vector<PatchInstallerRun> PatchInstallerRuns(const std::string& record) {
  std::vector<PatchInstallerRun> runs;
  for (const std::string& line : WholeLogLines(record)) {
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
