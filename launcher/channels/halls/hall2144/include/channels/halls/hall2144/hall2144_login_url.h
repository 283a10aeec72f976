// The address of the 2144 hall's login page: the configured page with the hall's values as its
// query, each value percent-encoded so that none can add or change a parameter.
#pragma once

#include <string>

namespace GAMELAUNCHER {

struct Hall2144LoginValues {
  std::wstring winId;
  std::wstring token;
  std::wstring source;
  std::wstring serverId;
  std::wstring fcExt;
  std::wstring fileParam;
};

// page + "?token=..&source=..&serverid=..&fcext=..&fileparam=.." when the hall gave its window, a
// token and a source; page + "?fileparam=.." otherwise. page: UTF-8.
std::string Hall2144LoginUrl(const std::string& page, const Hall2144LoginValues& values);

}  // namespace GAMELAUNCHER
