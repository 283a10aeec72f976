/*
 * Turns a failed login, auto login or registration into a warning with its module, code, title and
 * detail. A second step makes that warning into a MonitorWarnInfo record that adds the config's
 * userId, opId, gameId, gameName and sguid. The player name appears only in the login and register
 * details.
 */
#include "channels/shared/page_login/page_login_warning.h"

namespace GAMELAUNCHER {

PageLoginWarning PageLoginWarningFor(PageLoginAttempt attempt, const std::string& status,
                                     const std::string& description, const std::string& replyText,
                                     const std::string& userName) {
  PageLoginWarning warning;
  warning.status = status;
  warning.description = description;
  // An attempt outside the three cases leaves module, code, title and detail empty.
  switch (attempt) {
    case PageLoginAttempt::kLogin:
      warning.module = "account";
      warning.code = "100001";
      warning.title = "用户登录失败";
      warning.detail = "用户:" + userName + "登录失败: " + replyText;
      break;
    case PageLoginAttempt::kAutoLogin:
      warning.module = "fast_login";
      warning.code = "100006";
      warning.title = "用户自动登录失败";
      warning.detail = "用户自动登录失败: " + replyText;
      break;
    case PageLoginAttempt::kRegister:
      warning.module = "register";
      warning.code = "100002";
      warning.title = "用户注册失败";
      warning.detail = "用户:" + userName + "注册失败: " + replyText;
      break;
  }
  return warning;
}

MonitorWarnInfo PageLoginWarningRecord(const GameConfig& config, const PageLoginWarning& warning) {
  MonitorWarnInfo record;
  record.account = config.userId.Get();
  record.opId = config.opId;
  record.gameId = config.gameId;
  record.gameName = config.gameName;
  record.source = "dv_sdk";
  record.category = "login";
  record.kind = warning.module;
  record.side = "server";
  record.party = "developer";
  record.detail = warning.detail;
  record.code = warning.code;
  record.number = warning.status;
  record.message = warning.title;
  // The sguid leads in brackets: sguid "ab12" and description "timeout" show "[ab12] timeout".
  record.displayText = "[" + config.sguid + "] " + warning.description;
  return record;
}

}  // namespace GAMELAUNCHER
