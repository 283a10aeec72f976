// What the fuzz targets share: a broken property stops the run loudly, so the fuzzer keeps the
// input as a crash, and the replay test fails on it.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void Require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

}  // namespace fuzz
