/*
 * Formats into a 1024-byte buffer, retrying once with the exact size when the text is longer.
 */
#include "verbose.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace segdl {

void EmitVerbose(VerboseFunctor functor, const char* format, ...) {
  if (!format) return;
  std::vector<char> buffer(1024);
  va_list args;
  va_start(args, format);
  va_list retry;
  // The first vsnprintf consumes args, so the retry needs this copy; a 1500-character result grows
  // the buffer to 1501 bytes.
  va_copy(retry, args);
  int needed = vsnprintf(buffer.data(), buffer.size(), format, args);
  va_end(args);
  if (needed >= 0 && static_cast<size_t>(needed) >= buffer.size() && needed < INT_MAX) {
    buffer.resize(static_cast<size_t>(needed) + 1);
    needed = vsnprintf(buffer.data(), buffer.size(), format, retry);
  }
  va_end(retry);
  if (needed < 0 || static_cast<size_t>(needed) >= buffer.size()) return;
  if (functor) functor(std::string(buffer.data(), static_cast<size_t>(needed)));
}

}  // namespace segdl
