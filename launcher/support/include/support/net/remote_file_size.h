// The size of a remote file, asked with a HEAD request.
#pragma once

namespace GAMELAUNCHER {

// Follows redirects; -1 when the server does not tell the length or the request failed.
double GetRemoteFileSize(const char* url);

}  // namespace GAMELAUNCHER
