// How the launcher's own HTTP transfers trust TLS peers. Peers and host names are always verified;
// by default against the system's certificate store, or against one CA bundle file (PEM) that the
// configuration names. Any thread may read the setting; set it before transfers start.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// A path in the platform's path rules; an empty text goes back to the system store.
void SetHttpCaBundle(const std::wstring& path);
std::wstring GetHttpCaBundle();

}  // namespace GAMELAUNCHER
