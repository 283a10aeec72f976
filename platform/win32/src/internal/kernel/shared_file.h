// Small files that every process of the session reads and changes (the window registry, the
// registered message names). A change runs under an exclusive lock on a companion ".lock" file
// and replaces the file with one rename, so readers need no lock and never see half a file, and a
// process that dies while changing it releases the lock with its descriptors.
#pragma once

#include <functional>
#include <string>

namespace win32_impl {

// The whole content; empty when the file is missing.
std::string ReadSharedFile(const std::string& path);

// Runs change on the content under the lock; when it returns true the file is replaced with the
// new content. False when the file could not be locked or written.
bool ChangeSharedFile(const std::string& path, const std::function<bool(std::string& content)>& change);

// Temporary files are named "<pid>-<start time>-<thread>.tmp" in the file's folder, so that the
// leftovers of a process that died while writing can be recognised and removed.
constexpr const char* kTemporarySuffix = ".tmp";

}  // namespace win32_impl
