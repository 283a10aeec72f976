#include "sdk/base/log/plsdk_secret_mask.h"

#include <gtest/gtest.h>

namespace PelmorSDKPC {
namespace {

struct MaskCase {
  const char* name;
  const char* value;
  const char* masked;
};

const MaskCase kValues[] = {
    {"Empty", "", "***"},
    {"Two", "ab", "***ab"},
    {"Seven", "abcdefg", "***efg"},
    {"Eight", "abcdefgh", "abcd***efgh"},
    {"Ten", "abcdefghij", "abcd***ghij"},
};

class MaskSecretTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskSecretTest, KeepsOnlyTheEnds) { EXPECT_EQ(maskSecret(GetParam().value), GetParam().masked); }

INSTANTIATE_TEST_SUITE_P(Values, MaskSecretTest, ::testing::ValuesIn(kValues),
                         [](const auto& param) { return std::string(param.param.name); });

const MaskCase kUrls[] = {
    {"NoQuery", "com.pelmor.launcher://auth", "com.pelmor.launcher://auth"},
    {"CodeAndState", "com.pelmor.launcher://auth?code=0123456789abc&state=nonce12345&lang=en",
     "com.pelmor.launcher://auth?code=0123***9abc&state=nonc***2345&lang=en"},
    {"FragmentToken", "https://h/p#access_token=tok-abcdefgh&x=1", "https://h/p#access_token=tok-***efgh&x=1"},
    {"NameCaseIgnored", "x://a?Code=secretvalue", "x://a?Code=secr***alue"},
    {"EmptyAndBarePairs", "x://a?code=&flag&&nonce=ab", "x://a?code=***&flag&&nonce=***ab"},
    {"OtherParametersKept", "x://a?error=denied&error_description=no", "x://a?error=denied&error_description=no"},
    {"UserPart", "https://player:pw-1@h.test/p?code=0123456789abc", "https://***@h.test/p?code=0123***9abc"},
    {"UserPartWithoutPath", "https://u@h", "https://***@h"},
    {"AtPastTheHost", "https://h/p@x?y=1#@z", "https://h/p@x?y=1#@z"},
};

class MaskUrlTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskUrlTest, MasksSecretParameters) { EXPECT_EQ(maskUrlSecrets(GetParam().value), GetParam().masked); }

INSTANTIATE_TEST_SUITE_P(Urls, MaskUrlTest, ::testing::ValuesIn(kUrls),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace PelmorSDKPC
