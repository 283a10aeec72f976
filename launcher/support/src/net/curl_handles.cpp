/*
 * Grows an owned libcurl header list and supplies a write callback that accepts and drops every
 * body byte.
 */
#include "support/net/curl_handles.h"

namespace GAMELAUNCHER {

bool AppendHeaderLine(CurlHeaderList& list, const std::string& line) {
  curl_slist* extended = curl_slist_append(list.get(), line.c_str());
  if (!extended) return false;
  // Released first, because reset would free the old head, which the grown list still uses.
  list.release();
  list.reset(extended);
  return true;
}

size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

}  // namespace GAMELAUNCHER
