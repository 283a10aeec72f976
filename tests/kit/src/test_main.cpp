// The main of every test binary: a child mode when asked for one, the tests otherwise.
#include <gtest/gtest.h>

#include "kit/child_process.h"

int main(int argc, char** argv) {
  if (auto code = kit::RunChildModeIfAsked(argc, argv)) return *code;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
