// The registries' rules: ids are compared as text, and the first factory under an id stays.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/channels/factory_registry.h"

namespace GAMELAUNCHER {
namespace {

// Made records which factory built it, so the object a lookup returns can be traced back to the
// factory registered under that id.
struct Made {
  std::string maker;
};

// The name is captured by value, and each call of the returned factory makes a fresh Made carrying
// that name.
FactoryRegistry<Made>::Factory MakerOf(const std::string& name) {
  return [name] { return std::make_unique<Made>(Made{name}); };
}

// The maker of the object New gives for the id; "" for none.
std::string MakerFor(const FactoryRegistry<Made>& registry, const std::string& channelId) {
  std::unique_ptr<Made> made = registry.New(channelId);
  return made ? made->maker : "";
}

// Only the exact strings "566" and "3861" find their factories. A leading zero, a blank on either
// side, the empty id and an id never registered all get no object, so MakerFor gives "" for them.
TEST(FactoryRegistryTest, IdsAreComparedAsText) {
  FactoryRegistry<Made> registry;
  registry.Register("566", MakerOf("2144"));
  registry.Register("3861", MakerOf("PelMor"));
  struct Case {
    const char* name;
    std::string channelId;
    std::string maker;
  };
  const std::vector<Case> cases = {
      {"registered", "566", "2144"},    {"another registered", "3861", "PelMor"}, {"leading zero", "0566", ""},
      {"leading blank", " 566", ""},    {"trailing blank", "566 ", ""},           {"empty", "", ""},
      {"never registered", "3747", ""},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE adds the case's name to any failure inside this iteration, so a failing row can
    // be told apart.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MakerFor(registry, c.channelId), c.maker);
  }
}

TEST(FactoryRegistryTest, TheFirstFactoryUnderAnIdStays) {
  FactoryRegistry<Made> registry;
  // Registering "3282" a second time leaves "first" in place. The null factory under "3283" does
  // not hold the id, so the real factory registered after it is the one used.
  registry.Register("3282", MakerOf("first"));
  registry.Register("3282", MakerOf("second"));
  registry.Register("3283", nullptr);
  registry.Register("3283", MakerOf("after an empty one"));
  EXPECT_EQ(MakerFor(registry, "3282"), "first");
  EXPECT_EQ(MakerFor(registry, "3283"), "after an empty one");
}

TEST(FactoryRegistryTest, EachLookupMakesANewObject) {
  FactoryRegistry<Made> registry;
  registry.Register("1", MakerOf("hall"));
  std::unique_ptr<Made> first = registry.New("1");
  std::unique_ptr<Made> second = registry.New("1");
  ASSERT_TRUE(first && second);
  // Both objects are alive at once, so distinct addresses show that New calls the factory on every
  // lookup rather than handing back one kept object.
  EXPECT_NE(first.get(), second.get());
}

}  // namespace
}  // namespace GAMELAUNCHER
