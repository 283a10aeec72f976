// The answer of a call refused before it ran: only the error, no record.
#pragma once

#include <string>

#include "pelmorsdkpc/plsdk_types.h"

namespace PelmorSDKPC {

template <typename Info>
PLSDKResult<Info> failure(const std::string& error) {
  PLSDKResult<Info> result;
  result.error = error;
  return result;
}

}  // namespace PelmorSDKPC
