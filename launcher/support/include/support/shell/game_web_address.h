// Opening the web addresses a game sends, which may come fully percent-encoded.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// A text that starts with "http://" or "https://" (in any case) opens as given (OpenWebAddress),
// since its query may hold an encoded address; any other text is decoded once (UrlDecode, "+" a
// blank) and opens only when that is a web address. False when nothing was opened.
bool OpenGameWebAddress(const std::string& text);

}  // namespace GAMELAUNCHER
