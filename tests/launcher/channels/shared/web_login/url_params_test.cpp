// Reading and masking the parameters of the addresses a login page lands on.
#include "channels/shared/web_login/url_params.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace GAMELAUNCHER {
namespace {

// GetParamValue is given a bare query text, and a key matches only a whole name that is followed
// by "=". The first match wins, and the value runs to the next "&", so it may hold "=". For
// example, "xuid=5&uid=7" skips "xuid" and gives "7". "uid=" gives "" but a bare "uid" gives no
// value, and the empty piece in "&&" is passed over.
TEST(UrlParams, GetParamValueMatchesWholeNamesOnly) {
  struct Case {
    const char* text;
    const char* key;
    std::optional<std::string> value;
  } cases[] = {
      {"qid=1&uid=7&x=2", "uid", "7"},
      {"xuid=5&uid=7", "uid", "7"},  // a longer name holding the key is another parameter
      {"uidx=5", "uid", std::nullopt},
      {"uid=", "uid", ""},
      {"uid=7", "uid", "7"},
      {"uid=7&uid=8", "uid", "7"},
      {"uid=a=b&c", "uid", "a=b"},
      {"", "uid", std::nullopt},
      {"qid=1&x=2", "uid", std::nullopt},
      {"uid", "uid", std::nullopt},
      {"a=1&&code=z", "code", "z"},
  };
  for (const Case& c : cases) {
    // The cases share one expectation, so the trace names the text and key of a failing row.
    SCOPED_TRACE(std::string(c.text) + " / " + c.key);
    EXPECT_EQ(GetParamValue(c.text, c.key), c.value);
  }
}

// QueryOf takes what follows the first "?" up to any "#". A later "?" stays inside the query, so
// "r=x?code=1" is kept whole. An address with no "?", or one ending in "?", gives "".
TEST(UrlParams, QueryIsBetweenTheFirstQuestionMarkAndTheFragment) {
  struct Case {
    const char* address;
    const char* query;
  } cases[] = {
      {"https://a.example/p?code=1&s=2", "code=1&s=2"},
      {"https://a.example/p?code=1#top", "code=1"},
      {"https://a.example/p?r=x?code=1", "r=x?code=1"},
      {"https://a.example/p", ""},
      {"https://a.example/p?", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QueryOf(c.address), c.query) << c.address;
  }
}

// MaskParamValue swaps only the value of the whole-named parameter for "***" and keeps the other
// parameters, their order and the fragment. An empty value is masked too. "code=1" in the path,
// with no "?", and an address without the name are left unchanged.
TEST(UrlParams, MaskedAddressesKeepEverythingButTheValue) {
  struct Case {
    const char* address;
    const char* masked;
  } cases[] = {
      {"https://a.example/p?code=SECRET&state=1", "https://a.example/p?code=***&state=1"},
      {"https://a.example/p?state=1&code=SECRET#f", "https://a.example/p?state=1&code=***#f"},
      {"https://a.example/p?xcode=5&code=SECRET", "https://a.example/p?xcode=5&code=***"},
      {"https://a.example/p?code=", "https://a.example/p?code=***"},
      {"https://a.example/code=1", "https://a.example/code=1"},
      {"https://a.example/p?x=1", "https://a.example/p?x=1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MaskParamValue(c.address, "code"), c.masked) << c.address;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
