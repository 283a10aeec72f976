#include "support/log/log_secrets.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr std::size_t kShortestSecret = 4;
// Bounds the work of every line when a partner floods the launcher with secrets.
constexpr std::size_t kKeptSecrets = 256;

struct SecretValues {
  std::mutex mutex;
  std::deque<std::wstring> newestLast;
  // The same values for masking: a secret that holds a shorter one is masked whole.
  std::vector<std::wstring> longestFirst;
};

// Never destroyed: a line written while the process ends still finds it.
SecretValues& Secrets() {
  static SecretValues* const secrets = new SecretValues;
  return *secrets;
}

}  // namespace

void MaskInLog(std::string_view utf8Secret) { MaskInLog(Utf8ToWide(std::string(utf8Secret))); }

void MaskInLog(std::wstring_view secret) {
  if (secret.size() < kShortestSecret) return;
  SecretValues& secrets = Secrets();
  std::lock_guard<std::mutex> lock(secrets.mutex);
  std::deque<std::wstring>& values = secrets.newestLast;
  const auto known = std::find(values.begin(), values.end(), secret);
  if (known != values.end()) values.erase(known);
  values.emplace_back(secret);
  if (values.size() > kKeptSecrets) values.pop_front();
  secrets.longestFirst.assign(values.begin(), values.end());
  std::stable_sort(secrets.longestFirst.begin(), secrets.longestFirst.end(),
                   [](const std::wstring& a, const std::wstring& b) { return a.size() > b.size(); });
}

void MaskLoggedSecrets(std::wstring& text) {
  SecretValues& secrets = Secrets();
  std::lock_guard<std::mutex> lock(secrets.mutex);
  for (const std::wstring& value : secrets.longestFirst) {
    for (std::size_t at = text.find(value); at != std::wstring::npos; at = text.find(value, at + 3)) {
      text.replace(at, value.size(), L"***");
    }
  }
}

}  // namespace GAMELAUNCHER
