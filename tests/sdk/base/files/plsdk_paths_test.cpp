/*
 * Checks PelmorSDKPC::isAbsolutePath against drive, UNC, root and relative forms.
 */
#include "sdk/base/files/plsdk_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PLSDKPaths, AbsoluteAreDriveUncAndRootPaths) {
  struct Case {
    const char* name;
    std::string path;
    bool absolute;
  };
  // A drive counts only as a letter, a colon and a separator, and UNC needs two backslashes; one
  // leading slash counts as absolute, but one backslash does not.
  const Case cases[] = {
      {"drive and backslash", "C:\\sdk\\config.json", true},
      {"drive and slash", "d:/logs/sdk.log", true},
      {"drive without a separator", "C:config.json", false},
      {"a digit for a drive", "1:/x", false},
      {"UNC", "\\\\server\\share\\x", true},
      {"one backslash", "\\x", false},
      {"from the root", "/var/log/sdk.log", true},
      {"relative", "logs/sdk.log", false},
      {"relative with a dot", "./config.json", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PelmorSDKPC::isAbsolutePath(c.path), c.absolute) << c.name;
  }
}

}  // namespace
