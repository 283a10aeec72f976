/*
 * PartnerLibrary loads a library only from a full path and only when every export asked for is
 * present. A failed load leaves it unloaded, with a failure that gives the kind, the missing
 * export and, for a file the system cannot load, the system error. Exports stay callable after a
 * move, and a failed reload unloads the library.
 */
#include "support/system/partner_library.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/temp_world.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

using PartnerAnswerFn = int (*)();
using PartnerTwiceFn = int (*)(int);
using FailureKind = PartnerLibraryFailure::Kind;

// The fixture's PartnerAnswer returns 42 and its PartnerTwice doubles its argument, as the second
// test shows.
const std::wstring kPartnerFixturePath = Utf8ToWide(DV_PARTNER_FIXTURE_LIBRARY);

TEST(PartnerLibrary, LoadsByFullPathWithEveryExportChecked) {
  kit::TempWorld world;
  const std::wstring notALibrary = Utf8ToWide(world.WriteFile("plain.dll", "not a library"));
  const std::wstring absent = Utf8ToWide(world.Path("absent.dll"));
  struct Case {
    const char* name;
    std::wstring path;
    std::initializer_list<const char*> exports;
    bool loads;
    FailureKind kind;
    std::string missingExport;
  } cases[] = {
      {"every export there", kPartnerFixturePath, {"PartnerAnswer", "PartnerTwice"}, true, {}, ""},
      {"no exports asked for", kPartnerFixturePath, {}, true, {}, ""},
      {"one export missing", kPartnerFixturePath, {"PartnerAnswer", "PartnerLogin"}, false,
       FailureKind::kExportMissing, "PartnerLogin"},
      {"bare name, never searched for", L"partner_fixture.dll", {"PartnerAnswer"}, false, FailureKind::kNotFullPath,
       ""},
      {"relative path", L"./partner_fixture.dll", {"PartnerAnswer"}, false, FailureKind::kNotFullPath, ""},
      {"no such file", absent, {"PartnerAnswer"}, false, FailureKind::kFileMissing, ""},
      {"a file that is no library", notALibrary, {"PartnerAnswer"}, false, FailureKind::kNotLoadable, ""},
  };
  for (const Case& c : cases) {
    PartnerLibrary library;
    const auto failure = library.Load(c.path, c.exports);
    // Load returns an empty result on success and a failure record otherwise.
    EXPECT_EQ(!failure, c.loads) << c.name;
    EXPECT_EQ(library.loaded(), c.loads) << c.name;
    if (failure) {
      EXPECT_EQ(failure->kind, c.kind) << c.name;
      EXPECT_EQ(failure->exportName, c.missingExport) << c.name;
      // Only kNotLoadable carries a non-zero system error.
      EXPECT_EQ(failure->systemError != 0, c.kind == FailureKind::kNotLoadable) << c.name;
      // After any failed load, no export can be looked up.
      EXPECT_EQ(library.Export<PartnerAnswerFn>("PartnerAnswer"), nullptr) << c.name;
    }
  }
}

TEST(PartnerLibrary, ExportsAreCallableUntilFreed) {
  PartnerLibrary library;
  ASSERT_FALSE(library.Load(kPartnerFixturePath, {"PartnerAnswer", "PartnerTwice"}));
  EXPECT_EQ(library.Export<PartnerAnswerFn>("PartnerAnswer")(), 42);
  EXPECT_EQ(library.Export<PartnerTwiceFn>("PartnerTwice")(21), 42);
  EXPECT_EQ(library.Export<PartnerAnswerFn>("PartnerLogin"), nullptr);  // not checked, not there

  PartnerLibrary moved = std::move(library);
  // Moving leaves the source unloaded.
  EXPECT_FALSE(library.loaded());
  EXPECT_EQ(moved.Export<PartnerAnswerFn>("PartnerAnswer")(), 42);

  // A failed reload leaves nothing of the library before.
  EXPECT_TRUE(moved.Load(kPartnerFixturePath, {"PartnerLogin"}));
  EXPECT_FALSE(moved.loaded());
}

}  // namespace
}  // namespace GAMELAUNCHER
