/*
 * Fills a buffer from OpenSSL's generator, refusing counts too large for an int.
 */
#include "random_bytes.h"

#include <openssl/rand.h>

#include <climits>

namespace hallnet {

bool RandomBytes(unsigned char* out, std::size_t count) {
  return count <= INT_MAX && RAND_bytes(out, static_cast<int>(count)) == 1;
}

}  // namespace hallnet
