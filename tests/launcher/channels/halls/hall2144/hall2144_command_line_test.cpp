// The 2144 family's command line and the login page's address built from it: what reaches the
// hall's page and what the log may show of the line.
#include <gtest/gtest.h>

#include <string>

#include "channels/shared/hall2144_family/hall2144_args.h"
#include "channels/halls/hall2144/hall2144_login_url.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// The line holds 7 entries, the program counted. The quoted entry is one entry. Each entry splits
// at its first "=", so the token is "a=b". A bare --fcext is stored with an empty value, the
// second --source replaces the first, and a key that never appears reads as "".
TEST(Hall2144Args, EntriesAreCutAtTheirFirstEqualsAndTheLastOfAKeyWins) {
  Hall2144Args args;
  int code = -1;
  ASSERT_TRUE(
      ReadHall2144Args(L"dv.exe --token=a=b --source=s --source=t --fcext \"--serverid=1 2\" -token=x", &code, args));
  // -1 means untouched: success leaves the caller's code alone.
  EXPECT_EQ(code, -1) << "only a failure sets the code";
  EXPECT_EQ(args.count, 7);
  EXPECT_EQ(args.ValueOf(L"--token"), L"a=b");
  EXPECT_EQ(args.ValueOf(L"--source"), L"t");
  EXPECT_EQ(args.ValueOf(L"--serverid"), L"1 2");
  EXPECT_EQ(args.values.count(L"--fcext"), 1u);
  EXPECT_EQ(args.ValueOf(L"--fcext"), L"");
  EXPECT_EQ(args.ValueOf(L"-token"), L"x");
  EXPECT_EQ(args.ValueOf(L"--winid"), L"");
}

// Only the values of --token and --fcext, or entries that name them, become ***, and quotes are
// dropped. An empty value at the end stays empty. A name whose value is empty masks the whole
// entry that follows. Both -token and a longer --tokens are masked, the latter shown as
// --token***.
TEST(Hall2144Args, TheLogSeesTheTokenAndExtensionMasked) {
  struct MaskCase {
    const char* name;
    std::wstring line;
    std::wstring shown;
  } cases[] = {
      {"token and extension", L"dv.exe --winid=12 --token=V1 --source=s --fcext=EXT",
       L"dv.exe --winid=12 --token=*** --source=s --fcext=***"},
      {"a token holding =", L"dv.exe --token=a=b", L"dv.exe --token=***"},
      {"quoted with a blank", L"dv.exe \"--token=a b\"", L"dv.exe --token=***"},
      {"an empty value at the end stays empty", L"dv.exe --winid=1 --token=", L"dv.exe --winid=1 --token="},
      {"a name ending in its separator hides the next entry", L"dv.exe --token= --fcext", L"dv.exe --token= ***"},
      {"one dash is the token misspelt, a longer name still names it", L"dv.exe -token=t --tokens=u",
       L"dv.exe -token=*** --token***"},
  };
  for (const MaskCase& c : cases) EXPECT_EQ(MaskedHall2144CommandLine(c.line), c.shown) << c.name;
}

// If the window id, token or source is missing, only fileparam remains. Otherwise each value is
// percent-encoded as UTF-8 (é becomes %C3%A9), so "&", "=", "#", "?", "/" and "+" inside a value
// add no parameters.
TEST(Hall2144LoginUrl, TheHallsValuesAreEncodedIntoTheQuery) {
  const std::string page = "https://login.2144.test/pc";
  struct UrlCase {
    const char* name;
    Hall2144LoginValues values;
    std::string url;
  } cases[] = {
      {"from the hall",
       {L"12", L"T", L"s", L"0", L"f", L"2_x"},
       page + "?token=T&source=s&serverid=0&fcext=f&fileparam=2_x"},
      {"no window", {L"", L"T", L"s", L"0", L"f", L"p"}, page + "?fileparam=p"},
      {"no token", {L"12", L"", L"s", L"0", L"f", L"p"}, page + "?fileparam=p"},
      {"no source", {L"12", L"T", L"", L"0", L"f", L""}, page + "?fileparam="},
      {"values that would add parameters",
       {L"12", L"a=b&admin=1", L"s #x", L"1?2", L"f/\u00e9", L"p+q"},
       page + "?token=a%3Db%26admin%3D1&source=s%20%23x&serverid=1%3F2&fcext=f%2F%C3%A9&fileparam=p%2Bq"},
  };
  for (const UrlCase& c : cases) EXPECT_EQ(Hall2144LoginUrl(page, c.values), c.url) << c.name;
}

}  // namespace
}  // namespace GAMELAUNCHER
