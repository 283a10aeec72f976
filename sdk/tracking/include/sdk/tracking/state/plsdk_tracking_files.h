// The tracking client's files in the SDK data folder: their names, made from the app id, and the
// whole-file reads and atomic writes they get.
#pragma once

#include <optional>
#include <string>

namespace PelmorSDKPC {

// The SDK data folder, made when missing.
std::string trackingDataDirectory();

// The app id as a file-name part: letters, digits, '-', '_' and '.' kept, every other byte as
// "%XX", so that an id can neither leave the folder nor share a file with another id.
std::string trackingFileNamePart(const std::string& appId);

// folder + separator + prefix + the app id's name part + ".json".
std::string trackingFilePath(const std::string& folder, const std::string& prefix, const std::string& appId);

// The whole file; nothing when it cannot be opened.
std::optional<std::string> readTrackingFile(const std::string& path);

// Writes a temporary file beside path, flushes it to disk and renames it over path, so a crash
// leaves either the old content or the new one. The error text; empty on success.
std::string writeTrackingFileAtomically(const std::string& path, const std::string& content);

}  // namespace PelmorSDKPC
