// What every configurable service offers the SDK manager.
#pragma once

#include "sdk/base/config/plsdk_config.h"

namespace PelmorSDKPC {

class PLSDKServiceProtocol {
 public:
  virtual ~PLSDKServiceProtocol() = default;
  virtual void init(const PLSDKConfig& config) = 0;
};

}  // namespace PelmorSDKPC
