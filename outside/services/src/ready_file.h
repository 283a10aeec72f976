// Tells the starter the port: the file appears whole or not at all.
#pragma once

#include <string>

namespace services {

// Writes "PORT\n" to path.tmp and renames it to path; the error when it cannot.
std::string WriteReadyFile(const std::string& path, int port);

}  // namespace services
