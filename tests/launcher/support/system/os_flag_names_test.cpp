/*
 * Set flag bits map to names joined with slashes, lowest bit first; a suffix is joined with an
 * underscore unless it is empty or null.
 */
#include <gtest/gtest.h>

#include "support/system/os_flag_names.h"

namespace GAMELAUNCHER {
namespace {

TEST(OsFlagNames, JoinedInTableOrder) {
  // 0x41 sets bits 0 and 6, giving the first and the seventh name.
  EXPECT_EQ(OsFlagsToNames(0x41), L"2000/Win7");
  EXPECT_EQ(OsFlagsToNames(0x1FF), L"2000/2000Server/XP/2003/Vista/2008/Win7/Win8/Win10");
  EXPECT_EQ(OsFlagsToNames(0), L"");
  EXPECT_EQ(OsFlagsToNames(0x200), L"");
  EXPECT_EQ(GetOsNameWithSuffix(0x40, L""), L"Win7");
  EXPECT_EQ(GetOsNameWithSuffix(0x40, nullptr), L"Win7");
  EXPECT_EQ(GetOsNameWithSuffix(0x100, L"64"), L"Win10_64");
  EXPECT_EQ(GetOsNameWithSuffix(0, L"32"), L"_32");
}

}  // namespace
}  // namespace GAMELAUNCHER
