// Whole-file reads and writes that never leave a file cut short, for the SDK's small state files.
#pragma once

#include <optional>
#include <string>

namespace PelmorSDKPC {

// The whole file; nothing when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::string& path);

// Writes a temporary file beside path (readable by this user only), flushes it to disk and
// renames it over path, so a crash or a full disk leaves either the old content or the new one,
// and no temporary file. The error text; empty on success.
std::string writeFileAtomically(const std::string& path, const std::string& content);

}  // namespace PelmorSDKPC
