// The link that has the Epic Games launcher start the game again: the namespace and the two store
// identifiers, each percent-encoded, so no configured text adds to the link or changes its target.
#include <gtest/gtest.h>

#include "core/app/app/epic_settings.h"

namespace GAMELAUNCHER {
namespace {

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
    GameConfig game;
    game.brandSdkUrl = c.nameSpace;
    game.epicCatalogItemId = c.catalog;
    game.epicArtifactId = c.artifact;
    EXPECT_EQ(EpicRelaunchUrl(game), c.url) << c.name;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
