/*
 * Supplies download defaults: it adds a user-agent and an empty Expect entry to a header map, and
 * reads the CA bundle path from config.ini in the executable folder.
 */
#include "core/app/app/network_setup.h"

#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr char kUserAgent[] =
    "Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/85.0.4183.102 "
    "Safari/537.36 ql_kit/ netcore";
constexpr DWORD kPathCapacity = 1024;

}  // namespace

void AddDefaultDownloadHeaders(DefaultHeaders& headers) {
  headers.emplace("User-Agent: ", kUserAgent);
  headers["Expect:"] = "";
}

std::wstring ReadConfiguredCaBundle(const std::wstring& exeDir) {
  wchar_t buffer[kPathCapacity] = {};
  GetPrivateProfileStringW(L"General", L"ca_bundle", L"", buffer, kPathCapacity, (exeDir + L"config.ini").c_str());
  const std::wstring path = buffer;
  // A path is absolute when it starts with '/' or has a drive colon second. For example,
  // "certs\ca.pem" becomes exeDir + "certs\ca.pem", while "D:\ca.pem" is kept as it is. An empty
  // value stays empty.
  const bool absolute = !path.empty() && (path.front() == L'/' || (path.size() > 1 && path[1] == L':'));
  if (path.empty() || absolute) return path;
  return exeDir + path;
}

}  // namespace GAMELAUNCHER
