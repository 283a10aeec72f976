// The login page's commands of KovexChannelState.
#include <utility>

#include "channels/home/kovex/kovex_channel_state.h"
#include "channels/shared/page_login/page_commands.h"
#include "core/app/context/channel_host.h"

namespace GAMELAUNCHER {
namespace {

constexpr char kNoCacheReply[] = "{\"status\":1,\"data\":[],\"desc\":\"\"}";

void Answer(const PageReply& reply, const std::string& text) {
  if (reply) reply(text);
}

}  // namespace

bool KovexChannelState::RunPageCommand(int id, const std::string& data, PageReply reply) {
  // Login and registration answer the page with the reply's pageText, after HandleLoginReply has
  // stored an accepted session.
  const auto answerLogin = [reply](const KovexLoginReply& login) { Answer(reply, login.pageText); };
  switch (id) {
    case kPageOnLogin:
      AccountLogin(data, KovexLoginType::kPage, answerLogin);
      return true;
    case kPageOnRegister:
      AccountLogin(data, KovexLoginType::kRegistration, answerLogin);
      return true;
    case kPageOnGetMobileCode:
      AcquireVfCode(data, std::move(reply));
      return true;
    case kPageOnSmallLogin:
      OnSmallLogin(std::move(reply));
      return true;
    case kPageOnLogout:
      OnLogout(std::move(reply));
      return true;
    default:
      // Other ids return false without answering.
      return false;
  }
}

void KovexChannelState::OnSmallLogin(PageReply reply) {
  // A multi-open launcher skips the cache and answers as if there were no record.
  const std::string cached = host().IsMultiOpen() ? "" : Cache().Read();
  if (cached.empty()) {
    // With nothing to log in with, the page gets status 1 and an empty desc.
    Answer(reply, kNoCacheReply);
    return;
  }
  AccountLogin(cached, KovexLoginType::kAutomatic, [reply](const KovexLoginReply& login) { Answer(reply, login.pageText); });
}

void KovexChannelState::OnLogout(PageReply reply) {
  // The page is answered before the cache record and the user's folder are removed. Without a
  // configuration, the user id is empty.
  Answer(reply, PageLogoutReply());
  Cache().Clear(config ? config->userId.Get() : "");
}

}  // namespace GAMELAUNCHER
