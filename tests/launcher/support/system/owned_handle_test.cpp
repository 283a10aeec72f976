// The handle owner closes exactly what it holds: a named event stays findable while some handle
// to it is open, and goes with its last one.
#include "support/system/owned_handle.h"

#include <gtest/gtest.h>

#include <utility>

#include "kit/temp_world.h"

namespace GAMELAUNCHER {
namespace {

constexpr wchar_t kEventName[] = L"Local\\OwnedHandleTest";

bool EventExists() { return static_cast<bool>(OwnedHandle(OpenEventW(SYNCHRONIZE, FALSE, kEventName))); }

struct OwnerCase {
  const char* name;
  // Works the owner of the named event; what it returns is kept while the event is looked for.
  OwnedHandle (*work)(OwnedHandle& owner);
  bool eventLasts;

  friend void PrintTo(const OwnerCase& tested, std::ostream* out) { *out << tested.name; }
};

const OwnerCase kOwnerCases[] = {
    {"ClosingClosesIt",
     [](OwnedHandle& owner) {
       owner.Close();
       return OwnedHandle();
     },
     false},
    {"GoingClosesIt",
     [](OwnedHandle& owner) {
       OwnedHandle going(std::move(owner));
       return OwnedHandle();
     },
     false},
    {"AssigningClosesTheOneHeldBefore",
     [](OwnedHandle& owner) {
       owner = OwnedHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
       return OwnedHandle();
     },
     false},
    {"MovingHandsItOn", [](OwnedHandle& owner) { return OwnedHandle(std::move(owner)); }, true},
    {"ReleasingLeavesItOpen", [](OwnedHandle& owner) { return OwnedHandle(owner.release()); }, true},
};

class OwnedHandleTest : public testing::TestWithParam<OwnerCase> {
 protected:
  kit::TempWorld world_;
};

TEST_P(OwnedHandleTest, TheEventLastsAsLongAsAHandleToItIsOpen) {
  OwnedHandle owner(CreateEventW(nullptr, TRUE, FALSE, kEventName));
  ASSERT_TRUE(owner);
  const OwnedHandle kept = GetParam().work(owner);
  EXPECT_EQ(EventExists(), GetParam().eventLasts);
}

INSTANTIATE_TEST_SUITE_P(Uses, OwnedHandleTest, testing::ValuesIn(kOwnerCases),
                         [](const testing::TestParamInfo<OwnerCase>& tested) { return tested.param.name; });

TEST(OwnedHandle, EitherFailureValueHoldsNothing) {
  kit::TempWorld world;
  EXPECT_FALSE(OwnedHandle(nullptr));
  EXPECT_FALSE(OwnedHandle(INVALID_HANDLE_VALUE)) << "the file calls' failure";
  EXPECT_FALSE(OwnedHandle(CreateFileW(L"/no/such/folder/file", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)));
}

}  // namespace
}  // namespace GAMELAUNCHER
