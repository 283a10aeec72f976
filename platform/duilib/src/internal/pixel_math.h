// Arithmetic on coordinates that skins and callers may set anywhere in the int range: worked out
// in 64 bits and held to the range of a coordinate, so no sum or size overflows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "duilib/types.h"

namespace duilib_impl {

inline LONG ClampedPixel(std::int64_t value) {
  return static_cast<LONG>(std::clamp<std::int64_t>(value, std::numeric_limits<LONG>::min(),
                                                    std::numeric_limits<LONG>::max()));
}

inline LONG PixelSum(LONG a, LONG b) { return ClampedPixel(std::int64_t{a} + b); }

inline LONG PixelDifference(LONG a, LONG b) { return ClampedPixel(std::int64_t{a} - b); }

// 0 for a rectangle turned round.
inline LONG RectWidth(const RECT& rc) { return std::max<LONG>(PixelDifference(rc.right, rc.left), 0); }
inline LONG RectHeight(const RECT& rc) { return std::max<LONG>(PixelDifference(rc.bottom, rc.top), 0); }

}  // namespace duilib_impl
