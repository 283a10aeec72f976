// The SDK data folder as only this user may enter it.
#pragma once

#include <string>

namespace PelmorSDKPC {

// Makes the folder (0700) when it is missing, and takes group and other access from one this user
// owns. The error text; empty when the folder is this user's alone.
std::string makePrivateFolder(const std::string& folder);

}  // namespace PelmorSDKPC
