// Which replies of the collection service acknowledge the hardware record.
#include "report/hardware/hardware_reply.h"

#include <gtest/gtest.h>

namespace {

// A reply acknowledges the record when it parses as a JSON object whose code is missing, null or
// numerically zero, 0.0 included; comments in the text are allowed. Anything else fails: a code
// given as text, a non-zero or array code, a top level that is not an object, text that is not
// JSON, or an empty reply.
TEST(HardwareReply, AcknowledgedOnlyByCodeZero) {
  struct Case {
    const char* name;
    const char* reply;
    bool acknowledged;
  };
  const Case cases[] = {
      {"code 0", R"({"code":0})", true},
      {"no code", "{}", true},
      {"a null code", R"({"code":null})", true},
      {"other members beside", R"({"msg":"ok","code":0,"data":[1]})", true},
      {"a comment before", "/* ack */ {\"code\":0}", true},
      {"a real 0", R"({"code":0.0})", true},
      {"code 1", R"({"code":1})", false},
      {"a negative code", R"({"code":-1})", false},
      {"a code as text", R"({"code":"0"})", false},
      {"a code in an array", R"({"code":[0]})", false},
      {"an array", "[]", false},
      {"a number", "0", false},
      {"not JSON", "<html>busy</html>", false},
      {"nothing", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(GAMELAUNCHER::IsHardwareReportAcknowledged(c.reply), c.acknowledged) << c.name;
}

}  // namespace
