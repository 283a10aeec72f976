// Writing a whole block to a descriptor, across short writes and interrupted calls.
#pragma once

#include <cstddef>

namespace GAMELAUNCHER {

// False when the descriptor took less than all of it.
bool WriteAll(int file, const char* data, std::size_t count);

}  // namespace GAMELAUNCHER
