/*
 * Checks how the manager resolves a configuration path against the executable folder: absolute
 * paths and an empty one come back unchanged, a relative one is joined to the folder, and a
 * "service/" or "service\" prefix is dropped when only the file without it exists.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/temp_world.h"
#include "sdk/core/manager/plsdk_sdk_manager.h"

namespace PelmorSDKPC {
namespace {

struct PathCase {
  const char* name;
  const char* given;
  const char* existing;  // a file made under the executable folder first; null: none
  const char* expected;  // under the executable folder ("@/..."), or as is
};

// A drive letter with either separator, a UNC path and a leading "/" all count as absolute; when
// neither candidate exists the joined path keeps its prefix, and any other folder prefix is never
// dropped.
const PathCase kPaths[] = {
    {"Empty", "", nullptr, ""},
    {"DriveSlash", "C:/games/pelmor-service.json", nullptr, "C:/games/pelmor-service.json"},
    {"DriveBackslash", "d:\\pelmor-service.json", nullptr, "d:\\pelmor-service.json"},
    {"Unc", "\\\\server\\share\\pelmor-service.json", nullptr, "\\\\server\\share\\pelmor-service.json"},
    {"FromTheRoot", "/etc/pelmor-service.json", nullptr, "/etc/pelmor-service.json"},
    {"FirstCandidateExists", "service/pelmor-service.json", "service/pelmor-service.json",
     "@/service/pelmor-service.json"},
    {"ServiceFolderDropped", "service/pelmor-service.json", "pelmor-service.json", "@/pelmor-service.json"},
    {"ServiceBackslashDropped", "service\\pelmor-service.json", "pelmor-service.json", "@/pelmor-service.json"},
    {"NeitherExists", "service/pelmor-service.json", nullptr, "@/service/pelmor-service.json"},
    {"NoServicePrefix", "config/pelmor-service.json", "pelmor-service.json", "@/config/pelmor-service.json"},
};

class ConfigPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(ConfigPathTest, Resolves) {
  kit::TempWorld world;
  const std::string folder = world.Path("bin");
  if (GetParam().existing) world.WriteFile(std::string("bin/") + GetParam().existing, "{}");
  std::string expected = GetParam().expected;
  // "@/x" becomes the folder followed by "/x", since substr(1) keeps the slash.
  if (expected.rfind("@/", 0) == 0) expected = folder + expected.substr(1);
  EXPECT_EQ(PLSDKSdkManager::resolveConfigPath(GetParam().given, folder), expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, ConfigPathTest, ::testing::ValuesIn(kPaths),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ConfigPathTest, WithoutAnExecutableFolderThePathStays) {
  // With no folder nothing is joined or checked, even for a path carrying the service prefix.
  EXPECT_EQ(PLSDKSdkManager::resolveConfigPath("service/pelmor-service.json", ""), "service/pelmor-service.json");
}

TEST(ConfigPathTest, AFolderEndingInASeparatorGetsNoOther) {
  kit::TempWorld world;
  const std::string path = world.WriteFile("bin/pelmor-service.json", "{}");
  // The trailing "/" is not doubled: the result equals the path the world wrote.
  EXPECT_EQ(PLSDKSdkManager::resolveConfigPath("pelmor-service.json", world.Path("bin") + "/"), path);
}

}  // namespace
}  // namespace PelmorSDKPC
