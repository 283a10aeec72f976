// Names each instance of a parameterised test after its case's `name`.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace crash_test {

struct CaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& tested) const {
    return tested.param.name;
  }
};

}  // namespace crash_test
