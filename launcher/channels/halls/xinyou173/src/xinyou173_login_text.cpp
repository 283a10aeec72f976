/*
 * Splits the page's login text on '&' into key=value items and keeps the values of uid and sid,
 * where the last item of a key wins; for example, "uid=7&x&sid=3" gives "7" and "3".
 */
#include "channels/halls/xinyou173/xinyou173_login_text.h"

#include <algorithm>
#include <string_view>

namespace GAMELAUNCHER {

XinYou173LoginValues ReadXinYou173LoginText(const std::string& text) {
  XinYou173LoginValues values;
  const std::string_view all(text);
  std::size_t start = 0;
  // The loop runs once past the last '&', so the last item, and an empty text, each get a pass.
  while (start <= all.size()) {
    const std::size_t end = std::min(all.find('&', start), all.size());
    const std::string_view item = all.substr(start, end - start);
    const std::size_t equals = item.find('=');
    const std::string_view key = item.substr(0, equals);
    const std::string value(equals == std::string_view::npos ? std::string_view() : item.substr(equals + 1));
    if (key == "uid") values.userId = value;
    if (key == "sid") values.serverId = value;
    start = end + 1;
  }
  return values;
}

}  // namespace GAMELAUNCHER
