/*
 * Checks how ReadInstanceSettings turns the event file under a launcher folder into a game id, an
 * instance limit and whether several instances are allowed, and pins the exact kernel object names
 * built from a game id and an instance name. Each settings case writes the file, or leaves it out,
 * in a fresh temporary world and reads it back through the folder path with its trailing
 * separator.
 */
#include "core/base/guard/instance_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/base/guard/kernel_object_names.h"
#include "kit/temp_world.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

TEST(InstanceSettingsTest, FollowTheEventFile) {
  // Over 600 bytes of padding make the text longer than the 511 bytes read, so the read stops
  // inside the pad; what is left is no JSON object, and the whole cut text becomes the id.
  const std::string longText = R"({"sguid": "cut", "pad": ")" + std::string(600, 'x') + R"("})";
  struct Case {
    const char* name;
    std::optional<std::string> file;
    std::wstring sguid;
    int limit;
    bool several;
  };
  // limit keeps any whole int32 appnum, even out of range (6, 0, -1), but severalAllowed holds
  // only for 1 to 5. A fraction, a text or a value beyond int32 leaves 0, and an appmax above 0
  // sets 100 whatever appnum says. When no "sguid" text member can be taken, the whole file text
  // is the id, while appnum is still read.
  const Case cases[] = {
      {"no file allows one", std::nullopt, L"", 0, false},
      {"an empty file allows one", "", L"", 0, false},
      {"the sguid member", R"({"sguid": "g1"})", L"g1", 0, false},
      {"a UTF-8 sguid", R"({"sguid": "游戏"})", L"游戏", 0, false},
      {"appnum 1", R"({"sguid": "g", "appnum": 1})", L"g", 1, true},
      {"appnum 5", R"({"sguid": "g", "appnum": 5})", L"g", 5, true},
      {"appnum 6 is out of range", R"({"sguid": "g", "appnum": 6})", L"g", 6, false},
      {"appnum 0", R"({"sguid": "g", "appnum": 0})", L"g", 0, false},
      {"appnum -1", R"({"sguid": "g", "appnum": -1})", L"g", -1, false},
      {"a real appnum without fraction counts", R"({"sguid": "g", "appnum": 2.0})", L"g", 2, true},
      {"a real appnum with a fraction does not", R"({"sguid": "g", "appnum": 2.5})", L"g", 0, false},
      {"a text appnum does not", R"({"sguid": "g", "appnum": "2"})", L"g", 0, false},
      {"appnum beyond int32 does not", R"({"sguid": "g", "appnum": 4294967298})", L"g", 0, false},
      {"appmax allows a hundred", R"({"sguid": "g", "appmax": 1})", L"g", 100, true},
      {"appmax outweighs appnum", R"({"sguid": "g", "appnum": 7, "appmax": 3})", L"g", 100, true},
      {"appmax 0 adds nothing", R"({"sguid": "g", "appnum": 2, "appmax": 0})", L"g", 2, true},
      {"no sguid member: the whole text", R"({"appnum": 2})", LR"({"appnum": 2})", 2, true},
      {"a sguid that is no text: the whole text", R"({"sguid": 5})", LR"({"sguid": 5})", 0, false},
      {"not JSON: the whole text", "plain id", L"plain id", 0, false},
      {"a JSON array: the whole text", R"(["g"])", LR"(["g"])", 0, false},
      {"only 511 bytes are read", longText, Utf8ToWide(longText.substr(0, 511)), 0, false},
  };
  for (const Case& c : cases) {
    kit::TempWorld world;
    // Without a file the event path does not exist at all, unlike the empty-file case.
    if (c.file) world.WriteFile("app/res/data/event", *c.file);
    const InstanceSettings settings = ReadInstanceSettings(Utf8ToWide(world.Path("app/")));
    EXPECT_EQ(settings.sguid, c.sguid) << c.name;
    EXPECT_EQ(settings.limit, c.limit) << c.name;
    EXPECT_EQ(settings.severalAllowed, c.several) << c.name;
  }
}

// Other programs of the family find a running game by these names.
TEST(KernelObjectNamesTest, AreTheSharedOnes) {
  const std::wstring instance = L"APP_PCGAMELAUNCHER";
  EXPECT_EQ(OnlyInstanceMutexName(L"g1", instance), L"sdk_&&APP_PCGAMELAUNCHERqlkit_only_mut&&g1&&APP_PCGAMELAUNCHER");
  EXPECT_EQ(InstanceCounterName(L"g1"), L"QLKITFILEMAP_APPNUM_g1");
  EXPECT_EQ(RecordMappingName(L"g1", instance), L"sdk_&&QLKITaMapFileApp&&g1&&APP_PCGAMELAUNCHER");
  EXPECT_EQ(RecordMutexName(L"g1", instance), L"sdk_&&QLKITParMutApp&&g1&&APP_PCGAMELAUNCHER");
  EXPECT_EQ(RecordEventName(L"g1", instance), L"sdk_&&QLKITParEvName&&g1&&APP_PCGAMELAUNCHER");
  EXPECT_EQ(ActivateEventName(L"g1", instance), L"sdk_&&QLKITActEvName&&g1&&APP_PCGAMELAUNCHER");
}

}  // namespace
}  // namespace GAMELAUNCHER
