// The web halls' code exchange: the one-time login code of the command line, sent to the hall's
// Bintang service ("bintang_url" + "?code="), answers with the player's login cookie parts.
#pragma once

#include <optional>
#include <string>

namespace GAMELAUNCHER {

// The members of the reply's "data" object; each only when it is a string.
struct BintangReply {
  std::optional<std::string> nickname;
  std::optional<std::string> username;
  std::optional<std::string> auth;
  std::optional<std::string> account;
  std::optional<std::string> originAdExt;
};

// Nothing when the text is not a JSON object with a "data" object.
std::optional<BintangReply> ParseBintangReply(const std::string& text);

// How the hall's cookie is written: the Dravon hall's "name=value", the DvT3 hall's "name =value"
// (which also keeps an empty account).
enum class BintangCookieForm { Dravon, DvT3 };
// "ovra_UNICKNAME" (form-encoded), "ovra_external_account", "ovra_UAUTH", each with ";" behind,
// then "ovra_ACCOUNT" without; each only when its member is there.
std::string BintangCookie(const BintangReply& reply, BintangCookieForm form);

// The GET of the exchange, the code sent as it is, bounded by kBintangTimeoutSeconds: the
// HttpClient result (0 when the transfer completed) and the reply text.
int FetchBintangReply(const std::string& bintangUrl, const std::string& code, std::string& response);

// The reply for a log: its "auth" and the rest of the text's secrets masked.
std::string MaskBintangReply(const std::string& text);

}  // namespace GAMELAUNCHER
