// The login page's commands of WangYouChannelState.
#include <utility>

#include "channels/halls/wangyou/wangyou_channel_state.h"
#include "channels/shared/page_login/page_commands.h"
#include "core/app/context/channel_host.h"

namespace GAMELAUNCHER {
namespace {

// The reply for a small login that can't run: multi-open, or no cached session id and key.
constexpr char kParameterErrorReply[] = "{\"desc\":\"Parameter error.\",\"status\":2}";

// Numbered from the first id after the shared page commands, in the same order as the names the
// constructor passes.
enum WangYouCommandId { kOnCaptchaValidate = kPageOwnCommandIds, kOnShowCaptcha };

// A null reply is skipped, so commands may run with no one waiting.
void Answer(const PageReply& reply, const std::string& text) {
  if (reply) reply(text);
}

}  // namespace

// The shared login ids and the two captcha ids run here and return true; any other id returns
// false untouched.
bool WangYouChannelState::RunPageCommand(int id, const std::string& data, PageReply reply) {
  switch (id) {
    case kPageOnLogin:
      OnLogin(data, std::move(reply), false);
      return true;
    case kPageOnRegister:
      OnLogin(data, std::move(reply), true);
      return true;
    case kPageOnSmallLogin:
      OnSmallLogin(std::move(reply));
      return true;
    case kPageOnLogout:
      OnLogout(std::move(reply));
      return true;
    case kOnCaptchaValidate:
      OnCaptchaValidate(data, std::move(reply));
      return true;
    case kOnShowCaptcha:
      OnShowCaptcha(data, std::move(reply));
      return true;
    default:
      return false;
  }
}

void WangYouChannelState::OnSmallLogin(PageReply reply) {
  if (!host().IsMultiOpen()) {
    const PageAccountCache cache = Cache();
    Json::Value record;
    PageCachedSession session;
    // Reads the last account's record for the configured device id, or for an empty id when there
    // is no config.
    if (cache.ReadDeviceRecord(cache.LastAccount(), config ? config->deviceId : "", record)) {
      session = CachedSessionOf(record);
    }
    if (!session.sessionId.empty() && !session.sessionKey.empty()) {
      VerifySession(session.sessionId, session.sequence, session.sessionKey,
                    [this, reply](const std::string& text, PageReply) {
                      // The page gets the service's raw text whatever the outcome.
                      HandleLoginReply(WangYouLoginKind::kQuickLogin, text);
                      Answer(reply, text);
                    });
      return;
    }
  }
  Answer(reply, kParameterErrorReply);
}

void WangYouChannelState::OnLogout(PageReply reply) {
  // The page is answered before the current account's cache is cleared.
  Answer(reply, PageLogoutReply());
  Cache().Clear(uuid_);
}

}  // namespace GAMELAUNCHER
