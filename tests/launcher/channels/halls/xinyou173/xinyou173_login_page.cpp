/*
 * Gives each LoginPage its own temporary folder, holding the browser-window library with its
 * script when one is given, and a host opened on that folder; the folder goes with the page. Calls
 * and Names read back the record the library writes there, and PageAnswers turns answers into a
 * loginPage script in the order given.
 */
#include "xinyou173_login_page.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include "kit/hall_stand_ins.h"
#include "support/text/text_conversion.h"

namespace xinyou173_test {
namespace {

namespace fs = std::filesystem;

std::string FolderWithLibrary(const std::string* script) {
  // mkdtemp replaces the XXXXXX in place and fails with a throw; with no script the folder stays
  // empty.
  std::string pattern = (fs::temp_directory_path() / "xinyou173-page-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  if (script) kit::PlaceBrowserWnd(pattern, *script);
  return pattern;
}

}  // namespace

LoginPage::LoginPage(const std::string* script)
    : folder(FolderWithLibrary(script)), host(GAMELAUNCHER::Utf8ToWide(folder + "/"), nullptr) {}

LoginPage::~LoginPage() {
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

std::vector<nlohmann::json> LoginPage::Calls(const std::string& name) const {
  std::vector<nlohmann::json> calls;
  for (const nlohmann::json& line : kit::BrowserWndRecord(folder)) {
    if (line.value("call", "") == name) calls.push_back(line);
  }
  return calls;
}

std::vector<std::string> LoginPage::Names() const {
  std::vector<std::string> names;
  for (const nlohmann::json& line : kit::BrowserWndRecord(folder)) {
    // Each line is named by its "call" member, or by "event" when it has none.
    names.push_back(line.value("call", line.value("event", "")));
  }
  return names;
}

std::string PageAnswers(const std::vector<PageAnswer>& answers) {
  nlohmann::json steps = nlohmann::json::array();
  for (const PageAnswer& answer : answers) {
    steps.push_back({{"login", {{"code", answer.code}, {"message", answer.text}}}});
  }
  return nlohmann::json{{"loginPage", steps}}.dump();
}

}  // namespace xinyou173_test
