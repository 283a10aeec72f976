// The tracking client's files in the SDK data folder: their names, made from the app id. They are
// read and written with readWholeFile and writeFileAtomically (sdk/base/files/plsdk_atomic_file.h).
#pragma once

#include <cstddef>
#include <string>

namespace PelmorSDKPC {

// The SDK data folder, made when missing.
std::string trackingDataDirectory();

// The app id as a file-name part: letters, digits, '-', '_' and '.' kept, every other byte as
// "%XX", so that an id can neither leave the folder nor share a file with another id.
std::string trackingFileNamePart(const std::string& appId);

// folder + separator + prefix + the app id's name part + ".json".
std::string trackingFilePath(const std::string& folder, const std::string& prefix, const std::string& appId);

// Removes the temporaries that writeFileAtomically leaves beside path when the process is killed
// before its rename (path + "." + six letters or digits); their number.
std::size_t removeTemporariesOf(const std::string& path);

}  // namespace PelmorSDKPC
