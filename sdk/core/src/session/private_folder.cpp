/*
 * Checks or creates the data folder so that only the effective user can reach it, and returns
 * error text or an empty string.
 */
#include "session/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace PelmorSDKPC {

std::string makePrivateFolder(const std::string& folder) {
  // EEXIST counts as success, so an existing folder goes on to the stat checks below.
  if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
    return "cannot create " + folder + ": " + std::strerror(errno);
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return "cannot read " + folder + ": " + std::strerror(errno);
  if (!S_ISDIR(info.st_mode)) return folder + " is not a folder";
  // A folder owned by someone else is refused rather than changed.
  if (info.st_uid != ::geteuid()) return folder + " belongs to another user";
  // chmod runs only when group or other bits are set, so a folder that is already private is not
  // touched.
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(folder.c_str(), S_IRWXU) != 0) {
    return "cannot restrict " + folder + ": " + std::strerror(errno);
  }
  return "";
}

}  // namespace PelmorSDKPC
