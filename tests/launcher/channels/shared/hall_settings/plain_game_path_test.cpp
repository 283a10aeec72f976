// Which chosen folders the game may be moved to.
#include "channels/shared/hall_settings/plain_game_path.h"

#include <gtest/gtest.h>

#include <string>

namespace GAMELAUNCHER {
namespace {

struct PlainPathCase {
  const wchar_t* path;
  bool plain;
};

// Plain paths allow ASCII letters, digits, both slashes, blanks, parentheses and underscores after
// the drive's colon. Non-ASCII letters, a hyphen, a dot and a tab each make the path refused.
TEST(PlainGamePath, OnlyLettersDigitsSeparatorsBlanksParenthesesAndUnderscores) {
  const PlainPathCase cases[] = {
      {L"D:\\My Games (x86)\\", true},
      {L"D:/my_games/Game2/", true},
      {L"D:\\游戏\\", false},
      {L"D:\\my-games\\", false},
      {L"D:\\games.v2\\", false},
      {L"D:\\games\t\\", false},
  };
  for (const PlainPathCase& c : cases) {
    EXPECT_EQ(IsPlainGamePath(c.path), c.plain) << testing::PrintToString(std::wstring(c.path));
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
