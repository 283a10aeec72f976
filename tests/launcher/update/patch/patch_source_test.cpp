/*
 * Tables of configured patch URLs check ReadPatchSource and SafePatchFileName. ReadPatchSource
 * splits off a #sha256= pin and decides whether the download may run. SafePatchFileName turns a
 * URL into a local file name that cannot leave the download folder. Each row runs under
 * SCOPED_TRACE, so a failure names its case.
 */
#include "update/patch/patch_source.h"

#include <gtest/gtest.h>

#include <string>

namespace GAMELAUNCHER {
namespace {

// A 64-digit lower-case hex value; kDigestUpper holds the same digits in capitals, showing that a
// pin written in capitals comes back lower case.
const std::string kDigest = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
const std::string kDigestUpper = "9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08";

// A source is trusted when its scheme is https in any letter case, or when it carries a
// well-formed 64-hex-digit sha256 pin. The fragment is always cut from url. Any fragment that is
// not a valid pin (#top, md5, a short or non-hex digest) leaves sha256 empty and makes even an
// https source untrusted.
TEST(PatchSourceTest, RunsOnlyWhatIsPinnedOrComesOverHttps) {
  struct Case {
    const char* name;
    std::string configured;
    std::string url;
    std::string sha256;
    bool trusted;
  };
  const Case cases[] = {
      {"https without a pin", "https://cdn.example/rt/vc_redist.x64.exe", "https://cdn.example/rt/vc_redist.x64.exe",
       "", true},
      {"scheme in capitals", "HTTPS://cdn.example/rt/a.exe", "HTTPS://cdn.example/rt/a.exe", "", true},
      {"http without a pin", "http://cdn.example/rt/a.exe", "http://cdn.example/rt/a.exe", "", false},
      {"http with a pin", "http://cdn.example/rt/a.exe#sha256=" + kDigest, "http://cdn.example/rt/a.exe", kDigest,
       true},
      {"pin in capitals", "https://cdn.example/a.exe#SHA256=" + kDigestUpper, "https://cdn.example/a.exe", kDigest,
       true},
      {"pin one digit short", "https://cdn.example/a.exe#sha256=" + kDigest.substr(1), "https://cdn.example/a.exe", "",
       false},
      {"pin with a non-hex digit", "https://cdn.example/a.exe#sha256=" + kDigest.substr(1) + "g",
       "https://cdn.example/a.exe", "", false},
      {"fragment that is no pin", "https://cdn.example/a.exe#top", "https://cdn.example/a.exe", "", false},
      {"md5 is no pin", "https://cdn.example/a.exe#md5=0cc175b9c0f1b6a831c399e269772661", "https://cdn.example/a.exe",
       "", false},
      {"empty", "", "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PatchSource source = ReadPatchSource(c.configured);
    EXPECT_EQ(source.url, c.url);
    EXPECT_EQ(source.sha256, c.sha256);
    EXPECT_EQ(source.trusted, c.trusted);
  }
}

// The name is the last path segment after the query and fragment are dropped. Backslashes, blanks
// and colons become underscores. Any "..", a leading dot, an empty name or more than 128
// characters falls back to kDefaultPatchFileName; %2F is not decoded, so the ".." in it already
// triggers the fallback.
TEST(PatchSourceTest, LocalFileNameStaysInsideItsFolder) {
  struct Case {
    const char* name;
    std::string url;
    std::string fileName;
  };
  const Case cases[] = {
      {"last name of the path", "https://cdn.example/rt/vc_redist.x64.exe", "vc_redist.x64.exe"},
      {"no slash: the whole text", "vc_redist.exe", "vc_redist.exe"},
      {"query and fragment left out", "https://cdn.example/rt/setup.exe?a=/../../x#sha256=1", "setup.exe"},
      {"backslashes climbing out", "https://cdn.example/rt/..\\..\\evil.exe", kDefaultPatchFileName},
      {"encoded separators climbing out", "https://cdn.example/rt/..%2F..%2Fevil.exe", kDefaultPatchFileName},
      {"parent folder", "https://cdn.example/rt/..", kDefaultPatchFileName},
      {"dots inside", "https://cdn.example/rt/a..exe", kDefaultPatchFileName},
      {"hidden name", "https://cdn.example/rt/.profile", kDefaultPatchFileName},
      {"no name", "https://cdn.example/rt/", kDefaultPatchFileName},
      {"backslash without dots", "https://cdn.example/rt/sub\\setup.exe", "sub_setup.exe"},
      {"blank and colon", "https://cdn.example/rt/my setup:x64.exe", "my_setup_x64.exe"},
      {"drive prefix", "C:\\Windows\\evil.exe", "C__Windows_evil.exe"},
      {"longest kept", "https://cdn.example/" + std::string(128, 'a'), std::string(128, 'a')},
      {"too long", "https://cdn.example/" + std::string(129, 'a'), kDefaultPatchFileName},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SafePatchFileName(c.url), c.fileName);
    // ReadPatchSource must fill fileName with exactly the same rule, so both entry points agree.
    EXPECT_EQ(ReadPatchSource(c.url).fileName, c.fileName);
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
