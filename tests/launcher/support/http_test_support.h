// Helpers shared by the HTTP client and downloader tests.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// A port on 127.0.0.1 where nothing listens.
int ClosedPort();

}  // namespace GAMELAUNCHER
