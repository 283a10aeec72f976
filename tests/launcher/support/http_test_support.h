// Helpers shared by the HTTP client and downloader tests.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// The text compressed as a gzip member.
std::string Gzip(const std::string& text);
// A port on 127.0.0.1 where nothing listens.
int ClosedPort();

}  // namespace GAMELAUNCHER
