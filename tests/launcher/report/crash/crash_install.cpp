/*
 * Sets up and drives one launcher installation for the crash tests. The constructor places this
 * test program as dvLauncher in a folder of a fresh world, and the real crash watcher beside it
 * when asked. StartLauncher runs that copy in its launcher child mode with key=value options. The
 * destructor ends any crash server still holding the shared pipe name. ReadMarker and ChildParams
 * give the callback's report and the set-up texts that the dumps are checked against.
 */
#include "crash/crash_install.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "kit/placed_program.h"
#include "report/crash/crash_server_control.h"
#include "report/crash/crash_server_launch.h"
#include "support/text/text_conversion.h"

namespace crash_test {

// world_ is declared before exeDir_, so it is already built when this initializer asks it for a
// path; the trailing slash lets file names be appended directly.
CrashInstall::CrashInstall(const std::string& folder, WithServer server) : exeDir_(world_.Path(folder) + "/") {
  kit::PlaceProgram(exeDir_ + "dvLauncher");
  if (server == WithServer::Real) kit::PlaceProgram(DV_CRASH_WATCHER_PATH, exeDir_ + "crash_watcher.exe");
}

// Gives a server left running up to five seconds to end, so the next test can take the same pipe
// name.
CrashInstall::~CrashInstall() { GAMELAUNCHER::EndCrashServer(GAMELAUNCHER::kCrashPipeName, std::chrono::seconds(5)); }

kit::ChildProcess CrashInstall::StartLauncher(const std::vector<std::string>& options) const {
  std::vector<std::string> arguments{"--kit-child=launcher"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  return kit::ChildProcess::Start(exeDir_ + "dvLauncher", arguments);
}

// The error_code overload makes a missing folder give an empty list instead of throwing.
std::vector<std::string> CrashInstall::FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

GAMELAUNCHER::CrashReportParams ChildParams(const std::wstring& exeDir) {
  std::wstring baseRecord = L"{\"event\":81002,\"note\":\"";
  baseRecord.resize(1022, L'x');
  // Converted to UTF-16, this character becomes a pair at units 1023 and 1024, across the entry's
  // end.
  baseRecord += L"\U0001F600\"}";
  return {exeDir + L"log/main_20240501120000_log.txt",
          L"https://dump.example.test/upload?game=7",
          baseRecord,
          L"https://collect.example.test/c",
          L"https://micro.example.test/m",
          L"|7|",
          L"sguid-1234"};
}

std::map<std::string, std::string> ReadMarker(const std::string& path) {
  std::map<std::string, std::string> values;
  std::ifstream in(path);
  // Lines without '=' are skipped, and a repeated key keeps its last value; an unreadable file
  // gives an empty map.
  for (std::string line; std::getline(in, line);) {
    std::size_t equals = line.find('=');
    if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return values;
}

std::string PipeNameText() { return GAMELAUNCHER::WideToUtf8(GAMELAUNCHER::kCrashPipeName); }

}  // namespace crash_test
