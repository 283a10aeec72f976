// Unpredictable bytes for handshake keys and frame masks.
#pragma once

#include <cstddef>

namespace hallnet {

bool RandomBytes(unsigned char* out, std::size_t count);

}  // namespace hallnet
