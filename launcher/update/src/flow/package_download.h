// One package download through the segmented downloader, and the check of a file already there.
#pragma once

#include <string>

#include "flow_state.h"

namespace GAMELAUNCHER {

// Downloads url into target (one connection, MD5 verified against md5) and waits for its end,
// and while the run is paused past it. True only when the downloader succeeded and the run was
// not stopped. A failure sets status 6 (8 first for a digest that did not match) and sends
// warning 104002 or 104003. Nothing starts once the run is stopped.
bool DownloadPackage(FlowState& state, const std::string& url, const std::wstring& target, const std::string& md5);

// The file exists and its MD5 is md5.
bool IsCompletePackage(const std::wstring& path, const std::string& md5);

}  // namespace GAMELAUNCHER
