/*
 * Builds MonitorWarnInfo records for update failures. MakeUpdateWarning fills the account and game
 * fields from GameConfig, with a fixed category and kind. The other two functions choose the code,
 * the sides and the texts for a failed version query or a failed download.
 */
#include "update/flow/update_warnings.h"

#include "segdl/result.h"

namespace GAMELAUNCHER {

// context becomes the warning's detail; detail only feeds displayText.
MonitorWarnInfo MakeUpdateWarning(const GameConfig& config, const std::string& code, const std::string& side,
                                  const std::string& party, const std::string& context, const std::string& number,
                                  const std::string& title, const std::string& detail) {
  MonitorWarnInfo warning;
  warning.account = config.userId.Get();
  warning.opId = config.opId;
  warning.gameId = config.gameId;
  warning.gameName = config.gameName;
  warning.source = config.updateWarningSource;
  warning.category = "download";
  warning.kind = "pc_normal";
  warning.side = side;
  warning.party = party;
  warning.detail = context;
  warning.code = code;
  warning.number = number;
  warning.message = title;
  // With sguid "abc" and detail "x", the display text is "[abc] x".
  warning.displayText = "[" + config.sguid + "] " + detail;
  return warning;
}

MonitorWarnInfo MakeQueryWarning(const GameConfig& config, const std::string& queryUrl, const std::string& replyText,
                                 const std::string& replyCode) {
  // replyCode is used both as the warning number and inside both texts.
  return MakeUpdateWarning(config, "104001", "server", "developer", "url:" + queryUrl + ", result:" + replyText,
                           replyCode, "请求游戏包版本信息异常", "游戏版本信息接口请求错误，错误码：" + replyCode);
}

MonitorWarnInfo MakeDownloadWarning(const GameConfig& config, int downloaderResult, const std::string& url,
                                    const std::string& targetPath, const std::string& md5) {
  const std::string number = std::to_string(downloaderResult);
  const std::string place = "游戏包下载地址：" + url + ", 本地路径：" + targetPath;
  // A hash mismatch gets code 104003 with the MD5 in its texts; any other downloader result gets
  // 104002 with the result number.
  if (downloaderResult == segdl::HASH_VERIFY_NOT_PASS) {
    return MakeUpdateWarning(config, "104003", "client", "user", place + ", MD5校验错误：" + md5, number,
                             "游戏包资源MD5校验失败", "校验线上MD5值错误：" + md5);
  }
  return MakeUpdateWarning(config, "104002", "client", "user", place + ", 错误码：" + number, number,
                           "游戏包资源下载失败", "游戏下载失败，错误码：" + number);
}

}  // namespace GAMELAUNCHER
