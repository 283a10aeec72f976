/*
 * Hides secrets in text bound for logs: maskSecret keeps only a value's ends around "***", and
 * maskUrlSecrets replaces an address's user part, then masks each query and fragment parameter
 * whose lowercased name exactly matches a fixed list, copying separators back so the shape is
 * kept.
 */
#include "sdk/base/log/plsdk_secret_mask.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace PelmorSDKPC {
namespace {

bool isSecretParameter(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  static const std::array<const char*, 10> secrets{"code",         "state",       "nonce",         "token",
                                                   "access_token", "accesstoken", "refresh_token", "id_token",
                                                   "app_key",      "appkey"};
  return std::find(secrets.begin(), secrets.end(), name) != secrets.end();
}

// The address with its user part ("user:password@") shown as "***@".
std::string maskUserPart(const std::string& url) {
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  const std::size_t authority = scheme + 3;
  const std::size_t hostEnd = std::min(url.find_first_of("/?#\\", authority), url.size());
  const auto at = url.rfind('@', hostEnd - 1);
  if (at == std::string::npos || at <= authority) return url;
  return url.substr(0, authority) + "***" + url.substr(at);
}

}  // namespace

std::string maskSecret(const std::string& value) {
  if (value.empty()) return "***";
  if (value.size() < 8) return "***" + (value.size() < 3 ? value : value.substr(value.size() - 3));
  // For 8 or more characters, "abcdefghij" gives "abcd***ghij".
  return value.substr(0, 4) + "***" + value.substr(value.size() - 4);
}

std::string maskUrlSecrets(const std::string& address) {
  const std::string url = maskUserPart(address);
  const auto start = url.find_first_of("?#");
  if (start == std::string::npos) return url;
  std::string masked = url.substr(0, start + 1);
  std::size_t position = start + 1;
  // With <=, text ending in '&' or '#' still gives one last, empty pair, and the loop ends once
  // position passes the end.
  while (position <= url.size()) {
    const std::size_t end = std::min(url.find_first_of("&#", position), url.size());
    const std::string pair = url.substr(position, end - position);
    const auto equals = pair.find('=');
    // So "Token=abcdefghij" becomes "Token=abcd***ghij", and other pairs are copied unchanged.
    if (equals != std::string::npos && isSecretParameter(pair.substr(0, equals))) {
      masked += pair.substr(0, equals + 1) + maskSecret(pair.substr(equals + 1));
    } else {
      masked += pair;
    }
    if (end < url.size()) masked += url[end];
    position = end + 1;
  }
  return masked;
}

}  // namespace PelmorSDKPC
