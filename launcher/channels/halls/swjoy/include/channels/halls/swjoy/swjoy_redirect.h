// The Swjoy OAuth2 page sends the player back to the game's redirect address with the code as the
// first query value: https://<site host>/oauth2/5686/?code=<code>[&...].
#pragma once

#include <optional>
#include <string>

namespace GAMELAUNCHER {

// "https://" + the site host + the redirect path.
std::string SwjoyRedirectAddress();

// The code of an address that begins with the redirect address and "?code=": the text up to the
// next "&" or the end, possibly empty. Nothing for any other address, also one that holds the
// redirect only later (inside another page's query, say).
std::optional<std::string> SwjoyRedirectCode(const std::string& address);

// The address as the log may show it: a redirect's code replaced by ***.
std::string MaskedSwjoyAddress(const std::string& address);

}  // namespace GAMELAUNCHER
