/*
 * Runs the account binding against the account-union service. Start posts the user-types request,
 * whose reply either goes straight to the game or opens the modal binding window. The window's
 * submits come back as bind or upgrade posts, and their replies are shown in the window. Every
 * post goes through Send, which runs it on a replacing worker with up to kAttempts tries and hands
 * the reply to the UI thread through the task owner. Once stopped_ is set, no further Send runs
 * and any reply already queued is dropped.
 */
#include "channels/store/steam/account_bind_client.h"

#include <memory>
#include <utility>

#include "support/log/launcher_log.h"
#include "support/log/secret_mask.h"
#include "support/net/http_client.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr int kAttempts = 3;
constexpr char kUserTypesPath[] = "/steam/user-auth/usertypes";
constexpr char kBindPath[] = "/steam/user-auth/bind";
constexpr char kUpgradePath[] = "/steam/user-auth/upgrade";

// These codes mean no connection was made, so the body never reached the service.
bool NothingWasSent(int requestCode) { return requestCode == kHttpHostNotResolved || requestCode == kHttpConnectFailed; }

}  // namespace

AccountBindClient::AccountBindClient(std::string origin, BindResultCallback onResult)
    : origin_(std::move(origin)), onResult_(std::move(onResult)) {}

AccountBindClient::~AccountBindClient() {
  CloseWindow();
  StopRequests();
}

bool AccountBindClient::Start(BindContext context) {
  // The context marks a running binding from Start until the user-types reply is handled, and that
  // covers the whole modal window.
  if (context_) {
    WriteLog(L"%s", L"[AccountBind] a binding runs already: refused.");
    if (window_) SetForegroundWindow(window_->GetHWND());
    return false;
  }
  context_ = std::move(context);
  if (!Send(kUserTypesPath, BodyPrefix(), false, &AccountBindClient::OnUserTypesReply)) {
    // A Send that is refused leaves no binding running.
    context_.reset();
    return false;
  }
  return true;
}

void AccountBindClient::CloseWindow() {
  if (window_) window_->Close(0);
}

void AccountBindClient::StopRequests() {
  stopped_ = true;
  requests_.StopAll();
}

std::string AccountBindClient::BodyPrefix() const {
  return "game_id=" + context_->gameId + "&op_id=" + context_->opId + "&ticket=" + context_->ticket;
}

bool AccountBindClient::Send(const char* path, std::string body, bool onlyUnsent, ReplyHandler handler) {
  if (stopped_) return false;
  const std::string url = origin_ + path;
  const UiTaskPoster poster = tasks_.poster();
  return requests_.Start([this, url, body = std::move(body), onlyUnsent, handler, poster](const StopSignal& stop) {
    int code = kHttpOtherFailure;
    std::string reply;
    // At most kAttempts tries; the loop stops early on success, on a stop, or, with onlyUnsent, as
    // soon as a connection was made.
    for (int attempt = 0; attempt < kAttempts && !stop.requested(); ++attempt) {
      HttpClient client;
      // The stop also cancels a post that is in progress.
      client.SetPostCancelCheck([&stop] { return stop.requested(); });
      // Each try starts with an empty reply, so a failed try keeps nothing from an earlier one.
      reply.clear();
      code = client.Post(url, body, reply, "", 0);
      if (code == kHttpOk || (onlyUnsent && !NothingWasSent(code))) break;
    }
    // Replaced by a newer request, or the client stops: the reply is no one's.
    if (stop.requested()) return;
    WriteLog(L"[AccountBind] Request code: %d, data: %s", code, Utf8ToWide(MaskSecrets(reply)).c_str());
    // The task runs only while the client lives: its owner goes with it.
    poster.Post([this, handler, code, reply] {
      // stopped_ is checked again on the UI thread, since StopRequests may run after the post.
      if (!stopped_) (this->*handler)(code, reply);
    });
  });
}

void AccountBindClient::OnUserTypesReply(int requestCode, const std::string& reply) {
  const UserTypesOutcome outcome = ReadUserTypesReply(requestCode, reply);
  if (outcome.window == BindWindowMode::kNone) {
    onResult_(outcome.report.code, outcome.report.text);
  } else {
    RunWindow(outcome.window);
  }
  // ShowModal returns only when the window closes, so the context outlives every bind or upgrade
  // submit.
  context_.reset();
}

void AccountBindClient::RunWindow(BindWindowMode mode) {
  auto window = std::make_unique<BindVtvWnd>(*this, mode, context_->officialWebUrl);
  constexpr DWORD kStyle = WS_POPUPWINDOW | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_DLGFRAME;
  if (window->Create(context_->gameWnd, L"BindVtvWnd", kStyle, WS_EX_LEFT, CW_USEDEFAULT, CW_USEDEFAULT,
                     CW_USEDEFAULT, CW_USEDEFAULT) == nullptr) {
    WriteLog(L"%s", L"[AccountBind] the binding window could not be made.");
    // A window that cannot be made reports nothing to the game, and the binding still ends.
    return;
  }
  window_ = window.get();
  window->CenterWindow();
  window->ShowModal();
  // window_ is cleared before the window goes, so a late result is dropped instead of shown.
  window_ = nullptr;
  if (IsWindow(window->GetHWND())) DestroyWindow(window->GetHWND());
}

bool AccountBindClient::SendBind(bool isLogin, const std::string& account, const std::string& password,
                                 const std::string& passwordAgain) {
  std::string body = BodyPrefix() + "&is_login=" + (isLogin ? "1" : "0") + "&user=" + account + "&password=" + password;
  // Only a sign-up adds the nick name, which is the account itself, and the repeated password.
  if (!isLogin) body += "&nick_name=" + account + "&password_re=" + passwordAgain;
  return Send(kBindPath, std::move(body), true, &AccountBindClient::OnBindReply);
}

bool AccountBindClient::SendUpgrade(const std::string& account, const std::string& password) {
  return Send(kUpgradePath, BodyPrefix() + "&user=" + account + "&password=" + password, true,
              &AccountBindClient::OnUpgradeReply);
}

void AccountBindClient::OnBindReply(int requestCode, const std::string& reply) {
  ShowResult(ReadBindReply(requestCode, reply));
}

void AccountBindClient::OnUpgradeReply(int requestCode, const std::string& reply) {
  ShowResult(ReadUpgradeReply(requestCode, reply));
}

void AccountBindClient::ShowResult(const BindResult& result) {
  if (!window_) {
    WriteLog(L"%s", L"[AccountBind] result after the binding window closed: dropped.");
    return;
  }
  // Only success reaches the game; an error stays in the window so the player can try again.
  if (result.code == 0) onResult_(0, result.text);
  window_->ShowResult(result);
}

void AccountBindClient::CloseGame() { onResult_(kBindCloseGameCode, "close game."); }

}  // namespace GAMELAUNCHER
