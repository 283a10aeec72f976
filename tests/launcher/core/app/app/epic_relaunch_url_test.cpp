// The link that has the Epic Games launcher start the game again: made only from a namespace and
// two store identifiers of 32 hex digits.
#include <gtest/gtest.h>

#include "core/app/app/epic_settings.h"

namespace GAMELAUNCHER {
namespace {

constexpr char kCatalog[] = "0123456789abcdef0123456789abcdef";
constexpr char kArtifact[] = "FEDCBA9876543210FEDCBA9876543210";

TEST(EpicRelaunchUrl, NamesTheGameOnlyWithUsableIdentifiers) {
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
      {"no namespace", "", kCatalog, kArtifact, ""},
      {"no catalog item", "dvns", "", kArtifact, ""},
      {"no artifact", "dvns", kCatalog, "", ""},
      {"31 digits", "dvns", std::string(kCatalog).substr(1), kArtifact, ""},
      {"33 digits", "dvns", kCatalog, std::string(kArtifact) + "0", ""},
      {"not hex", "dvns", kCatalog, "FEDCBA9876543210FEDCBA987654321G", ""},
      {"more of a link", "dvns", kCatalog, "0123456789abcdef?action=uninstal", ""},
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
