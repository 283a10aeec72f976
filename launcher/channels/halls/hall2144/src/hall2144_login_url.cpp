/*
 * Builds the 2144 hall's login page URL, with each value converted to UTF-8 and then URL-escaped.
 */
#include "channels/halls/hall2144/hall2144_login_url.h"

#include "support/text/text_conversion.h"
#include "support/text/url_escape.h"

namespace GAMELAUNCHER {
namespace {

std::string Encoded(const std::wstring& value) { return UrlEncode(WideToUtf8(value)); }

}  // namespace

std::string Hall2144LoginUrl(const std::string& page, const Hall2144LoginValues& values) {
  std::string url = page + "?";
  // The login block needs winId, token and source all set, yet winId never goes into the URL.
  // Serverid and fcext go in even when empty. Without a token, page "p" gives "p?fileparam=...".
  if (!values.winId.empty() && !values.token.empty() && !values.source.empty()) {
    url += "token=" + Encoded(values.token) + "&source=" + Encoded(values.source) +
           "&serverid=" + Encoded(values.serverId) + "&fcext=" + Encoded(values.fcExt) + "&";
  }
  return url + "fileparam=" + Encoded(values.fileParam);
}

}  // namespace GAMELAUNCHER
