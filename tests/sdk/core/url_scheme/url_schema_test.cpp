// The URL scheme: its registration for this user, and how a return link is read and passed on.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../base/log_capture.h"
#include "kit/temp_world.h"
#include "sdk/core/url_scheme/plsdk_url_schema.h"
#include "windows.h"

namespace PelmorSDKPC {
namespace {

// Reads a REG_SZ value under HKEY_CURRENT_USER and returns "<no key>" or "<no value>" instead of
// failing, so a missing entry shows up in the expectation's message; an empty name reads the key's
// default value.
std::wstring StringValue(const std::wstring& key, const wchar_t* name) {
  wchar_t data[1024] = {};
  // RegQueryValueExW takes a size in bytes, not in characters, hence sizeof rather than the array
  // length.
  DWORD bytes = sizeof data;
  DWORD type = 0;
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return L"<no key>";
  const LSTATUS status = RegQueryValueExW(opened, name, nullptr, &type, reinterpret_cast<LPBYTE>(data), &bytes);
  RegCloseKey(opened);
  return status == ERROR_SUCCESS && type == REG_SZ ? std::wstring(data) : L"<no value>";
}

TEST(UrlSchema, RegistersThisExecutableForTheScheme) {
  kit::TempWorld world;
  // init writes the scheme's keys under the current user's Classes; the test then reads them back.
  PLSDKUrlSchema::getInstance().init();
  const std::wstring key = L"Software\\Classes\\com.pelmor.launcher";
  wchar_t exe[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameW(nullptr, exe, MAX_PATH), 0u);
  EXPECT_EQ(StringValue(key, L""), L"URL:Pelmor SDK Protocol");
  // An empty "URL Protocol" value is what marks the key as a URL scheme to the shell.
  EXPECT_EQ(StringValue(key, L"URL Protocol"), L"");
  // The open command is the running executable's full path, quoted, followed by the link as the
  // quoted %1 argument.
  EXPECT_EQ(StringValue(key + L"\\shell\\open\\command", L""), L"\"" + std::wstring(exe) + L"\" \"%1\"");
}

TEST(UrlSchema, ParsesTheParts) {
  struct Case {
    const char* url;
    bool parsed;
    PLSDKParsedUrl parts;
  };
  // Parts are scheme, host, path, query, fragment; the cases cover a host with no path, a lone
  // slash as path, a path after the host, a '#' before '?' so that everything after it is
  // fragment, a fragment after the query, an empty host, and two rejected inputs: no "://" at all
  // and an empty scheme.
  const std::vector<Case> cases = {
      {"S://login?type=login&code=abc", true, {"S", "login", "", "type=login&code=abc", ""}},
      {"S://login/?type=login", true, {"S", "login", "/", "type=login", ""}},
      {"S://auth/register?code=abc", true, {"S", "auth", "/register", "code=abc", ""}},
      {"S://login#frag?type=login", true, {"S", "login", "", "type=login", "frag?type=login"}},
      {"S://login?type=login#frag", true, {"S", "login", "", "type=login", "frag"}},
      {"S://?type=login", true, {"S", "", "", "type=login", ""}},
      {"no scheme here", false, {}},
      {"://login", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    PLSDKParsedUrl parts;
    ASSERT_EQ(PLSDKUrlSchema::parseUrl(c.url, parts), c.parsed);
    // A rejected input has no parts to compare.
    if (!c.parsed) continue;
    EXPECT_EQ(parts.scheme, c.parts.scheme);
    EXPECT_EQ(parts.host, c.parts.host);
    EXPECT_EQ(parts.path, c.parts.path);
    EXPECT_EQ(parts.query, c.parts.query);
    EXPECT_EQ(parts.fragment, c.parts.fragment);
  }
}

TEST(UrlSchema, ParsesTheQuery) {
  std::map<std::string, std::string> last;
  std::map<std::string, std::vector<std::string>> all;
  std::vector<std::string> warnings;
  // Traced: type comes twice, so last keeps "register" while all keeps both; "=v" has an empty
  // key, is dropped and gives the one warning; "&&" leaves an empty piece that is skipped with no
  // warning; %20 decodes to a space; "flag" with no '=' maps to ""; "x=1=2" splits only at the
  // first '='.
  PLSDKUrlSchema::parseQuery("type=login&type=register&=v&&code=a%20b&flag&x=1=2", last, all, warnings);
  EXPECT_EQ(last,
            (std::map<std::string, std::string>{{"code", "a b"}, {"flag", ""}, {"type", "register"}, {"x", "1=2"}}));
  EXPECT_EQ(all.at("type"), (std::vector<std::string>{"login", "register"}));
  EXPECT_EQ(warnings, std::vector<std::string>{"Empty query key"});
}

TEST(UrlSchema, HandsEachKindOfLinkToItsPlace) {
  struct Case {
    const char* name;
    std::string url;
    std::string expectedLine;
  };
  const std::string s = "com.pelmor.launcher";
  // Sign-in links carry an error, not a code: a code would start an exchange on a thread of its own
  // that outlives the test.
  const std::vector<Case> cases = {
      {"login by type", s + "://login?type=login&error=cancelled", "Delegating to AuthManager for login/register type."},
      {"register by host and path", s + "://auth/register?error=cancelled",
       "Delegating URL schema callback for type 'register'"},
      {"payment with data", s + "://payment/done?order=1&error=x", "Payment callback data: {\"order\":\"1\"}"},
      {"payment with only an error", s + "://payment?error=declined", "Payment callback error: declined"},
      {"unknown type", s + "://login?type=foo", "Unhandled URL schema type: foo"},
      {"duplicate key", s + "://login?type=login&type=register&error=cancelled",
       "Duplicate query key 'type' occurred 2 times; last value is used."},
      {"unknown host and path", s + "://auth/other?code=abc", "Invalid callback URL: missing/unknown type."},
      {"missing host", s + "://?type=login", "Invalid callback URL: missing host/authority."},
      {"other scheme", "https://login?type=login", "Invalid callback URL scheme. expected='" + s + "' actual='https'"},
      {"scheme in capitals", "COM.PELMOR.LAUNCHER://login?type=login", "Invalid callback URL scheme."},
      {"not a URL", "login?type=login", "Invalid callback URL format"},
  };
  // The capitals case shows the scheme comparison is case-sensitive; sign-in and register are
  // reached by type or by host and path, and an unknown host and path is rejected.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh capture per case, so a line from an earlier case cannot satisfy a later one; the
    // check only needs the expected line among those written.
    LogCapture log;
    PLSDKUrlSchema::getInstance().handleCallback(c.url);
    EXPECT_TRUE(log.contains(c.expectedLine));
  }
}

TEST(UrlSchema, SecretsOfALinkAreMaskedInItsLines) {
  LogCapture log;
  // The host "x" is unknown, yet the link is still logged on receipt; its code and nonce must
  // appear in no line whole.
  PLSDKUrlSchema::getInstance().handleCallback(
      "com.pelmor.launcher://x?code=code-5d1e8f0a9b7c6243&nonce=0123456789abcdef0123456789abcdef");
  EXPECT_TRUE(log.contains("Received URL callback"));
  EXPECT_FALSE(log.contains("code-5d1e8f0a9b7c6243"));
  EXPECT_FALSE(log.contains("0123456789abcdef0123456789abcdef"));
}

}  // namespace
}  // namespace PelmorSDKPC
