// ExpandEnvironmentStringsW: variables of the process (without case), the application-data
// folders, what stays as written, and the buffer rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/temp_world.h"
#include "windows.h"

namespace {

// Calls once with no buffer to learn the size, terminator included. It then expands into a buffer
// of exactly that size and expects the same count back.
std::wstring ExpandedText(const std::wstring& source) {
  DWORD needed = ExpandEnvironmentStringsW(source.c_str(), nullptr, 0);
  std::vector<wchar_t> buffer(needed);
  EXPECT_EQ(ExpandEnvironmentStringsW(source.c_str(), buffer.data(), needed), needed);
  return std::wstring(buffer.data());
}

class EnvironmentStrings : public ::testing::Test {
 protected:
  void SetUp() override {
    world.SetEnv("DV_TEST_GAME", "Dravon");
    // The application-data folders resolve through these variables: %LOCALAPPDATA% gives
    // XDG_DATA_HOME and %APPDATA% gives XDG_CONFIG_HOME.
    world.SetEnv("XDG_DATA_HOME", world.Path("local"));
    world.SetEnv("XDG_CONFIG_HOME", world.Path("roaming"));
  }

  kit::TempWorld world;
};

TEST_F(EnvironmentStrings, VariablesAreReplacedAndTheRestStaysAsWritten) {
  const std::string localPath = world.Path("local");
  const std::string roamingPath = world.Path("roaming");
  const std::wstring local(localPath.begin(), localPath.end());
  const std::wstring roaming(roamingPath.begin(), roamingPath.end());
  // Names match regardless of case, while an unset name, a lone percent sign and an empty pair
  // stay as written. In the second-to-last case, the percent that closes the unset name is not
  // reused to open DV_TEST_GAME, so nothing expands.
  struct Case {
    std::wstring source;
    std::wstring expanded;
  } cases[] = {
      {L"%DV_TEST_GAME%.exe", L"Dravon.exe"},
      {L"a %dv_test_game% b %DV_Test_Game%", L"a Dravon b Dravon"},
      {L"%localappdata%/Microsoft/WindowsApps/", local + L"/Microsoft/WindowsApps/"},
      {L"%APPDATA%", roaming},
      {L"%DV_TEST_NOT_SET%/x", L"%DV_TEST_NOT_SET%/x"},
      {L"100% sure", L"100% sure"},
      {L"%%", L"%%"},
      {L"%DV_TEST_NOT_SET%DV_TEST_GAME%", L"%DV_TEST_NOT_SET%DV_TEST_GAME%"},
      {L"no variables", L"no variables"},
      {L"", L""},
  };
  for (const Case& c : cases) {
    // The wide source is narrowed one character at a time for the failure message, which is enough
    // for these ASCII cases.
    EXPECT_EQ(ExpandedText(c.source), c.expanded) << std::string(c.source.begin(), c.source.end());
  }
}

TEST_F(EnvironmentStrings, ASmallBufferGetsNothingAndTheSizeItNeeds) {
  wchar_t buffer[7] = L"xxxxxx";
  // "Dravon!" is 7 characters plus the terminator, so 8 are needed. A buffer of 7 gets the count
  // and stays untouched.
  EXPECT_EQ(ExpandEnvironmentStringsW(L"%DV_TEST_GAME%!", buffer, 7), 8u);
  EXPECT_EQ(std::wstring(buffer), L"xxxxxx");
  wchar_t exact[8] = {};
  EXPECT_EQ(ExpandEnvironmentStringsW(L"%DV_TEST_GAME%!", exact, 8), 8u);
  EXPECT_EQ(std::wstring(exact), L"Dravon!");

  SetLastError(0);
  EXPECT_EQ(ExpandEnvironmentStringsW(nullptr, exact, 8), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // A null destination with a non-zero size also fails with 0.
  EXPECT_EQ(ExpandEnvironmentStringsW(L"x", nullptr, 8), 0u);
}

}  // namespace
