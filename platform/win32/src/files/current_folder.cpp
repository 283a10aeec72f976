/*
 * Gives the process's working folder as a native path, and joins a native folder and a name with
 * one slash between them.
 */
#include "internal/files/current_folder.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace win32_impl {

std::string CurrentFolder() {
  std::vector<char> buffer(4096);
  // The buffer doubles from 4096 bytes while getcwd reports ERANGE; any other error gives an empty
  // string.
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return std::string();
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

std::string JoinNative(const std::string& folder, const std::string& name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + '/' + name;
}

}  // namespace win32_impl
