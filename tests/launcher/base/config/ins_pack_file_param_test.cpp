// The installer's mark: what InsPackCon.ini names as the setup program, after its first underscore.
#include "core/base/config/ins_pack_file_param.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/temp_world.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

TEST(InsPackFileParam, ThePartOfTheInstallersBaseNameAfterItsFirstUnderscore) {
  struct Case {
    const char* name;
    const char* ini;  // null: no file
    std::wstring mark;
  } cases[] = {
      {"windows path", "[ExeFileName]\nEFName=D:\\games\\abc_123_x.exe\n", L"123_x"},
      {"windows line ends", "[ExeFileName]\r\nEFName=D:\\x\\setup_ab_cd.exe\r\n", L"ab_cd"},
      {"no underscore", "[ExeFileName]\nEFName=D:\\games\\abc.exe\n", L""},
      {"dots in the name", "[ExeFileName]\nEFName=/games/a_b.c.exe\n", L"b.c"},
      {"another key", "[ExeFileName]\r\nOther=setup_x.exe\r\n", L""},
      {"no name", "[ExeFileName]\n", L""},
      {"no file", nullptr, L""},
  };
  for (const Case& c : cases) {
    kit::TempWorld world;
    if (c.ini) world.WriteFile("app/InsPackCon.ini", c.ini);
    EXPECT_EQ(ReadInsPackFileParam(Utf8ToWide(world.Path("app/"))), c.mark) << c.name;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
