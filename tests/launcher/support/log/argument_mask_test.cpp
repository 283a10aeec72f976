#include "support/log/argument_mask.h"

#include <gtest/gtest.h>

namespace GAMELAUNCHER {
namespace {

TEST(ArgumentMaskTest, FormItemsNamingASecretOrACodeLoseTheirValues) {
  struct Case {
    const char* name;
    const char* text;
    const char* expected;
  } cases[] = {
      {"no secret", "uid=42&sid=7", "uid=42&sid=7"},
      {"token, sign and code", "uid=42&token=T1&sign=ab%2B&code=C9", "uid=42&token=***&sign=***&code=***"},
      {"names without case", "SessionKey=s&AuthCode=c", "SessionKey=***&AuthCode=***"},
      {"a name holding a secret word", "qid=3&access_token=T0K&uid=7", "qid=3&access_token=***&uid=7"},
      {"the value after the first =", "token=a=b&x=1", "token=***&x=1"},
      {"a value that looks like a secret name is kept", "field=token", "field=token"},
      {"items without = and empty items kept", "token&&uid=1&", "token&&uid=1&"},
      {"an empty secret", "ticket=", "ticket=***"},
      {"empty text", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MaskFormSecrets(c.text), c.expected);
  }
}

TEST(ArgumentMaskTest, CommandLineArgumentsNamingASecretOrACodeLoseTheirValues) {
  struct Case {
    const char* name;
    const wchar_t* line;
    const wchar_t* expected;
  } cases[] = {
      {"no secret", L"dvLauncher.exe --winid=12 uid=42", L"dvLauncher.exe --winid=12 uid=42"},
      {"equals and colon forms", L"dvLauncher.exe --token=T1 key:K2 code=C3 --winid=12",
       L"dvLauncher.exe --token=*** key:*** code=*** --winid=12"},
      {"quoted, split by the Windows rules", L"\"C:\\Game Dir\\dvLauncher.exe\" \"pwd=a b\" --Ticket=\"x y\"",
       L"C:\\Game Dir\\dvLauncher.exe pwd=*** --Ticket=***"},
      {"a query inside a value", L"dvLauncher.exe url=https://hall.test/?a=1&token=T4",
       L"dvLauncher.exe url=https://hall.test/?a=1&token=***"},
      {"a secret without a value kept", L"dvLauncher.exe --token", L"dvLauncher.exe --token"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MaskCommandLineSecrets(c.line), c.expected);
  }
}

TEST(ArgumentMaskTest, AddressesKeepTheirQueryNamesButNotTheirValues) {
  struct Case {
    const char* name;
    const wchar_t* text;
    const wchar_t* expected;
  } cases[] = {
      {"every value", L"url:https://h.test/a?access_token=T1&uid=42", L"url:https://h.test/a?access_token=***&uid=***"},
      {"an item without a name, an empty value", L"http://h/?T2&x=&&y=1", L"http://h/?***&x=&&y=***"},
      {"the fragment kept", L"https://h/p?code=C3#part", L"https://h/p?code=***#part"},
      {"ends at a blank, a quote or a closing comma",
       L"{\"u\":\"https://h/?k=V4\"} at https://h/?k=V5, then ?k=kept",
       L"{\"u\":\"https://h/?k=***\"} at https://h/?k=***, then ?k=kept"},
      {"a closing bracket after the address", L"login(https://h/?code=C6) done", L"login(https://h/?code=***) done"},
      {"several addresses", L"a://x?p=1 b://y/z?q=2&r=3", L"a://x?p=*** b://y/z?q=***&r=***"},
      {"no query", L"https://h.test/path, code 5", L"https://h.test/path, code 5"},
      {"a question mark after the address", L"https://h.test/ ?token=kept", L"https://h.test/ ?token=kept"},
      {"no address", L"plain ?a=1 text", L"plain ?a=1 text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MaskUrlQueryValues(c.text), c.expected);
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
