// The update flow's warning records, field by field as the monitor service reads them.
#include "update/flow/update_warnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GAMELAUNCHER {
namespace {

// Lists all sixteen fields in the same order as each row's expected list, so moving a field here
// shifts every comparison.
std::vector<std::string> Fields(const MonitorWarnInfo& w) {
  return {w.account, w.opId,  w.gameId, w.gameName, w.spare,  w.source,  w.category,    w.kind,
          w.side,    w.party, w.detail, w.code,     w.number, w.message, w.displayText, w.reserved};
}

// A single configuration feeds every record: account, op, game, name and source come from it, and
// the sguid prefixes each display text in brackets.
TEST(UpdateWarningsTest, RecordsCarryTheConfigurationAndTheFailure) {
  GameConfig config;
  config.userId.Set("u-1");
  config.opId = "3501";
  config.gameId = "408";
  config.gameName = "Game";
  config.sguid = "sg-1";
  config.updateWarningSource = "vtv_sdk";
  const std::string md5 = "0123456789abcdef0123456789abcdef";
  // The query warning's number is the reply's code, with 104001 and side "server". For download
  // warnings, 31 expects 104002 and the failure wording, while 29 expects 104003 with the digest
  // in both detail and display text.
  const struct {
    const char* name;
    MonitorWarnInfo warning;
    std::vector<std::string> fields;
  } cases[] = {
      {"QueryReplyUnusable",
       MakeQueryWarning(config, "http://svc/client/update?game_id=408", "{\"code\":7}", "7"),
       {"u-1", "3501", "408", "Game", "", "vtv_sdk", "download", "pc_normal", "server", "developer",
        "url:http://svc/client/update?game_id=408, result:{\"code\":7}", "104001", "7", "请求游戏包版本信息异常",
        "[sg-1] 游戏版本信息接口请求错误，错误码：7", ""}},
      {"DownloadFailed",
       MakeDownloadWarning(config, 31, "http://svc/pkg/a.zip", "/g/1.0_5/game_package_0", md5),
       {"u-1", "3501", "408", "Game", "", "vtv_sdk", "download", "pc_normal", "client", "user",
        "游戏包下载地址：http://svc/pkg/a.zip, 本地路径：/g/1.0_5/game_package_0, 错误码：31", "104002", "31",
        "游戏包资源下载失败", "[sg-1] 游戏下载失败，错误码：31", ""}},
      {"DigestDiffered",
       MakeDownloadWarning(config, 29, "http://svc/pkg/a.zip", "/g/1.0_5/game_package_0", md5),
       {"u-1", "3501", "408", "Game", "", "vtv_sdk", "download", "pc_normal", "client", "user",
        "游戏包下载地址：http://svc/pkg/a.zip, 本地路径：/g/1.0_5/game_package_0, MD5校验错误：" + md5, "104003", "29",
        "游戏包资源MD5校验失败", "[sg-1] 校验线上MD5值错误：" + md5, ""}},
  };
  // Whole field lists are compared, with the row's name shown on failure.
  for (const auto& c : cases) EXPECT_EQ(Fields(c.warning), c.fields) << c.name;
}

}  // namespace
}  // namespace GAMELAUNCHER
