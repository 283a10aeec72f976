// One reply of the version query ("/client/update"): what the installed game lacks. The version
// texts have been checked to be safe as folder and file names (update_reply.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace GAMELAUNCHER {

struct PackageEntry {
  int32_t index = -1;   // position in the reply's array
  int64_t size = 0;     // remote size of url; -1 when unknown, 0 when url is empty
  std::string version;  // increments only
  std::string url;
  std::string md5;
  std::wstring localPath;  // where the flow put the downloaded file
};

struct UpdateInfo {
  std::string gameId;
  std::string opId;
  std::string externalVersion;  // the version players see, written to ver.ini "version"
  std::string interiorVersion;  // the build number, compared with the installed ver_code
  std::string fullUrl;
  std::string fullMd5;
  std::wstring fullLocalPath;  // the downloaded full package; empty when none was fetched
  int64_t fullSize = 0;        // remote size of fullUrl; -1 when unknown, 0 when fullUrl is empty
  int64_t subPackageTotal = 0;
  bool hasPackages = false;               // a full url or at least one sub-package entry
  std::vector<PackageEntry> subPackages;  // in reply order
  std::vector<PackageEntry> increments;   // in REVERSE reply order: the flow applies the last one first
};

}  // namespace GAMELAUNCHER
