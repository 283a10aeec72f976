// The stand-in of the user's web browser: the program a test names in DV_WIN32_URL_HANDLER.
//
//   web_browser URL
//
// Fetches URL (trusting the PEM file DV_BROWSER_CA_BUNDLE names, else the system's certificates),
// follows redirects, and opens a page's link of any other scheme through the shell's "open" verb,
// so a page that sends the browser to an application's URL scheme starts that application (an
// address of another scheme given on the command line is refused: the shell sends here what no
// application registered). Each step
// is appended to the record DV_BROWSER_RECORD names (one JSON line: url, status, error, opened).
// Exit code 0 when the last page answered below 400 or the shell took the address, 1 otherwise,
// 2 for a wrong command line.
#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "posix/unique_fd.h"
#include "web/page_walk.h"
#include "windows.h"

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

void Record(const std::string& path, const web_browser::PageStep& step) {
  if (path.empty()) return;
  const std::string line =
      nlohmann::json{{"url", step.url}, {"status", step.status}, {"error", step.error}, {"opened", step.opened}}.dump(
          -1, ' ', false, nlohmann::json::error_handler_t::replace) +
      "\n";
  posix::UniqueFd file(open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
  if (file.get() < 0 || write(file.get(), line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    std::fprintf(stderr, "web_browser: cannot append to %s\n", path.c_str());
  }
}

bool OpenInShell(const std::string& url, std::string& error) {
  const INT_PTR result =
      reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result > 32) return true;
  error = "the shell refused it (" + std::to_string(result) + ")";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: web_browser URL\n");
    return 2;
  }
  curl_global_init(CURL_GLOBAL_ALL);
  web_browser::WalkSettings settings;
  settings.caBundle = Environment("DV_BROWSER_CA_BUNDLE");
  settings.openInShell = OpenInShell;
  const std::vector<web_browser::PageStep> steps = web_browser::WalkFrom(argv[1], settings);
  const std::string record = Environment("DV_BROWSER_RECORD");
  for (const web_browser::PageStep& step : steps) {
    Record(record, step);
    if (!step.error.empty()) std::fprintf(stderr, "web_browser: %s: %s\n", step.url.c_str(), step.error.c_str());
  }
  curl_global_cleanup();
  return web_browser::WalkSucceeded(steps) ? 0 : 1;
}
