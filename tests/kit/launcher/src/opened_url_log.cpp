/*
 * Records every URL the launcher opens. The constructor writes a shell script that appends its
 * first argument as a line to a log file, and names that script in DV_WIN32_URL_HANDLER. Urls
 * reads the log as a sorted list, and WaitForAll polls it until the given URLs appear.
 * ExpectOnlyTheirAddresses runs cases through an open callback, follows each case with a numbered
 * marker URL, and finally requires the log to match exactly what was awaited.
 */
#include "kit/opened_url_log.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>

#include <gtest/gtest.h>

#include "kit/wait.h"

namespace kit {

OpenedUrlLog::OpenedUrlLog(kit::TempWorld& world) : path_(world.Path("opened")) {
  // printf '%s\n' writes the URL verbatim, one per line, and >> appends, so several handler runs
  // add to the same log.
  const std::string handler = world.WriteFile("open-url.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + path_ + "'\n");
  chmod(handler.c_str(), 0755);
  world.SetEnv("DV_WIN32_URL_HANDLER", handler);
}

std::vector<std::string> OpenedUrlLog::Urls() const {
  const std::string text = kit::ReadFile(path_);
  std::vector<std::string> urls;
  // Only whole lines: a handler may be writing the last one.
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    urls.push_back(text.substr(start, end - start));
  }
  // Sorted so WaitForAll can binary_search, and so the final comparison ignores the order in which
  // handlers ran.
  std::sort(urls.begin(), urls.end());
  return urls;
}

bool OpenedUrlLog::WaitForAll(const std::vector<std::string>& urls) const {
  // A handler process may wait long for its turn on a loaded machine.
  constexpr std::chrono::seconds kDeadline{30};
  return kit::WaitUntil(
      [&] {
        const std::vector<std::string> recorded = Urls();
        return std::all_of(urls.begin(), urls.end(), [&](const std::string& url) {
          return std::binary_search(recorded.begin(), recorded.end(), url);
        });
      },
      kDeadline);
}

void OpenedUrlLog::ExpectOnlyTheirAddresses(const std::function<void(const std::string& params)>& open,
                                            const std::vector<Case>& cases, const std::string& markerBase) const {
  std::vector<std::string> expected;
  int marker = 0;
  for (const Case& c : cases) {
    open(c.params);
    // With markerBase "m", the first case awaits "m1" and the second "m2", so every case has a URL
    // to wait for even when the case itself should open nothing.
    std::vector<std::string> awaited{markerBase + std::to_string(++marker)};
    open(R"({"url":")" + awaited[0] + R"("})");
    // When a case has no opens value, only its marker is expected from it.
    if (c.opens) awaited.push_back(c.opens);
    ASSERT_TRUE(WaitForAll(awaited)) << c.name;
    expected.insert(expected.end(), awaited.begin(), awaited.end());
  }
  std::sort(expected.begin(), expected.end());
  // Any URL that was not awaited, such as one a case should not have opened, breaks this exact
  // match.
  EXPECT_EQ(Urls(), expected);
}

}  // namespace kit
