// Once the game hands the player back, the Epic channel ends the run with a link that has the Epic
// Games launcher start the game again: the namespace and the two store identifiers from init.dat
// (the build's own when it names none), each percent-encoded, so no configured text adds to the
// link or changes its target.
#include "channels/store/epic/epic_relaunch.h"

#include <gtest/gtest.h>

#include "channels/store/epic/epic_settings.h"
#include "kit/init_data.h"
#include "kit/recording_channel_host.h"
#include "kit/temp_world.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// These identifiers contain only letters and digits, so they appear in the link unchanged.
constexpr char kCatalog[] = "0123456789abcdef0123456789abcdef";
constexpr char kArtifact[] = "FEDCBA9876543210FEDCBA9876543210";

TEST(EpicRelaunchUrl, NamesTheGameWithEveryConfiguredPartEncoded) {
  struct Case {
    const char* name;
    std::string nameSpace;
    std::string catalog;
    std::string artifact;
    std::string url;
  } cases[] = {
      {"usable", "dvns", kCatalog, kArtifact,
       "com.epicgames.launcher://apps/dvns%3A0123456789abcdef0123456789abcdef%3AFEDCBA9876543210FEDCBA9876543210"
       "?action=launch&silent=true"},
      {"a namespace that would end the link", "dvns?action=uninstall&silent=true#", kCatalog, kArtifact,
       "com.epicgames.launcher://apps/dvns%3Faction%3Duninstall%26silent%3Dtrue%23%3A"
       "0123456789abcdef0123456789abcdef%3AFEDCBA9876543210FEDCBA9876543210?action=launch&silent=true"},
      {"identifiers that would add to it", "dvns", "a/../b c", "x?action=uninstall",
       "com.epicgames.launcher://apps/dvns%3Aa%2F..%2Fb%20c%3Ax%3Faction%3Duninstall?action=launch&silent=true"},
      {"no namespace", "", kCatalog, kArtifact, ""},
      {"no catalog item", "dvns", "", kArtifact, ""},
      {"no artifact", "dvns", kCatalog, "", ""},
  };
  for (const Case& c : cases) {
    // The braced pair builds the store identifiers in the order catalog item, then artifact.
    EXPECT_EQ(EpicRelaunchUrl(c.nameSpace, {c.catalog, c.artifact}), c.url) << c.name;
  }
}

// Each identifier is read from its own init.dat key and falls back to its build default on its own
// when the key is absent, empty or not a string. The "one of them given" case shows this: the
// artifact is read while the catalog item takes its default.
TEST(EpicStoreIdsTest, InitDataNamesThemElseTheBuildsStand) {
  struct Case {
    const char* name;
    const char* initData;  // null: no init.dat
    std::string catalog;
    std::string artifact;
  };
  const Case cases[] = {
      {"both given", R"({"epic_catalog_item_id": "cat", "epic_artifact_id": "art"})", "cat", "art"},
      {"only the keys of the format", R"({"op_id": "3747", "dravo_sdk_url": "dvns"})", kDefaultEpicCatalogItemId,
       kDefaultEpicArtifactId},
      {"empty", R"({"epic_catalog_item_id": "", "epic_artifact_id": ""})", kDefaultEpicCatalogItemId,
       kDefaultEpicArtifactId},
      {"not texts", R"({"epic_catalog_item_id": 7, "epic_artifact_id": ["art"]})", kDefaultEpicCatalogItemId,
       kDefaultEpicArtifactId},
      {"one of them given", R"({"epic_artifact_id": "art"})", kDefaultEpicCatalogItemId, "art"},
      {"no init.dat", nullptr, kDefaultEpicCatalogItemId, kDefaultEpicArtifactId},
  };
  for (const Case& c : cases) {
    kit::TempWorld world;
    const std::string exeDir = world.Path("app") + "/";
    // For the "no init.dat" case nothing is written, and reading a directory without the file must
    // still give both defaults.
    if (c.initData) kit::WriteInitData(exeDir, c.initData);
    const EpicStoreIds ids = ReadEpicStoreIds(InitData::Read(Utf8ToWide(exeDir)));
    EXPECT_EQ(ids.catalogItemId, c.catalog) << c.name;
    EXPECT_EQ(ids.artifactId, c.artifact) << c.name;
  }
}

// RelaunchInEpic returns true and requests the same exit either way; only with a namespace does it
// record a post-exit address, built from brandSdkUrl and the cat/art identifiers in init.dat.
TEST(RelaunchInEpicTest, EndsTheRunWithTheLinkOrKeepsThePostExitAddressWithoutOne) {
  struct Case {
    const char* name;
    std::string nameSpace;
    std::vector<std::string> postExitUrls;
  } cases[] = {
      {"a namespace", "dvns",
       {"com.epicgames.launcher://apps/dvns%3Acat%3Aart?action=launch&silent=true"}},
      {"no namespace", "", {}},
  };
  for (const Case& c : cases) {
    kit::TempWorld world;
    const std::string exeDir = world.Path("app") + "/";
    kit::WriteInitData(exeDir, R"({"epic_catalog_item_id": "cat", "epic_artifact_id": "art"})");
    kit::RecordingChannelHost host;
    GameConfig game;
    game.brandSdkUrl = c.nameSpace;
    // The identifiers reach the link only through game.initData, and they are read from the
    // init.dat written above.
    game.initData = InitData::Read(Utf8ToWide(exeDir));

    EXPECT_TRUE(RelaunchInEpic(host, game, Utf8ToWide(exeDir))) << c.name;
    EXPECT_EQ(host.postExitUrls, c.postExitUrls) << c.name;
    EXPECT_EQ(host.exits, std::vector<kit::ExitRequest>({{true, true}})) << c.name;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
