// The services stand-in (outside/services) as a real child process: started with a script in a
// folder of its own under a test's folder, its port told through a ready file, its request log read
// back. The destructor stops it (SIGTERM; SIGKILL when it does not end in time).
//
// Beside it, the patch-installer stand-in (outside/patch_installer), which tests serve through the
// services and which the launcher runs: where it is, and what its record says.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/child_process.h"

namespace kit {

class TestCertificate;

// One line of the request log.
struct ServicesRequest {
  int seq = 0;
  std::string time;
  std::string method;
  std::string path;   // as sent, not decoded
  std::string query;  // as sent, without '?'
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;  // the bytes, decoded when the log held them in base64
  bool bodyBase64 = false;

  // The header's value (names compared without case); empty when it was not sent.
  std::string header(const std::string& name) const;
};

class ServicesProcess {
 public:
  // Plain HTTP. script is the script's JSON text; folder the test's (a folder is made in it).
  ServicesProcess(const std::string& folder, const std::string& script);
  // HTTPS with the certificate.
  ServicesProcess(const std::string& folder, const std::string& script, const TestCertificate& certificate);
  ~ServicesProcess();
  ServicesProcess(const ServicesProcess&) = delete;
  ServicesProcess& operator=(const ServicesProcess&) = delete;

  static std::string ProgramPath();

  int port() const { return port_; }
  // "http://127.0.0.1:PORT" + path ("https://" with a certificate).
  std::string url(const std::string& path = "") const;
  // Every request logged so far, in order.
  std::vector<ServicesRequest> requests() const;
  // Those of them to path, in order.
  std::vector<ServicesRequest> requestsTo(const std::string& path) const;
  // Replaces the script; the next request the program takes reads it.
  void SetScript(const std::string& script);
  // The program's own folder: its script, request log and ready file.
  const std::string& folder() const { return folder_; }
  ChildProcess& process() { return *process_; }

  // Asks the program to stop (SIGTERM) and waits for it; its exit code, or nothing when it had to
  // be killed.
  std::optional<int> Stop();

 private:
  ServicesProcess(const std::string& folder, const std::string& script, const TestCertificate* certificate);

  std::string folder_;
  std::string scheme_ = "http";
  std::optional<ChildProcess> process_;
  int port_ = -1;
};

// The patch-installer stand-in's program, in the services' folder.
std::string PatchInstallerProgramPath();

// One run of the patch-installer stand-in, from its record.
struct PatchInstallerRun {
  int pid = 0;
  std::string program;  // the file that ran, links followed
  std::string argv0;
  std::vector<std::string> args;
  std::string folder;           // its working folder
  std::optional<int> exitCode;  // once it has ended
};

// The runs in the record, in the order they started; none when there is no record.
std::vector<PatchInstallerRun> PatchInstallerRuns(const std::string& record);

}  // namespace kit
