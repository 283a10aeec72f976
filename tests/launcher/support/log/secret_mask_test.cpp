/*
 * Runs JSON-bearing texts through MaskSecrets and compares each with its expected form. Values of
 * members whose names match secret words, compared without regard to case, become "***", keeping
 * the quotes and blanks around them. Nested members are found, and an object under a secret name
 * is searched rather than replaced. Text around the JSON, back-to-back JSON texts and cut-off
 * input pass through with only the secret values changed.
 */
#include "support/log/secret_mask.h"

#include <gtest/gtest.h>

namespace GAMELAUNCHER {
namespace {

TEST(SecretMaskTest, SecretValuesAreHiddenTheRestKept) {
  // One masking case: a name for the trace, the input, and the exact expected output.
  struct Case {
    const char* name;
    const char* text;
    const char* expected;
  } cases[] = {
      {"no secret", R"({"cmd":"login","uid":42})", R"({"cmd":"login","uid":42})"},
      {"session key string", R"({"cmd":1,"sessionKey":"A1B2C3","uid":7})", R"({"cmd":1,"sessionKey":"***","uid":7})"},
      {"names without case", R"({"SESSION":"s","AccessToken":"t","Ticket":"k"})",
       R"({"SESSION":"***","AccessToken":"***","Ticket":"***"})"},
      {"password, pwd, secret and sign", R"({"password":"p","pwd":"q","appSecret":"r","sign":"s"})",
       R"({"password":"***","pwd":"***","appSecret":"***","sign":"***"})"},
      {"number and literal values", R"({"key":123456, "token" : true})", R"({"key":***, "token" : ***})"},
      {"blanks kept around the colon", "{\"token\" :\n \"abc\" }", "{\"token\" :\n \"***\" }"},
      {"escaped quotes inside a secret", R"({"token":"a\"b\\","n":1})", R"({"token":"***","n":1})"},
      {"a value that looks like a secret name is kept", R"({"field":"token","v":"x"})", R"({"field":"token","v":"x"})"},
      {"nested members", R"({"data":{"session_key":"abc","list":[{"ticket":"t1"}]}})",
       R"({"data":{"session_key":"***","list":[{"ticket":"***"}]}})"},
      {"secret object is looked into, not replaced", R"({"keys":{"a":1}})", R"({"keys":{"a":1}})"},
      {"JSON inside other text", R"(len=30 {"token":"zz"} tail)", R"(len=30 {"token":"***"} tail)"},
      {"two texts back to back", R"({"token":"a"}{"token":"b"})", R"({"token":"***"}{"token":"***"})"},
      {"cut off inside a secret", R"({"uid":1,"sessionKey":"A1B2)", R"({"uid":1,"sessionKey":"***)"},
      {"cut off inside a name", R"({"uid":1,"sessi)", R"({"uid":1,"sessi)"},
      {"empty text", "", ""},
  };
  // Every case runs even after a failure, and SCOPED_TRACE names the case that failed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MaskSecrets(c.text), c.expected);
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
