/*
 * Recognises the login redirect. It builds the redirect's https address from the site host and
 * path, takes the code from any address that starts with that address plus "?code=", and masks
 * that code for logs.
 */
#include "channels/halls/swjoy/swjoy_redirect.h"

#include "channels/halls/swjoy/swjoy_settings.h"

namespace GAMELAUNCHER {
namespace {

std::string SwjoyCodePrefix() { return SwjoyRedirectAddress() + "?code="; }

}  // namespace

std::string SwjoyRedirectAddress() { return std::string("https://") + kSwjoySiteHost + kSwjoyRedirectPath; }

std::optional<std::string> SwjoyRedirectCode(const std::string& address) {
  const std::string prefix = SwjoyCodePrefix();
  // Addresses without the exact prefix carry no code.
  if (address.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  const std::size_t end = address.find('&', prefix.size());
  // The code runs up to the first '&' or to the end: prefix + "abc&state=1" gives "abc", and the
  // bare prefix gives an empty code.
  return address.substr(prefix.size(), end == std::string::npos ? std::string::npos : end - prefix.size());
}

std::string MaskedSwjoyAddress(const std::string& address) {
  const std::optional<std::string> code = SwjoyRedirectCode(address);
  if (!code) return address;
  // Whatever follows the code is kept: prefix + "abc&x=1" logs as prefix + "***&x=1".
  return SwjoyCodePrefix() + "***" + address.substr(SwjoyCodePrefix().size() + code->size());
}

}  // namespace GAMELAUNCHER
