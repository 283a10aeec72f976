/*
 * Checks that GbkFromUtf8 keeps ASCII as it is, converts Chinese text and full-width punctuation,
 * and writes '?' for a character GBK lacks.
 */
#include "support/text/gbk_text.h"

#include <gtest/gtest.h>

#include <string>

namespace GAMELAUNCHER {
namespace {

TEST(GbkText, FromUtf8) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string gbk;
  } cases[] = {
      {"empty", "", ""},
      {"ASCII stays", "ok 1", "ok 1"},
      {"two Chinese characters", "成功", "\xB3\xC9\xB9\xA6"},
      {"mixed", "a成b", "a\xB3\xC9" "b"},
      {"full-width punctuation", "！", "\xA3\xA1"},
      {"a character without a GBK form", "a\xF0\x9F\x98\x80", "a?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GbkFromUtf8(c.utf8), c.gbk) << c.name;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
