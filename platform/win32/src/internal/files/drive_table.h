// The drive table of win32/drives.h, as DV_WIN32_DRIVES gives it now.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win32/types.h"

namespace win32_impl {

constexpr const char* kDrivesVariable = "DV_WIN32_DRIVES";

struct Drive {
  wchar_t letter = L'C';  // upper case
  std::string folder;     // absolute, without a trailing '/' (except "/")
  UINT type = 0;          // DRIVE_FIXED unless the entry names another kind
  bool remoteStorage = false;
};

// Sorted by letter.
std::vector<Drive> DriveTable();
// The drive of a letter of either case.
std::optional<Drive> FindDrive(wchar_t letter);
// The drive whose folder holds an absolute native path (the longest folder that does).
std::optional<Drive> DriveOfNativePath(const std::string& path);
// The drive of a root text "X:", "X:\" or "X:/" (null: the current folder's drive); nothing for
// any other text.
std::optional<Drive> DriveOfRoot(const wchar_t* root);

}  // namespace win32_impl
